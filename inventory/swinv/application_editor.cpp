#include "application_editor.h"

#include <algorithm>

#include "base/drives.h"
#include "base/text.h"
#include "field_text.h"
#include "program_file.h"
#include "publisher_cache.h"
#include "swinv/swinv.h"
#include "tautil/dates.h"
#include "tautil/edit_format.h"
#include "velgui/browse_edit.h"
#include "velkrnl/international.h"
#include "window/choosers.h"

namespace tamrel {
namespace swinv {
namespace {

using enum AppMatchKind;

constexpr std::size_t kMacintoshCodeLength = 4;

DialogTemplate applicationLayout() {
    using namespace ui;
    const auto range = [](int first, int last, int limit) {
        return Row{Edit{first}.limit(limit).width(11), Label{"to"}, Edit{last}.limit(limit).width(11),
                   Stretch{}};
    };
    const auto radio = [](AppMatchKind kind, const char* text) -> Node {
        return RadioButton{radioOf(kind), text};
    };
    const auto names = [](const auto& all) {
        return std::vector<std::string>(std::begin(all), std::end(all));
    };
    // clang-format off
    return {"Application Information", Column{
        Form{{"&Title:", Edit{kTitleEdit}.limit(64)},
             {"&File Name:", BrowseEdit{kFileNameEdit}.limit(64)},
             {"&Publisher:", ComboBox{kPublisherCombo}},
             {"Cate&gory:", ComboBox{kCategoryCombo}.items(names(appdb::kCategoryNames))},
             {"P&latform:", ComboBox{kPlatformCombo}.items(names(appdb::kPlatformNames))},
             {"Not&es:", Edit{kApplicationNotesEdit}.limit(80)},
             {"", CheckBox{kMainFileCheck, "&Main Application File"}}},
        Group{"Match", Form{
            RadioButton{radioOf(kNone), "&None"}.checked(),
            {radio(kAssociation, "&Association"), Edit{kAssociationEdit}.limit(64)},
            {radio(kSizeRange, "&Size Range"), range(kSmallestSizeEdit, kLargestSizeEdit, 9)},
            {radio(kDateRange, "&Date Range"), range(kFirstDateEdit, kLastDateEdit, 10)},
            {radio(kTimeRange, "T&ime Range"), range(kFirstTimeEdit, kLastTimeEdit, 10)},
            {radio(kChecksum, "Chec&ksum"), Edit{kChecksumEdit}.limit(8).width(11)},
            {radio(kTypeAndCreator, "T&ype"), Row{Edit{kTypeEdit}.limit(4).width(6),
                                                  Label{kCreatorLabel, "C&reator"},
                                                  Edit{kCreatorEdit}.limit(4).width(6), Stretch{}}},
            {radio(kVersion, "&Version"), Edit{kVersionEdit}.limit(19).width(11)}}},
        Buttons{Ok{}, Cancel{}, Help{kHelpButton}}}};
    // clang-format on
}

struct RuleField {
    int id;
    AppMatchKind kind;
    EditFormat format = 0;
};

constexpr RuleField kRuleFields[] = {
    {kAssociationEdit, kAssociation},
    {kSmallestSizeEdit, kSizeRange, kEditDigits},
    {kLargestSizeEdit, kSizeRange, kEditDigits},
    {kFirstDateEdit, kDateRange, kEditDate},
    {kLastDateEdit, kDateRange, kEditDate},
    {kFirstTimeEdit, kTimeRange, kEditTime},
    {kLastTimeEdit, kTimeRange, kEditTime},
    {kChecksumEdit, kChecksum, kEditHexNumber},
    {kTypeEdit, kTypeAndCreator},
    {kCreatorEdit, kTypeAndCreator},
    {kVersionEdit, kVersion},
};

bool isOffered(AppMatchKind kind, std::uint8_t platform) {
    if (kind == kTypeAndCreator) return platform == appdb::kMacintosh;
    return kind != kVersion || hasVersions(platform);
}

void searchPublishers(HWND control, const char* text) {
    const ListControl publishers(control);
    const int found = publishers.findPrefix(text, publishers.selection());
    if (found != ListControl::kNone) publishers.select(found);
}

/// A value that the list does not know shows as its first entry, "(Unknown)".
void selectOrUnknown(const ListControl& list, int index) {
    if (!list.select(index)) list.select(0);
}

}  // namespace

ApplicationEditor::ApplicationEditor(SWINV_APPREC& application)
    : LibraryDialog(applicationLayout(), kApplicationEditorHelp), application_(application) {}

void ApplicationEditor::onInit() {
    showField(kTitleEdit, application_.title);
    showField(kFileNameEdit, application_.fileName);
    showField(kApplicationNotesEdit, application_.notes);
    selectOrUnknown(list(kCategoryCombo), application_.category);
    selectOrUnknown(list(kPlatformCombo), application_.platform);
    setChecked(kMainFileCheck, appdb::isMain(application_));
    fillPublishers();
    showRule();

    TaUtil_SetEditFormat(handle(), kFileNameEdit, kEditFileName);
    for (const RuleField& field : kRuleFields)
        if (field.format != 0) TaUtil_SetEditFormat(handle(), field.id, field.format);
    setVersionFilter();
    updateControls();
}

void ApplicationEditor::fillPublishers() {
    const ListControl publishers = list(kPublisherCombo);
    for (const PublisherName& publisher : cachedPublishers()) publishers.add(publisher.name, publisher.id);
    if (!publishers.selectData(application_.publisherId.value())) publishers.selectData(0);
    COMBOBOXSEARCHSET(publishers.handle(), searchPublishers);
}

void ApplicationEditor::showRule() {
    if (application_.matchKind <= kVersion) setChecked(radioOf(application_.matchKind));
    showField(kAssociationEdit, application_.association);
    setText(kSmallestSizeEdit, formatText("%ld", application_.smallestSize));
    setText(kLargestSizeEdit, formatText("%ld", application_.largestSize));
    setText(kFirstDateEdit, formatRuleDate(application_.firstDate));
    setText(kLastDateEdit, formatRuleDate(application_.lastDate));
    setText(kFirstTimeEdit, Krnl_TimeFormat(application_.firstTime));
    setText(kLastTimeEdit, Krnl_TimeFormat(application_.lastTime));
    setText(kChecksumEdit, formatText("%08lx", application_.checksum));
    setText(kTypeEdit, application_.fileType);
    setText(kCreatorEdit, application_.fileCreator);
    setText(kVersionEdit, formatVersion(application_.version, platform()));
}

AppMatchKind ApplicationEditor::matchKind() const {
    for (const RuleField& field : kRuleFields)
        if (isChecked(radioOf(field.kind))) return field.kind;
    return kNone;
}

std::uint8_t ApplicationEditor::platform() const {
    return static_cast<std::uint8_t>(list(kPlatformCombo).selection());
}

void ApplicationEditor::onClick(int id) {
    if (id == kFileNameEdit) browse();
}

void ApplicationEditor::onChange(int id) {
    if (id == kPlatformCombo) {
        setVersionFilter();
        if (hasVersions(platform())) setText(kVersionEdit, formatVersion(application_.version, platform()));
    }
    updateControls();
}

void ApplicationEditor::setVersionFilter() {
    if (!hasVersions(platform())) {
        TaUtil_ReleaseEditFormat(handle(), kVersionEdit);
        return;
    }
    const std::string_view marks = platform() == appdb::kMacintosh ? ".abd" : ".";
    TaUtil_SetEditFilter(handle(), kVersionEdit, kEditDigits | kEditLowerCase,
                         [marks](char typed) { return marks.find(typed) != std::string_view::npos; });
}

void ApplicationEditor::updateControls() {
    const AppMatchKind kind = matchKind();
    for (const RuleField& field : kRuleFields) {
        const bool offered = isOffered(field.kind, platform());
        enable(radioOf(field.kind), offered);
        enable(field.id, offered && field.kind == kind);
    }
    enable(kCreatorLabel, isOffered(kTypeAndCreator, platform()));
    enable(IDOK, isComplete());
}

bool ApplicationEditor::isComplete() const {
    const AppMatchKind kind = matchKind();
    // A title of blanks alone would be a line that nobody can see.
    if (trim(text(kTitleEdit)).empty() || trim(text(kFileNameEdit)).empty() || !isOffered(kind, platform()))
        return false;
    if (kind == kVersion) return parseVersion(text(kVersionEdit), platform()).has_value();
    const std::size_t shortest = kind == kTypeAndCreator ? kMacintoshCodeLength : 1;
    return std::ranges::all_of(kRuleFields, [&](const RuleField& field) {
        return field.kind != kind || text(field.id).size() >= shortest;
    });
}

void ApplicationEditor::onOk() {
    // Only the browser can bring a name that is too long.
    if (!application_.fileName.assign(ansiToOem(text(kFileNameEdit))))
        return refuse(kFileNameEdit, Status::about(text(kFileNameEdit), Error::kTooLong));
    if (!isRuleSound()) return;
    takeField(kTitleEdit, application_.title);
    takeField(kApplicationNotesEdit, application_.notes);
    application_.category = static_cast<std::uint8_t>(list(kCategoryCombo).selection());
    application_.platform = platform();
    application_.flags = isChecked(kMainFileCheck) ? SWINV_APPREC::kMainFile : 0;
    if (const std::optional<LPARAM> publisher = list(kPublisherCombo).selectedData())
        application_.publisherId = static_cast<std::uint32_t>(*publisher);
    takeRule();
    appdb::deriveKeys(application_);
    end(IDOK);
}

// A range that nothing can fall into, or a date or time that cannot be stored, would be kept without a
// word and match no file; the field is named instead.
bool ApplicationEditor::isRuleSound() {
    const auto inOrder = [this](const auto& first, const auto& last, int lastId, std::string_view message) {
        if (first <= last) return true;
        refuse(lastId, message);
        return false;
    };
    const auto date = [this](int id) {
        const std::optional<CalendarDate> date = parseRuleDate(text(id));
        if (!date)
            refuse(id, TaUtil_ParseDate(text(id))
                           ? std::string("Date Range: a date before 1980 cannot be kept.")
                           : "Date Range: Illegal date format. Use " + Krnl_DatePattern());
        return date;
    };
    const auto time = [this](int id) {
        const std::optional<TimeOfDay> time = TaUtil_ParseTime(text(id));
        if (!time) refuse(id, "Time Range: Illegal time format. Use hh:mmAM/PM");
        return time;
    };
    switch (matchKind()) {
    case kSizeRange:
        return inOrder(leadingInteger(text(kSmallestSizeEdit)), leadingInteger(text(kLargestSizeEdit)),
                       kLargestSizeEdit, "Size Range: the second size is smaller than the first.");
    case kDateRange: {
        const auto first = date(kFirstDateEdit);
        const auto last = first ? date(kLastDateEdit) : std::nullopt;
        return last &&
               inOrder(*first, *last, kLastDateEdit, "Date Range: the second date is before the first.");
    }
    case kTimeRange: {
        const auto first = time(kFirstTimeEdit);
        const auto last = first ? time(kLastTimeEdit) : std::nullopt;
        return last &&
               inOrder(*first, *last, kLastTimeEdit, "Time Range: the second time is before the first.");
    }
    default: return true;
    }
}

// The fields of other kinds are kept as far as they read; a date or time that does not keeps its old value.
void ApplicationEditor::takeRule() {
    SWINV_APPREC& rule = application_;
    rule.matchKind = matchKind();
    takeField(kAssociationEdit, rule.association);
    rule.smallestSize = static_cast<std::uint32_t>(leadingInteger(text(kSmallestSizeEdit)));
    rule.largestSize = static_cast<std::uint32_t>(leadingInteger(text(kLargestSizeEdit)));
    rule.firstDate = parseRuleDate(text(kFirstDateEdit)).value_or(rule.firstDate);
    rule.lastDate = parseRuleDate(text(kLastDateEdit)).value_or(rule.lastDate);
    rule.firstTime = TaUtil_ParseTime(text(kFirstTimeEdit)).value_or(rule.firstTime);
    rule.lastTime = TaUtil_ParseTime(text(kLastTimeEdit)).value_or(rule.lastTime);
    rule.checksum = static_cast<std::uint32_t>(parseInteger(text(kChecksumEdit), 16).value_or(0));
    rule.fileType.assignCut(text(kTypeEdit));
    rule.fileCreator.assignCut(text(kCreatorEdit));
    if (rule.matchKind == kVersion) rule.version = parseVersion(text(kVersionEdit), platform()).value_or(0);
}

// ---- The application browser ----

void ApplicationEditor::browse() {
    const std::optional<FileChoice> choice = GetOpenFileName(
        handle(), {.title = "Application Browser",
                   .types = {{"Programs (*.exe *.com *.sys *.dll *.drv)", "*.exe *.com *.sys *.dll *.drv"},
                             {"All Files (*.*)", "*.*"}},
                   .directory = currentDirectory(),
                   .onHelp = [this] { showHelp(handle(), kBrowserHelp); }});
    if (choice) showProgram(choice->path());
}

void ApplicationEditor::showProgram(const std::string& path) {
    const WaitCursor hourglass;
    const Result<FileInfo> file = fileInfo(path);
    if (!file) return refuse(kFileNameEdit, file.status());
    const Timestamp modified = Timestamp::from(file->dosTime().toDateTime());
    setText(kFileNameEdit, toLower(file->name));
    for (const int id : {kSmallestSizeEdit, kLargestSizeEdit}) setText(id, formatText("%ld", file->size));
    for (const int id : {kFirstDateEdit, kLastDateEdit}) setText(id, TaUtil_FormatDate(modified.date()));
    for (const int id : {kFirstTimeEdit, kLastTimeEdit}) setText(id, Krnl_TimeFormat(modified.time()));

    const ProgramFacts facts = examineProgramFile(path, *file);
    setText(kTitleEdit, facts.title);
    setText(kChecksumEdit, formatText("%08lx", facts.checksum));
    setChecked(radioOf(facts.matchKind()));
    list(kPlatformCombo).select(facts.platform);
    if (facts.versionInfo) {
        setText(kVersionEdit, formatVersion(facts.versionInfo->version, appdb::kWindows));
        selectPublisher(facts.versionInfo->company);
    }
    setVersionFilter();
    updateControls();
}

void ApplicationEditor::selectPublisher(std::string_view company) {
    if (company.empty()) return;
    const ListControl publishers = list(kPublisherCombo);
    const int found = publishers.find(company.substr(0, decltype(SWINV_PUBREC::name)::kMaxLength));
    if (!publishers.select(found)) publishers.selectData(0);
}

}  // namespace swinv

bool SWINVEDITAPPLICATIONREC(HWND owner, SWINV_APPREC* application) {
    return application != nullptr && swinv::ApplicationEditor(*application).run(owner) == IDOK;
}

}  // namespace tamrel
