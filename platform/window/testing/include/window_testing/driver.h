// Drives windows in tests with real key and mouse events, on Qt's offscreen platform.
//
//     UiDriver ui;
//     ui.expectDialog("Rename", [&](WindowDriver dialog) {
//         dialog.type(kNameEdit, "");
//         dialog.click(IDOK);
//         EXPECT_EQ(ui.takeMessage().text, "A name is needed.");
//         dialog.type(kNameEdit, "Accounts");
//         dialog.press(VK_RETURN);
//     });
//     EXPECT_EQ(RenameDialog(store, id).run(0), IDOK);
//
// Whatever waits for the user is answered from what the test said beforehand, in the order of saying. Each
// action lets the program handle all that follows from it before it returns. An action that a user could not
// do, such as a click on a disabled button, fails the test.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window/choosers.h"
#include "window/controls.h"
#include "window/dialog_template.h"
#include "window/menu.h"
#include "window/window.h"

namespace tamrel {

// Acts on one window. A control is sought among its descendants, those in view first, so the controls of a
// property sheet's front page are reached through the sheet. `keys` are MK_SHIFT, MK_CONTROL and MK_ALT.
class WindowDriver {
public:
    explicit WindowDriver(HWND window) : window_(window) {}

    HWND handle() const { return window_; }
    HWND item(int id) const;
    WindowDriver control(int id) const { return WindowDriver(item(id)); }

    // ---- Looking ----
    bool isOpen() const { return IsWindowVisible(window_); }
    std::string title() const { return GetWindowText(window_); }
    bool has(int id) const;
    std::string text(int id) const { return GetWindowText(item(id)); }
    bool isChecked(int id) const { return IsButtonChecked(item(id)); }
    bool isEnabled(int id) const;
    bool isVisible(int id) const { return IsWindowVisible(item(id)); }
    bool hasFocus(int id) const;
    ListControl list(int id) const { return ListControl(item(id)); }
    std::vector<std::string> items(int id) const { return list(id).texts(); }

    // ---- Controls ----
    void click(int id) const;
    // Clicks the box unless it is as wanted.
    void check(int id, bool checked = true) const;
    // Types over the text of an edit field, or of the one inside the control.
    void type(int id, std::string_view text) const;
    // Clicks an item of a list box or combo box; with MK_CONTROL or MK_SHIFT it extends the selection.
    void select(int id, int index, UINT keys = 0) const;
    void select(int id, std::string_view text) const;
    void doubleClick(int id, int index) const;
    // Clicks the tab with this text, "&" aside.
    void selectTab(std::string_view text) const;

    // ---- Keys go to the focus, which is first brought into this window ----
    void press(int virtualKey, UINT keys = 0) const;
    void typeText(std::string_view text) const;
    // For keys that are held during other input.
    void keyDown(int virtualKey, UINT keys = 0) const;
    void keyUp(int virtualKey, UINT keys = 0) const;

    // ---- The mouse, in client coordinates; `keys` may have MK_RBUTTON for the right button ----
    void clickAt(Point point, UINT keys = 0) const;
    void doubleClickAt(Point point, UINT keys = 0) const;
    void mouseDown(Point point, UINT keys = 0) const;
    void mouseMove(Point point, UINT keys = 0) const;
    void mouseUp(Point point, UINT keys = 0) const;
    void drag(Point from, Point to, UINT keys = 0) const;
    // Positive notches scroll down.
    void wheel(int notches) const;

    // ---- The window ----
    // Chooses an item of the menu bar, which must be enabled once its menu has opened.
    void chooseMenu(int command) const;
    // The close box.
    void close() const;
    void resize(Size size) const;

    // Saves NAME.png in the directory that TAMREL_SCREENSHOTS names; does nothing when that is not set.
    void screenshot(std::string_view name) const;
    // What the user sees at a point of the client area.
    Color pixel(Point point) const;
    // What a careful eye would object to: clipped texts and mnemonics used twice. Empty when all is well.
    std::vector<std::string> layoutFaults() const;

private:
    HWND window_;
};

struct ShownMessage {
    std::string text{};
    std::string caption{};
    UINT style = 0;
};

// Takes the screenshot NAME, and fails the test if the window has layout faults.
void look(WindowDriver window, std::string_view name);

// Stands in for the user while it lives; one at a time. At its end it fails the test for every expectation
// that was not met, destroys the windows made meanwhile and empties the queue.
class UiDriver {
public:
    using Script = std::function<void(WindowDriver)>;

    UiDriver();
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    // The next modal dialog must have this title (any, if empty). The script runs once it shows and must end
    // it; expectations that the script adds are met before those that were waiting.
    void expectDialog(std::string title, Script script);
    // Answers the next message box that has more than one button. A box with OK alone needs no answer.
    void answer(int button);
    // Answer the next file or directory chooser.
    void chooseFile(std::string path) { chooseFiles({.paths = {std::move(path)}}); }
    void chooseFiles(FileChoice choice);
    // Answer the next chooser of fonts or printers.
    void chooseFont(const Font& font);
    void acceptChooser();
    // Cancels the next chooser of any kind.
    void cancelChooser();
    // Chooses from the next pop-up menu; 0 dismisses it.
    void choosePopup(int command);

    // Runs `step` when the program next sleeps in a message loop of its own, as during a drag. Input made in
    // the step is left in the queue for that loop.
    void whenWaiting(std::function<void()> step);

    // Takes the oldest message box that was shown, or all of them. Taking one when there is none fails the
    // test.
    ShownMessage takeMessage();
    std::vector<ShownMessage> takeMessages();
    const FileChooser& lastChooser() const;
    const std::vector<MenuItem>& lastPopup() const;
    int beeps() const;

    // The open top-level window or document with this title, such as a modeless dialog.
    WindowDriver window(std::string_view title) const;

    // Handles everything that waits.
    void settle() const;
    // Moves the platform's clock on, firing each timer as its time comes. The clock must be stopped, by a
    // TestClock made before the timers were set.
    void advance(std::chrono::milliseconds time);
    // Handles messages until `done` holds, for what another process or thread must bring about. Fails the
    // test and gives false after a minute.
    bool waitUntil(const std::function<bool()>& done) const;

private:
    class User;
    std::unique_ptr<User> user_;
};

}  // namespace tamrel
