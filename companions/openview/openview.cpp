/*
 * Plays a script to an application's callback and prints each message with its answer. Ov_Start()
 * reads the script and makes the windows, and Ov_InitComplete() posts the first step if the
 * application succeeded. Each step then posts the next, until a closing kOvExit. The functions
 * share one session, which Ov_End() empties.
 */
#include "openview/openview.h"

#include "base/file.h"
#include "base/format.h"
#include "base/text.h"
#include "script.h"
#include "window/window.h"

namespace tamrel {
namespace {

constexpr const char* kApplicationClass = "OpenViewApplication";
constexpr UINT kPlayStep = WM_USER;

struct Session {
    WNDPROC callback = nullptr;
    openview::Script script{};
    HWND frame = 0, map = 0, application = 0;
    std::optional<OvObject> selection{};
    std::vector<Bytes> blocks{};  ///< A handle is the place in this list, counted from 1.
    int menuCount = 0;
};

Session session;

/// Up to the two NULs that end it, with those and the tab spelled out.
std::string describeVersion(std::size_t handle) {
    // The handle is whatever the callback answered, so it may be 0 or a number that was never
    // given out.
    if (handle == 0 || handle > session.blocks.size()) return "none";
    const std::string_view block = asText(session.blocks[handle - 1]);
    // The length is given because a view made from the literal alone would stop at the first NUL
    // and be empty.
    const std::string_view end("\0\0", 2);
    const std::size_t place = block.find(end);
    return replaceAll(block.substr(0, place), "\t", "\\t") + (place != block.npos ? "\\0\\0" : "");
}

/// OpenView closes when its script is used up.
void playStep() {
    std::deque<openview::Step>& steps = session.script.steps;
    const bool isLast = steps.empty();
    // Copied out of the session, since the callback may call Ov_End() and so destroy the steps.
    // The added last step has wParam 1, for an OpenView that really ends.
    const openview::Step step = isLast ? openview::Step{kOvExit, 1} : steps.front();
    if (!isLast) steps.pop_front();
    // Set before the call, so that Ov_FirstSelectedObject() answers for this step while the
    // callback runs.
    session.selection = step.selection;
    const LRESULT answer = session.callback(session.application, step.message, step.wParam, 0);
    printLine(formatText("message %u %u: %s", step.message, step.wParam,
                         step.message == kOvVersionQuery ? describeVersion(answer) : std::to_string(answer)));
    // Steps are posted and not run in a loop, which lets the program handle its other messages in
    // between. The application window is 0 here if the callback has called Ov_End().
    if (!isLast && session.application) PostMessage(session.application, kPlayStep);
}

LRESULT applicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kPlayStep) return DefWindowProc(window, message, wParam, lParam);
    playStep();
    return 0;
}

}  // namespace

Result<HWND> Ov_Start(WNDPROC callback, std::string_view commandLine) {
    // Ends a session still in progress, so its windows, blocks and menu numbers do not carry over.
    Ov_End();
    if (commandLine.empty())
        return Status(Error::kInvalidArgument,
                      "OpenView is not running, and no script was named to stand in for it.");
    TAMREL_ASSIGN(const std::string path, pathFromArgument(ansiToUtf8(commandLine)));
    TAMREL_ASSIGN(const std::string text, readTextFile(path));
    TAMREL_ASSIGN(session.script, openview::parseScript(text));
    session.callback = callback;

    RegisterClass({.name = kOvMapClass});
    RegisterClass({.name = kApplicationClass, .procedure = applicationProc});
    session.frame = CreateWindow({.text = "HP OpenView"});
    session.map = CreateWindow({.className = kOvMapClass});
    // This window in the middle makes the frame the parent's parent of the application's window,
    // as the header promises.
    const HWND client = CreateWindow({.style = WS_CHILD, .parent = session.frame});
    session.application = CreateWindow({.className = kApplicationClass, .style = WS_CHILD, .parent = client});
    return session.application;
}

void Ov_InitComplete(int code) {
    printLine(formatText("complete %d", code));
    if (code == kOvInitSucceeded) PostMessage(session.application, kPlayStep);
}

LRESULT Ov_DefaultProc(HWND, UINT message, WPARAM, LPARAM) {
    printLine(formatText("default %u", message));
    return 0;
}

void Ov_End() {
    // The session is emptied before the windows go, so whatever runs during their destruction
    // finds no callback. The child windows go with the frame.
    const Session ended = std::exchange(session, {});
    for (const HWND window : {ended.map, ended.frame})
        if (window) DestroyWindow(window);
}

std::uint16_t Ov_ShareBlock(ByteView bytes) {
    session.blocks.push_back(toBytes(bytes));
    return static_cast<std::uint16_t>(session.blocks.size());
}

bool Ov_AddMenuItem(int menu, const OvMenuItem& item) {
    if (session.script.refusesMenus) return false;
    printLine(formatText("item %d in %d, flags %d, type %d: %s (%s)", item.command, menu, item.flags,
                         item.objectType, item.label, item.help));
    return true;
}

std::optional<int> Ov_AddCascade(int menu, std::string_view label, std::string_view help) {
    if (session.script.refusesMenus) return std::nullopt;
    // The count rises here, so the first menu is number 1. A refused one uses up no number.
    printLine(formatText("menu %d in %d: %s (%s)", ++session.menuCount, menu, label, help));
    return session.menuCount;
}

std::optional<OvObject> Ov_FirstSelectedObject() {
    return session.selection;
}

}  // namespace tamrel
