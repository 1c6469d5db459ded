// The Tracked Files page, and the dialog that edits one of its files.

#include <algorithm>

#include "agent_config/pages.h"
#include "tautil/edit_format.h"
#include "tautil/message.h"

namespace tamrel::tinv::agent_config {
namespace {

using namespace ui;

// Unnumbered ids count on from the one before, so an insertion renumbers what follows: kFileList
// is 7003 and kVersionsCheck 9009.
enum Control {
    kAddButton = 7000,
    kModifyButton,
    kDeleteButton,
    kFileList,
    kFileNameValue,
    kLocationValue,
    kCaptureValue = 12009,

    kDescriptionEdit = 9000,
    kFileNameEdit,
    // RuleDialog converts by adding the location to this id and subtracting it again, so
    // kWindowsRadio, 9004, stands for the value 2. The four must stay consecutive.
    kBootRootRadio,  // the four follow in the order of TrackedLocation
    kPathRadio,
    kWindowsRadio,
    kSpecificRadio,
    kLocationEdit,
    kSubdirectoriesCheck,
    kCaptureCheck,
    kVersionsCheck,
};

// clang-format off
const DialogTemplate kRuleDialog{"Tracked File Detail", Column{
    Form{{"&Description:", Edit{kDescriptionEdit}.limit(50)},
         {"&File Name:", Edit{kFileNameEdit}.limit(255)}},
    Group{"Search In", Column{
        RadioButton{kBootRootRadio, "&Root Directory of Boot Drive"},
        RadioButton{kPathRadio, "&PATH"},
        RadioButton{kWindowsRadio, "&Windows Directory"},
        RadioButton{kSpecificRadio, "&Specific Location"},
        Edit{kLocationEdit}.limit(255).indented(),
        CheckBox{kSubdirectoriesCheck, "&Include Subdirectories"}}},
    CheckBox{kCaptureCheck, "C&apture File Contents"},
    CheckBox{kVersionsCheck, "R&etain Multiple Versions"}.indented(),
    Buttons{Ok{}, Cancel{}, Help{}}}};

// The list sorts itself by the text shown, so the place of a new rule is known only from the index
// that adding it returns.
const DialogTemplate kPage{"Tracked Files Configuration", Column{
    Row{ListBox{kFileList}.sorted(),
        Buttons{Button{kAddButton, "&Add..."}, Button{kModifyButton, "&Modify..."}, Button{kDeleteButton, "&Delete"}}},
    Form{{"File Name:", Value{kFileNameValue}},
         {"Location:", Value{kLocationValue}},
         {"Capture:", Value{kCaptureValue}}}},
    Icon::Document};
// clang-format on

class RuleDialog : public Helped<Dialog> {
public:
    // Keeps a reference to the caller's rule, which must outlive the dialog. The rule is written
    // in onOk alone, so cancelling leaves it as it was.
    RuleDialog(AgentConfig& config, TrackedFileRule& rule)
        : Helped(config, kTrackedFileDetailHelp, kRuleDialog), rule_(rule) {}

private:
    void onInit() override {
        // The rule holds its texts in the OEM character set and the controls show ANSI; onOk
        // converts back.
        setText(kDescriptionEdit, oemToAnsi(rule_.description));
        setText(kFileNameEdit, oemToAnsi(rule_.fileName));
        setText(kLocationEdit, oemToAnsi(rule_.specificLocation));
        // A location beyond the last known one is treated as kSpecific. Without the limit a stored
        // 7 would give 9009, which is the id of kVersionsCheck and not of a radio button.
        setChecked(kBootRootRadio + static_cast<int>(std::min(rule_.location, TrackedLocation::kSpecific)));
        setChecked(kSubdirectoriesCheck, rule_.includesSubdirectories != 0);
        setChecked(kCaptureCheck, rule_.capturesContents != 0);
        setChecked(kVersionsCheck, rule_.retainsVersions != 0);
        TaUtil_SetEditFormat(handle(), kFileNameEdit, kEditFileName | kEditLowerCase);
        TaUtil_SetEditFormat(handle(), kLocationEdit, kEditPath);
        // Brings the enabled states and the OK button in line with the values just filled in.
        onChange(0);
    }

    // Works out all the states from the controls at each change, whichever control it was. OK
    // needs a description and a file name, and also a location if Specific Location is chosen; an
    // empty location does not matter for the other three.
    void onChange(int /*id*/) override {
        const bool isSpecific = isChecked(kSpecificRadio);
        enable(kLocationEdit, isSpecific);
        // Subdirectories have no meaning for a search along the PATH, and locationText leaves them
        // out there too.
        enable(kSubdirectoriesCheck, !isChecked(kPathRadio));
        enable(IDOK, !text(kDescriptionEdit).empty() && !text(kFileNameEdit).empty() &&
                         !(isSpecific && text(kLocationEdit).empty()));
    }

    void onOk() override {
        rule_.description.assignCut(ansiToOem(text(kDescriptionEdit)));
        rule_.fileName.assignCut(ansiToOem(text(kFileNameEdit)));
        rule_.specificLocation.assignCut(ansiToOem(text(kLocationEdit)));
        // The checked button's id less the first one's gives the location: 9004 - 9002 = 2, the
        // Windows directory.
        rule_.location = static_cast<TrackedLocation>(
            checkedOf({kBootRootRadio, kPathRadio, kWindowsRadio, kSpecificRadio}) - kBootRootRadio);
        // The boxes are read whether enabled or not, so a rule for the PATH can carry the
        // subdirectories flag. Readers of the rule have to look at the location first.
        rule_.includesSubdirectories = isChecked(kSubdirectoriesCheck);
        rule_.capturesContents = isChecked(kCaptureCheck);
        rule_.retainsVersions = isChecked(kVersionsCheck);
        end(IDOK);
    }

