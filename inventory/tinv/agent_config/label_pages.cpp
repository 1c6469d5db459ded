// The Prompts page and the Property Tags page: what the agents ask the user, and under which labels.

#include <set>

#include "agent_config/pages.h"
#include "dtinv/dtinv.h"
#include "tautil/message.h"

namespace tamrel::tinv::agent_config {
namespace {

using namespace ui;

enum Control { kPromptDaysEdit = 5001, kPromptAfterEdit = 5003, kResetButton = 12008, kMessageEdit = 15006 };

/// A page's labels, each in a field with a check box that has the agents prompt for it.
struct LabelSet {
    std::span<const AgentLabel> defaults;
    int firstEdit;
    int firstCheck;
    int firstBit;
    const char* title;
    const char* resetQuestion;
    /// The check boxes after a label that occurs twice stay as they are until that is mended.
    bool stopsAtEqualPair = false;

    int count() const { return static_cast<int>(defaults.size()); }
    std::uint32_t mask(int label) const { return 1U << (firstBit + label); }
};

constexpr Header kDefaults;
constexpr LabelSet kCustomFields{
    kDefaults.customLabels,
    15007,
    15001,
    Header::kFirstCustomFieldBit,
    "Prompt for These Custom Fields",
    "Do you really wish to reset the Custom Field labels to the default values?"};
constexpr LabelSet kPropertyTags{
    kDefaults.propertyTagLabels,
    9010,
    9021,
    0,
    "Prompt for These Property Tags",
    "Do you really wish to reset the Property Tags labels to the default values?",
    true};

Group labelGroup(const LabelSet& set) {
    std::vector<Field> lines;
    for (int label = 0; label < set.count(); ++label)
        lines.emplace_back(CheckBox{set.firstCheck + label, formatText("%d:", label + 1)},
                           Edit{set.firstEdit + label}.limit(AgentLabel::kMaxLength));
    return {set.title, Row{Form(lines).stretch(), Buttons{Button{kResetButton, "&Reset"}}}};
}

class LabelPage : public Page {
protected:
    LabelPage(AgentConfig& config, HelpContext help, std::string tab, DialogTemplate layout,
              const LabelSet& set)
        : Page(config, help, std::move(tab), std::move(layout)), set_(set) {}

    void showLabels(std::span<const AgentLabel> labels, std::uint32_t prompted) {
        for (int label = 0; label < set_.count(); ++label)
            setChecked(set_.firstCheck + label, (prompted & set_.mask(label)) != 0);
        showTexts(labels);
    }

    void takeLabels(std::span<AgentLabel> labels, Le32& prompted) const {
        for (int label = 0; label < set_.count(); ++label) {
            labels[label].assignCut(ansiToOem(text(set_.firstEdit + label)));
            setBits(prompted, set_.mask(label), isChecked(set_.firstCheck + label));
        }
    }

private:
    void onClick(int id) override {
        if (id == kResetButton && TaUtil_AskYesNo(kCaption, set_.resetQuestion)) showTexts(set_.defaults);
    }

    void onChange(int /*id*/) override { checkLabels(); }

    void showTexts(std::span<const AgentLabel> labels) {
        for (int id = set_.firstEdit; const AgentLabel& label : labels) setText(id++, oemToAnsi(label));
        checkLabels();
    }

    void checkLabels() {
        std::multiset<std::string, LessIgnoringCase> labels;
        for (int label = 0; label < set_.count(); ++label) labels.insert(text(set_.firstEdit + label));
        bool allDiffer = true;
        for (int label = 0; label < set_.count() && (allDiffer || !set_.stopsAtEqualPair); ++label) {
            const std::string typed = text(set_.firstEdit + label);
            enable(set_.firstCheck + label, !typed.empty());
            if (!typed.empty() && labels.count(typed) > 1) allDiffer = false;
        }
        allowOk(allDiffer);
    }

    const LabelSet& set_;
};

DialogTemplate promptsLayout() {
    // clang-format off
    return {"Prompts Configuration", Column{
        Form{{"&Prompt After:", Edit{kPromptAfterEdit}.width(11)},
             {"Prompt &Every:", numberField(kPromptDaysEdit, "days")},
             {"Custom &Message:", Edit{kMessageEdit}.limit(160).lines(3)}},
        labelGroup(kCustomFields)},
        Icon::Prompt};
    // clang-format on
}

class PromptsPage : public LabelPage {
public:
    explicit PromptsPage(AgentConfig& config)
        : LabelPage(config, kPromptsHelp, "Prompts", promptsLayout(), kCustomFields) {}

private:
    void showSettings(const AgentConfig& config) override {
        const Header& header = config.header;
        showDate(*this, kPromptAfterEdit, header.promptAfter);
        showNumber(*this, kPromptDaysEdit, header.promptDays);
        setText(kMessageEdit, oemToAnsi(header.promptMessage));
        showLabels(header.customLabels, header.promptedFields);
    }

    void takeSettings(AgentConfig& config) override {
        Header& header = config.header;
        header.promptAfter = takeDate(*this, kPromptAfterEdit);
        header.promptDays = takeNumber(*this, kPromptDaysEdit);
        header.promptMessage.assignCut(ansiToOem(text(kMessageEdit)));
        takeLabels(header.customLabels, header.promptedFields);
    }

    void onSaved() override { DtInv_SetConfig(config_.header.customLabels); }
};

class PropertyTagsPage : public LabelPage {
public:
    explicit PropertyTagsPage(AgentConfig& config)
        : LabelPage(config, kPropertyTagsHelp, "Property Tags",
                    {"Property Tags Configuration", Column{labelGroup(kPropertyTags)}, Icon::Tag},
                    kPropertyTags) {}

private:
    void showSettings(const AgentConfig& config) override {
        showLabels(config.header.propertyTagLabels, config.header.promptedFields);
    }

    void takeSettings(AgentConfig& config) override {
        takeLabels(config.header.propertyTagLabels, config.header.promptedFields);
    }

    void onSaved() override { DtInv_SetPropertyTagLabels(config_.header.propertyTagLabels); }
};

}  // namespace

std::unique_ptr<Page> makePromptsPage(AgentConfig& config) {
    return std::make_unique<PromptsPage>(config);
}

std::unique_ptr<Page> makePropertyTagsPage(AgentConfig& config) {
    return std::make_unique<PropertyTagsPage>(config);
}

}  // namespace tamrel::tinv::agent_config
