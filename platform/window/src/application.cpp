/*
 * Starts Qt at most once and on demand, runs modal dialogs, and converts text between ANSI strings
 * and Qt's. HasDisplay answers without starting Qt where it can, and otherwise calls
 * ensureApplication and asks which back end was loaded. runModal goes through runModalWith, which
 * holds a ModalScope while the dialog is up and lets an Automation, when one is set, answer in the
 * user's place.
 */
#include "src/application.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <clocale>
#include <cstdio>

#include "base/text.h"
#include "src/automation.h"
#include "src/input_state.h"
#include "src/message_queue.h"
#include "src/window_events.h"
#include "window/qt_drawing.h"

namespace tamrel {
namespace window {
namespace {

Automation* currentAutomation = nullptr;
bool started = false;

// Qt's back ends to try, in order. The last needs no screen, so a dead display is not fatal.
QByteArray platformChoices() {
    // With both DISPLAY and WAYLAND_DISPLAY set, xcb is tried and wayland is not. HasDisplay
    // compares the result with the bare word "offscreen".
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return qgetenv("QT_QPA_PLATFORM");
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) return "xcb;offscreen";
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return "wayland;offscreen";
    return "offscreen";
}

// The offscreen back end remarks on everything that it need not do.
void printToolkitMessage(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& text) {
    if (text.startsWith("This plugin does not support") || text.contains("XDG_RUNTIME_DIR")) return;
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

void startQt() {
    struct CommandLine {
        QByteArray words[3] = {"tamrel", "-platform", platformChoices()};
        char* values[4] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
        int count = 3;
    };
    // QApplication refers to the count and the argument array for its whole life, so they must not
    // be locals.
    auto& commandLine = lasting<CommandLine>();
    qInstallMessageHandler(printToolkitMessage);
    // Qt adopts the user's locale for the C library, which would change how the suite reads and writes
    // numbers.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    new QApplication(commandLine.count, commandLine.values);
    std::setlocale(LC_ALL, locale.c_str());
}

}  // namespace

void setAutomation(Automation* automation) {
    currentAutomation = automation;
}
Automation* automation() {
    return currentAutomation;
}
bool isApplicationStarted() {
    return started;
}

QWidget* ownerWidget(HWND owner) {
    const QWidget* widget = widgetOf(owner);
    return widget != nullptr && widget->window()->isVisible() ? widget->window() : nullptr;
}

ModalScope::ModalScope()
    : suspendedWaits_(exchangeWaitCount(0)), previouslyActive_(QApplication::activeWindow()) {
    ReleaseCapture();
    holdRetiredWidgets(true);
    wakeMessageLoop();
}

ModalScope::~ModalScope() {
    holdRetiredWidgets(false);
    exchangeWaitCount(suspendedWaits_);
    // The QPointer is null by now if the widget was deleted while the dialog ran.
    if (previouslyActive_ && previouslyActive_->isVisible()) previouslyActive_->activateWindow();
}

int runModalWith(QDialog& dialog, HWND owner, const std::function<void()>& automate) {
    if (!HasDisplay()) return QDialog::Rejected;
    const ModalScope modal;
    if (dialog.parentWidget() == nullptr) {
        QWidget* above = ownerWidget(owner);
        // The flags are passed along because setParent without them drops the window type and
        // would embed the dialog in its parent.
        dialog.setParent(above != nullptr ? above : QApplication::activeWindow(), dialog.windowFlags());
    }
    if (automation() == nullptr) return dialog.exec();
    // show() returns at once where exec() would block, so automate() has to finish the dialog
    // before its result is read.
    dialog.setModal(true);
    dialog.show();
    automate();
    return dialog.result();
}

QString toQtLines(std::string_view text) {
    // CR LF goes first, or each pair would become two line ends: "a\r\nb\rc" gives "a\nb\nc".
    return toQString(text).replace("\r\n", "\n").replace('\r', '\n');
}

std::string fromQtLines(const QString& text) {
    // Existing pairs are collapsed first, or "\r\n" would grow to "\r\r\n".
    return fromQString(QString(text).replace("\r\n", "\n").replace('\n', "\r\n"));
}

}  // namespace window

void ensureApplication() {
    // The flag is set before the work, so a nested call returns at once instead of starting Qt
    // again.
    if (std::exchange(window::started, true)) return;
    if (QCoreApplication::instance() == nullptr) window::startQt();
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(toQIcon(Icon::Console));
    window::watchInput();
    window::watchWindows();
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, [](QSessionManager& session) {
        if (!window::mayEndSession()) session.cancel();
    });
}

bool HasDisplay() {
    if (window::automation() != nullptr) return true;
    if (!window::started && window::platformChoices() == "offscreen") return false;
    ensureApplication();
    return QGuiApplication::platformName() != "offscreen";
}

int runModal(QDialog& dialog, HWND owner) {
    return window::runModalWith(dialog, owner, [&] { window::automation()->chooserShown(dialog); });
}

QString toQString(std::string_view ansi) {
    QString text;
    text.reserve(static_cast<qsizetype>(ansi.size()));
    for (const char character : ansi) text += QChar(static_cast<char16_t>(ansiToUnicode(character)));
    return text;
}

std::string fromQString(const QString& text) {
    std::string ansi;
    // Going through UTF-32 joins surrogate pairs, so a character beyond the 16-bit range that has
    // no ANSI form gives one '?' and not two.
    for (const char32_t character : text.toStdU32String()) ansi += unicodeToAnsi(character).value_or('?');
    return ansi;
}

}  // namespace tamrel
