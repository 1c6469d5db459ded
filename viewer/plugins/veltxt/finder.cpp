#include "finder.h"

#include "base/ini_file.h"
#include "velutil/help.h"
#include "viewer/ini_file.h"
#include "viewer/report.h"
#include "window/dialog.h"

namespace tamrel::veltxt {
namespace {

using namespace ui;

constexpr char kLastSearchKey[] = "DocLastSearch";
constexpr std::uint32_t kFindHelpTopic = 25410;

const DialogTemplate kFindDialog{
    "Find", Column{Form{{"&Find:", Edit{kFindEdit}.limit(SearchText::kMaxLength)}},
                   CheckBox{kMatchCaseCheck, "&Match Upper/Lowercase"}, Buttons{Ok{}, Cancel{}, Help{}}}};

class FindDialog : public Dialog {
public:
    explicit FindDialog(SearchText& wanted) : Dialog(kFindDialog), wanted_(wanted) {}

private:
    void onInit() override {
        setText(kFindEdit, wanted_.text);
        setChecked(kMatchCaseCheck, wanted_.matchCase);
        focus(kFindEdit);
    }
    void onOk() override {
        if (text(kFindEdit).empty()) return end(IDCANCEL);
        wanted_ = {text(kFindEdit), isChecked(kMatchCaseCheck)};
        end(IDOK);
    }
    void onHelp() override { Util_HelpShowTopic(handle(), kFindHelpTopic); }
    void onActivate() override { Util_HelpSetContext(kFindHelpTopic); }

    SearchText& wanted_;
};

}  // namespace

Finder::Finder(TextView& view) : view_(view) {
    wanted_.text = readSetting(viewer::workstationIniFilePath(), viewer::kDisplaySection, kLastSearchKey)
                       .substr(0, SearchText::kMaxLength);
}

void Finder::setText(const SearchText& wanted) {
    wanted_ = {wanted.text.substr(0, SearchText::kMaxLength), wanted.matchCase};
    canRepeat_ = true;
}

void Finder::ask() {
    const int answer = FindDialog(wanted_).run(GetParent(view_.window));
    if (answer == Dialog::kFailed)
        viewer::report(view_.window, viewer::kCannotCreateDialog, {"IDD_TXT_SEARCH"});
    if (answer != IDOK) return;
    // The search does not depend on its being remembered.
    writeSetting(viewer::workstationIniFilePath(), viewer::kDisplaySection, kLastSearchKey, wanted_.text)
        .ignore();
    canRepeat_ = false;
    find(Direction::kForward);
}

// Beyond the last match while that is selected and in view; else at the caret, or without one at the top.
TextPosition Finder::startOfSearch(Direction direction) {
    const Selection& selection = view_.selection();
    if (selection && selection.range() == lastMatch_ && view_.viewport.page().lineOf(lastMatch_.begin))
        return direction == Direction::kForward ? lastMatch_.end : lastMatch_.begin;
    return view_.caretMode ? view_.caretSpot().range.begin : view_.viewport.top();
}

void Finder::find(Direction direction) {
    if (wanted_.text.empty() || !view_.lines.isReady()) return;
    const WaitCursor busy;
    const TextPosition from = startOfSearch(direction);
    const std::optional<TextRange> match = findText(view_.lines, wanted_, from, direction);
    if (match) return show(*match, direction);

    view_.select({});
    if (view_.lines.isReady())
        viewer::report(view_.window, canRepeat_ ? viewer::kNoMoreOccurrences : viewer::kNoOccurrences);
}

void Finder::show(TextRange match, Direction direction) {
    canRepeat_ = true;
    lastMatch_ = match;
    view_.select(Selection(match));
    view_.viewport.jumpToLine(match.begin);

    const Page& page = view_.viewport.page();
    const PlacedLine* firstLine = page.lineOf(match.begin);
    const PlacedLine* lastLine = page.lineOf(match.end - 1);
    if (!firstLine) return;
    const auto xIn = [](const PlacedLine& line, TextPosition position) {
        return line->xOf(position - line->first);
    };
    const int left = xIn(*firstLine, match.begin);
    const int right = xIn(*firstLine, match.end);
    // The caret goes to the far end, so that a search from it does not find this match again.
    if (direction == Direction::kForward && lastLine)
        view_.moveCaret(match.end - 1, xIn(*lastLine, match.end));
    else
        view_.moveCaret(match.begin, left);
    view_.viewport.revealSpan(left, std::max(right, left + kHorizontalStep));
    view_.announceSelection();
}

}  // namespace tamrel::veltxt
