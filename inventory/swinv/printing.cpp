/*
 * Prints publishers or applications, one block of paragraphs for each record. A dialog first
 * settles which records are wanted, and these are read before the printer is chosen. Each record
 * then becomes a block of text, which is wrapped to the page and printed as a unit while a
 * progress box counts along. The two kinds of record share this path and differ only in their
 * blockOf overload, index and progress text.
 */
#include "printing.h"

#include "field_text.h"
#include "library_dialog.h"
#include "swinv/swinv.h"
#include "tautil/progress.h"
#include "tconapi/services.h"
#include "texts.h"
#include "tlpr/report.h"
#include "velkrnl/international.h"

namespace tamrel::swinv {
namespace {

using namespace ui;

// clang-format off
const DialogTemplate kPrintDialog{"Print", Column{
    Group{"Print Range", Column{
        RadioButton{kSelectedRecordRadio, "&Selected Record"}.checked(),
        RadioButton{kAllRecordsRadio, "&All Records"}}},
    Buttons{Ok{}, Cancel{}, Help{kHelpButton}}}};
// clang-format on

/// Ends with the number of the chosen radio button.
class PrintRangeDialog : public LibraryDialog {
public:
    PrintRangeDialog() : LibraryDialog(kPrintDialog, kPrintHelp) {}

private:
    // The radio button's id becomes the result of run, which askForRecords compares with the same
    // constants.
    void onOk() override { end(checkedOf({kSelectedRecordRadio, kAllRecordsRadio})); }
};

/// The paragraphs (ANSI) of one record. An empty one is not printed.
using Block = std::vector<std::string>;

// Address and telephone lines go in even when blank, because printBlock drops empty paragraphs.
Block blockOf(const SWINV_PUBREC& publisher) {
    Block block{oemToAnsi(publisher.name)};
    for (const auto& line : publisher.address) block.push_back(oemToAnsi(line));
    for (const auto& line : publisher.telephone) block.push_back(oemToAnsi(line));
    block.push_back(oemToAnsi(publisher.notes));
    return block;
}

// Describes the match rule in words, for example "Size Range, 100 to 200". A record without a rule
// gives an empty text, which makes blockOf leave out the whole "Match" paragraph.
std::string ruleText(const SWINV_APPREC& rule) {
    const auto range = [](const std::string& first, const std::string& last) {
        return first + " to " + last;
    };
    using enum AppMatchKind;
    switch (rule.matchKind) {
    case kAssociation: return "Association, " + oemToAnsi(rule.association);
    case kSizeRange:
        return "Size Range, " +
               range(formatText("%ld", rule.smallestSize), formatText("%ld", rule.largestSize));
    case kDateRange:
        return "Date Range, " + range(formatRuleDate(rule.firstDate), formatRuleDate(rule.lastDate));
    case kTimeRange:
        return "Time Range, " + range(Krnl_TimeFormat(rule.firstTime), Krnl_TimeFormat(rule.lastTime));
    // Padded to eight digits, so 0x1A2B prints as "00001a2b".
    case kChecksum: return "Checksum, " + formatText("%08lx", rule.checksum);
    case kTypeAndCreator: return "Type & Creator, " + formatText("%s & %s", rule.fileType, rule.fileCreator);
    case kVersion: return "Version Number, " + formatVersion(rule.version, rule.platform);
    default: return {};
    }
}

Block blockOf(const SWINV_APPREC& application) {
    // Worked out beforehand, because the "Match: " label may only appear when there is a rule to
    // follow it. The other optional paragraphs, the version and the main file mark, likewise turn
    // into empty strings.
    const std::string rule = ruleText(application);
    return {"Title: " + oemToAnsi(application.title),
            "File Name: " + oemToAnsi(application.fileName),
            "Publisher: " + oemToAnsi(swinvPublisherName(application.publisherId)),
            rule.empty() ? "" : "Match: " + rule,
            application.version == 0 ? "" : formatVersion(application.version, application.platform),
            "Category: " + std::string(appdb::categoryName(application.category)),
            "Platform: " + std::string(appdb::platformName(application.platform)),
            oemToAnsi(application.notes),
            appdb::isMain(application) ? "(Main Application File)" : ""};
}

/// Keeps the block on one page. False once the printer has failed.
bool printBlock(TLPR& report, const Block& block) {
    const Font font = TCon_GetPrintFont();
    // Wrapped completely before anything is printed, since the page decision needs the final
    // number of lines.
    std::vector<std::string> lines;
    for (const std::string& paragraph : block)
        if (!paragraph.empty()) std::ranges::move(report.wrap(paragraph, font), std::back_inserter(lines));
    // A block of 10 lines with 6 left on the page starts a new one. A block longer than a whole
    // page also starts on a new page.
    if (std::ssize(lines) > report.GETLINESLEFT(font)) report.NEXTPAGE();
    for (const std::string& line : lines)
        if (!report.PRINTLINE(line, font)) return false;
    // A blank line separates the blocks. When the block has filled the page exactly it is left
    // out, as it would otherwise open the next page.
    return report.GETLINESLEFT(font) == 0 || report.PRINTLINE({}, font);
}

template <class Record>
std::vector<Record> askForRecords(HWND owner, const Store& store, appdb::Index order,
                                  std::optional<std::uint32_t> selectedId) {
    const int range = PrintRangeDialog().run(owner);
    // If the records cannot be read, the list is empty and nothing is printed.
    if (range == kAllRecordsRadio) return store.all<Record>(order).value_or(std::vector<Record>{});
    // Covers a cancelled dialog as well as a choice of the selected record when no line is
    // selected.
    if (range != kSelectedRecordRadio || !selectedId) return {};
    // The record may have been deleted on another workstation since the list was shown; the result
    // is then empty.
    const std::optional<Record> selected = store.byId<Record>(*selectedId);
    return selected ? std::vector{*selected} : std::vector<Record>{};
}

template <class Record>
void print(HWND owner, const std::vector<Record>& records, const char* progressText) {
    // Leaves before the printer is asked for, so cancelling the range dialog brings up no second
    // prompt.
    if (records.empty()) return;
    const std::unique_ptr<Printer> printer = TCon_GetPrintSetup(owner);
    TLPR report;
    // Ends quietly when no printer was chosen or the report cannot start. ENDREPORT is reached
    // only after a successful STARTREPORT.
    if (!printer || !report.STARTREPORT(owner, *printer, kCaption)) return;
    ProgressBox progress(owner, {.caption = kCaption,
                                 .text = progressText,
                                 .total = std::ssize(records),
                                 .appearsLate = records.size() == 1});
    std::int64_t printed = 0;
    // A record is counted once its block is out. A failed printer and a cancel both leave the loop
    // early, and the report is still ended properly.
    for (const Record& record : records)
        if (!printBlock(report, blockOf(record)) || !progress.update(++printed)) break;
    report.ENDREPORT();
}

}  // namespace

// Prints in order of name, whatever line is selected; the selected id matters only for the choice
// of a single record.
void printPublishers(HWND owner, const Store& store, std::optional<std::uint32_t> selectedId) {
    print(owner, askForRecords<SWINV_PUBREC>(owner, store, appdb::kPublisherByName, selectedId),
          "Printing Software Publishers...");
}

// Uses the title index even if the list shows main applications only, so "All Records" prints
// every application.
void printApplications(HWND owner, const Store& store, std::optional<std::uint32_t> selectedId) {
    print(owner, askForRecords<SWINV_APPREC>(owner, store, appdb::kApplicationByTitle, selectedId),
          "Printing Applications...");
}

}  // namespace tamrel::swinv