    // Belongs to the caller; addRule and modifyRule pass a local copy.
    TrackedFileRule& rule_;
};

// Describes where the file is searched for, as in "MS-Windows Directory and Subdirectories". The
// PATH never gets the suffix, even if the flag is set.
std::string locationText(const TrackedFileRule& rule) {
    const std::string below = rule.includesSubdirectories != 0 ? " and Subdirectories" : "";
    switch (rule.location) {
    case TrackedLocation::kBootRoot: return "Root Directory of Boot Drive" + below;
    case TrackedLocation::kPath: return "PATH";
    case TrackedLocation::kWindowsDirectory: return "MS-Windows Directory" + below;
    // Takes kSpecific and any unknown value, which agrees with the radio button that RuleDialog
    // checks for them.
    default: return oemToAnsi(rule.specificLocation) + below;
    }
}

// The versions flag counts only if contents are captured at all, so it is looked at second.
std::string captureText(const TrackedFileRule& rule) {
    if (rule.capturesContents == 0) return "Don't capture";
    return rule.retainsVersions == 0 ? "Capture single version" : "Capture and retain multiple versions";
}

// Edits a copy of the tracked files and hands it back in takeSettings. The list control and rules_
// run in parallel: entry i of one belongs to entry i of the other, which is why both change only
// through insert and remove.
class TrackedFilesPage : public Page {
public:
    explicit TrackedFilesPage(AgentConfig& config)
        : Page(config, kTrackedFilesHelp, "Tracked Files", kPage) {}

private:
    void showSettings(const AgentConfig& config) override {
        for (const TrackedFileRule& rule : config.trackedFiles) insert(rule);
        // Done for an empty list as well, because select also clears the values and sets the
        // buttons.
        select(0);
    }

    // The files are stored in the order of the sorted list, not in the order in which they were
    // read.
    void takeSettings(AgentConfig& config) override { config.trackedFiles = rules_; }

    void onClick(int id) override {
        if (id == kAddButton) addRule();
        if (id == kModifyButton) modifyRule();
        if (id == kDeleteButton) deleteRule();
    }
    void onDoubleClick(int /*list*/) override { modifyRule(); }
    void onChange(int /*list*/) override { showSelection(); }

    // The rule enters the list only if the dialog is confirmed.
    void addRule() {
        TrackedFileRule rule;
        if (edit(rule, kAddButton)) select(insert(rule));
    }

    void modifyRule() {
        const int index = list(kFileList).selection();
        if (index == ListControl::kNone) return;
        // A copy, so that a cancelled dialog leaves the listed rule untouched.
        TrackedFileRule rule = rules_[index];
        if (!edit(rule, kModifyButton)) return;
        // Removed and inserted anew, since a changed description may belong elsewhere in the
        // sorted list. The selection follows the rule to its new index.
        remove(index);
        select(insert(rule));
    }

    void deleteRule() {
        const int index = list(kFileList).selection();
        if (index == ListControl::kNone) return;
        if (!TaUtil_AskYesNo(kCaption, "Delete this file from the list of tracked files?")) return;
        remove(index);
        // Selects the entry that moved up, or the new last one: after deleting index 2 of three
        // entries, min(2, 1) gives 1. An emptied list gives -1.
        select(std::min(index, list(kFileList).count() - 1));
        // With no rule left the Delete button has just been disabled and cannot keep the focus, so
        // the focus goes to the sheet's OK button.
        if (rules_.empty())
            sheet().focus(IDOK);
        else
            focus(kDeleteButton);
    }

    bool edit(TrackedFileRule& rule, int button) { return runDetail(RuleDialog(config_, rule), button); }

    // The list goes first because it decides the place. If "Boot" lands between "Auto" and
    // "Config", add returns 1 and the rule goes to rules_[1]; appending it instead would pair
    // descriptions with the wrong rules.
    int insert(const TrackedFileRule& rule) {
        const int index = list(kFileList).add(oemToAnsi(rule.description));
        rules_.insert(rules_.begin() + index, rule);
        return index;
    }

    // Takes the same index from both, which keeps them parallel.
    void remove(int index) {
        rules_.erase(rules_.begin() + index);
        list(kFileList).remove(index);
    }

    // Updates the values and buttons itself, so they are right after every selection made by code.
    void select(int index) {
        list(kFileList).select(index);
        showSelection();
    }

    void showSelection() {
        const int index = list(kFileList).selection();
        // Points into rules_, so it holds only until the next insert or remove; it is not kept
        // beyond this call.
        const TrackedFileRule* const rule = index == ListControl::kNone ? nullptr : &rules_[index];
        setText(kFileNameValue, rule ? oemToAnsi(rule->fileName) : "");
        setText(kLocationValue, rule ? locationText(*rule) : "");
        setText(kCaptureValue, rule ? captureText(*rule) : "");
        // Here the limit on the number of files is kept: at kMostTrackedFiles the Add button goes
        // grey. Modifying stays possible, as it replaces a rule and does not add one.
        enable(kAddButton, rules_.size() < AgentConfig::kMostTrackedFiles);
        enable({kModifyButton, kDeleteButton}, rule != nullptr);
    }

    std::vector<TrackedFileRule> rules_;  // in the order of the list
};

}  // namespace

std::unique_ptr<Page> makeTrackedFilesPage(AgentConfig& config) {
    return std::make_unique<TrackedFilesPage>(config);
}

}  // namespace tamrel::tinv::agent_config
