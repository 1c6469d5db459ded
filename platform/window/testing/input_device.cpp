/*
 * Turns a test's mouse and key strokes into Qt events for the top-level window, not for the widget
 * itself, and runs the message queue until it is quiet after each event. sendMouse and sendKey
 * split a stroke into its parts and send them in the order a device would. settle is the common
 * step after each part, and one shared flag can switch it off.
 */
#include "testing/input_device.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "src/automation.h"
#include "window/qt_bridge.h"

namespace tamrel::window {
namespace {

// Qt's own follow-up work (layout, activation, painting) takes a few rounds.
constexpr int kQuietRounds = 3;
constexpr int kMostMessages = 1'000'000;

bool leavingInputQueued = false;

Qt::KeyboardModifiers modifiersOf(UINT keys) {
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, (keys & MK_SHIFT) != 0);
    modifiers.setFlag(Qt::ControlModifier, (keys & MK_CONTROL) != 0);
    modifiers.setFlag(Qt::AltModifier, (keys & MK_ALT) != 0);
    return modifiers;
}

}  // namespace

void leaveInputQueued(bool leave) {
    leavingInputQueued = leave;
}

void settle() {
    // Each handled message sets quiet back to 0, so the loop ends after three empty rounds in a
    // row: message, empty, message, empty, empty, empty makes six rounds. The flag is read on
    // every round, so a handler that sets it ends the loop.
    for (int quiet = 0, messages = 0; quiet < kQuietRounds && !leavingInputQueued; ++messages) {
        ASSERT_LT(messages, kMostMessages) << "The message queue never empties.";
        quiet = dispatchNextMessage() ? 0 : quiet + 1;
    }
}

void sendMouse(QWidget& widget, QPoint point, Stroke stroke, UINT keys) {
    // Handling a press may destroy the window; the pointer then turns null and the rest of the
    // stroke is skipped.
    const QPointer<QWindow> window = widget.window()->windowHandle();
    ASSERT_FALSE(window.isNull()) << "The window has never been shown.";
    QPoint place = widget.mapTo(widget.window(), point);
    // To QTest the origin means the middle.
    if (place.isNull()) place.setY(1);
    const Qt::MouseButton button = (keys & MK_RBUTTON) != 0 ? Qt::RightButton : Qt::LeftButton;
    const auto send = [&](QTest::MouseAction action) {
        if (window)
            QTest::mouseEvent(action, window, action == QTest::MouseMove ? Qt::NoButton : button,
                              modifiersOf(keys), place);
        settle();
    };
    // A click is thus move, press, release, each settled before the next. A lone release comes
    // without a move.
    if (stroke != Stroke::Up) send(QTest::MouseMove);
    if (stroke == Stroke::DoubleClick) send(QTest::MouseDClick);
    if (stroke == Stroke::Down || stroke == Stroke::Click) send(QTest::MousePress);
    if (stroke == Stroke::Up || stroke == Stroke::Click) send(QTest::MouseRelease);
}

void sendKey(QWidget& widget, int qtKey, const QString& text, Stroke stroke, UINT keys) {
    const QPointer<QWindow> window = widget.window()->windowHandle();
    ASSERT_FALSE(window.isNull()) << "The window has never been shown.";
    const auto send = [&](bool down) {
        if (window) QTest::simulateEvent(window, down, qtKey, modifiersOf(keys), text, false);
        settle();
    };
    if (stroke != Stroke::Up) send(true);
    if (stroke != Stroke::Down) send(false);
    if (stroke != Stroke::Click || !window) return;
    // A stroke with Ctrl, Shift or Alt ends with their release, as a hand's does; otherwise they would stay
    // held for whatever the test does next.
    for (const auto& [bit, key] : {std::pair{MK_CONTROL, Qt::Key_Control}, std::pair{MK_SHIFT, Qt::Key_Shift},
                                   std::pair{MK_ALT, Qt::Key_Alt}}) {
        if ((keys & bit) == 0) continue;
        // With Ctrl and Shift held, Ctrl goes up while Shift is still reported as held, then Shift
        // goes up with nothing held.
        keys &= ~bit;
        QTest::simulateEvent(window, false, key, modifiersOf(keys), {}, false);
        settle();
    }
}

void saveScreenshot(QWidget& widget, std::string_view name) {
    const QString directory = qEnvironmentVariable("TAMREL_SCREENSHOTS");
    if (directory.isEmpty()) return;
    settle();
    const QString path = directory + '/' + toQString(name) + ".png";
    // mkpath also succeeds when the directory exists already.
    EXPECT_TRUE(QDir().mkpath(directory) && widget.grab().save(path))
        << "Cannot write " << path.toStdString();
}

}  // namespace tamrel::window
