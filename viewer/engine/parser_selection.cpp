#include "parser_selection.h"

#include "base/text.h"
#include "commands.h"
#include "registry.h"
#include "velutil/help.h"
#include "viewer/report.h"
#include "window/icon.h"

namespace tamrel {
namespace viewer {
namespace {

using namespace ui;

constexpr char kSelectionProperty[] = "VwrParserSelection";

struct Wording {
    const char* title;
    const char* label;
    const char* explanation;
    std::uint32_t helpTopic;
};

const Wording& wordingOf(VWRPARSERSEL::Kind kind) {
    static constexpr Wording kCurrent{"Set Current Viewer", "&Current Viewer:",
                                      "Specify the viewer to use to view the current file.", 25440};
    static constexpr Wording kDefault{
        "Set Default Viewer",
        "&Default Viewer:", "Specify the viewer to use if the file format or association is unknown.", 25430};
    return kind == VWRPARSERSEL::kCurrent ? kCurrent : kDefault;
}

Node parserList() {
    return ListBox{VWRPARSERSEL::kList}.width(44).lines(6);
}

class ParserSelectionDialog : public ParserSelection<Dialog> {
public:
    explicit ParserSelectionDialog(const VWRPARSERSEL& selection)
        : ParserSelection(selection, DialogTemplate{"Current View",
                                                    Column{Label{VWRPARSERSEL::kListLabel, "&Viewer:"},
                                                           parserList(), Buttons{Ok{}, Cancel{}, Help{}}}}) {}

private:
    void onOk() override { command(IDOK); }
    void onDoubleClick(int) override { command(IDOK); }
};

void fill(HWND dialog, VWRPARSERSEL& selection) {
    const Wording& wording = wordingOf(selection.kind);
    SetWindowText(dialog, wording.title);
    SetWindowText(GetDlgItem(dialog, VWRPARSERSEL::kListLabel), wording.label);
    SetWindowText(GetDlgItem(dialog, VWRPARSERSEL::kExplanation), wording.explanation);
    selection.current = selection.kind == VWRPARSERSEL::kCurrent
                            ? static_cast<ATOM>(SendMessage(selection.viewer, VWM_GETPARSER))
                            : GlobalAddAtom(readDefaultViewer());

    ParserRegistry& registry = ParserRegistry::instance();
    registry.load(dialog);
    const ListControl list(GetDlgItem(dialog, VWRPARSERSEL::kList));
    for (const auto& [fileName, description] : registry.parsers()) {
        const int index = list.add(description);
        if (equalIgnoringCase(fileName, GlobalGetAtomName(selection.current))) list.select(index);
    }
    if (!selection.inSheet) SetFocus(list.handle());
}

void applyChoice(HWND dialog, VWRPARSERSEL& selection) {
    ParserRegistry& registry = ParserRegistry::instance();
    const std::string selected = ListControl(GetDlgItem(dialog, VWRPARSERSEL::kList)).selectedText();
    std::string parser;
    for (const auto& [fileName, description] : registry.parsers())
        if (description == selected) parser = fileName;
    if (parser.empty() || equalIgnoringCase(parser, GlobalGetAtomName(selection.current))) return;

    GlobalDeleteAtom(std::exchange(selection.chosen, GlobalAddAtom(parser)));
    if (selection.kind == VWRPARSERSEL::kDefault)
        registry.writeDefaultViewer(dialog, parser);
    else if (IsWindow(selection.viewer))
        SendMessage(selection.viewer, VWM_SETPARSER, GlobalAddAtom(parser));
}

bool onCommand(HWND dialog, VWRPARSERSEL& selection, int id, int code) {
    if (id == IDHELP) {
        Util_HelpShowTopic(dialog, wordingOf(selection.kind).helpTopic);
        return true;
    }
    const bool confirmed = id == IDOK || (id == VWRPARSERSEL::kList && code == LBN_DBLCLK);
    if (!confirmed && id != IDCANCEL) return false;
    if (confirmed) applyChoice(dialog, selection);
    // A sheet closes by itself, once all its pages have agreed.
    if (Dialog* object = Window::of<Dialog>(dialog); object && !selection.inSheet)
        object->end(selection.chosen);
    return true;
}

ViewerStatus runSelection(HWND owner, const VWRPARSERSEL& selection) {
    ParserRegistry& registry = ParserRegistry::instance();
    registry.load(owner);
    if (!registry.hasFileMap()) return reportMissingFileMap(owner);
    if (ParserSelectionDialog(selection).run(owner) == Dialog::kFailed)
        return report(owner, kCannotCreateDialog, {"Current View"});
    return kOk;
}

}  // namespace

ParserSelectionPage::ParserSelectionPage(VWRPARSERSEL::Kind kind, HWND viewer)
    : ParserSelection({.viewer = viewer, .kind = kind, .inSheet = true}, wordingOf(kind).title,
                      DialogTemplate{wordingOf(kind).title,
                                     Column{Text{VWRPARSERSEL::kExplanation}.lines(2), parserList()},
                                     kind == VWRPARSERSEL::kDefault ? Icon::Settings : Icon::Viewer}) {}

bool ParserSelectionPage::onApply() {
    command(IDOK);
    return true;
}

ViewerStatus selectCurrentViewer(HWND viewer) {
    return runSelection(viewer, {.viewer = viewer, .kind = VWRPARSERSEL::kCurrent});
}

}  // namespace viewer

ViewerStatus VWRSETDEFAULTPRS(HWND owner) {
    return viewer::runSelection(owner, {.kind = VWRPARSERSEL::kDefault});
}

LRESULT VWRPARSERSELDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetProp(dialog, viewer::kSelectionProperty, lParam);
    auto* selection = fromParam<VWRPARSERSEL>(GetProp(dialog, viewer::kSelectionProperty));
    if (!selection) return 0;
    switch (message) {
    case WM_INITDIALOG: viewer::fill(dialog, *selection); return 1;
    case WM_COMMAND:
        return viewer::onCommand(dialog, *selection, static_cast<int>(wParam), commandCode(lParam));
    case WM_CLOSE: return viewer::onCommand(dialog, *selection, IDCANCEL, 0);
    case WM_ACTIVATE:
        if (wParam != WA_INACTIVE) Util_HelpSetContext(viewer::wordingOf(selection->kind).helpTopic);
        return 1;
    }
    return 0;
}

}  // namespace tamrel
