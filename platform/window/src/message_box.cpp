/*
 * Asks the user a question in a modal box and returns the answer as an ID constant. The style bits
 * are first turned into a list of answers and one safe answer, which stands in when no button is
 * pressed. Without a display the text goes to stderr and the safe answer is returned at once, so
 * callers must be ready for an answer that nobody gave. Otherwise each button carries its answer
 * as a property, which is read back once the box closes.
 */
#include "window/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "base/text.h"
#include "src/application.h"
#include "src/automation.h"
#include "src/standard_controls.h"

namespace tamrel {
namespace {

struct Choices {
    std::vector<int> answers;
    int safe = IDOK;
};

// The safe answer is the refusing or stopping one where there is a choice: MB_YESNO offers IDYES
// and IDNO and falls back on IDNO. Unlisted types get a single OK.
Choices choicesOf(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, IDCANCEL}, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, IDRETRY, IDIGNORE}, IDABORT};
    case MB_YESNOCANCEL: return {{IDYES, IDNO, IDCANCEL}, IDCANCEL};
    case MB_YESNO: return {{IDYES, IDNO}, IDNO};
    case MB_RETRYCANCEL: return {{IDRETRY, IDCANCEL}, IDCANCEL};
    default: return {{IDOK}, IDOK};
    }
}

const char* labelOf(int answer) {
    switch (answer) {
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
    default: return "OK";
    }
}

QMessageBox::Icon iconOf(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

void writeToTerminal(std::string_view text, std::string_view caption) {
    // The pairs are replaced first. Replacing lone "\r" first would turn "a\r\nb" into two line
    // breaks.
    const std::string lines = replaceAll(replaceAll(text, "\r\n", "\n"), "\r", "\n");
    std::fprintf(stderr, "%s%s%s\n", ansiToUtf8(caption).c_str(), caption.empty() ? "" : ": ",
                 ansiToUtf8(lines).c_str());
}

// A box without a caption is titled after the window that it speaks for.
QString titleOf(HWND owner, std::string_view caption) {
    if (!caption.empty()) return toQString(caption);
    const QWidget* above = window::ownerWidget(owner);
    return above != nullptr ? above->windowTitle() : QString();
}

// The text alone may make a box narrower than its title, which the window manager then cuts short.
void makeRoomForTitle(QMessageBox& box) {
    constexpr int kTitleBarFurniture = 16;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr || box.windowTitle().isEmpty()) return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) +
                      window::characterWidth(box, kTitleBarFurniture);
    // A spacer of zero height in a new last row, spanning all columns, forces the width without
    // adding visible content. The width is that of the title in bold plus room for 16 characters.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT style) {
    const Choices choices = choicesOf(style);
    if (!HasDisplay()) {
        writeToTerminal(text, caption);
        return choices.safe;
    }
    ensureApplication();
    QMessageBox box(iconOf(style), titleOf(owner, caption), {});
    // Otherwise Qt may take text that looks like markup for rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(window::toQtLines(text));
    box.setWindowFlag(Qt::WindowStaysOnTopHint, (style & MB_SYSTEMMODAL) != 0);
    // The second button becomes the default only if there is one. MB_YESNO with MB_DEFBUTTON2
    // prefers IDNO, while a plain OK box stays with its first answer.
    const int preferred =
        (style & MB_DEFBUTTON2) != 0 && choices.answers.size() > 1 ? choices.answers[1] : choices.answers[0];
    for (const int answer : choices.answers) {
        // One role for all keeps them in this order, which is that of the suite's dialogs, under every theme.
        QPushButton* button = box.addButton(labelOf(answer), QMessageBox::ActionRole);
        button->setProperty(window::kAnswerProperty, answer);
        if (answer == preferred) box.setDefaultButton(button);
        // With every button in the action role, Qt cannot tell which of several should answer to
        // Escape, so it is named here.
        if (answer == choices.safe) box.setEscapeButton(button);
    }
    makeRoomForTitle(box);
    window::runModalWith(box, owner,
                         [&] { window::automation()->messageBoxShown(box, text, caption, style); });
    return box.clickedButton() != nullptr ? box.clickedButton()->property(window::kAnswerProperty).toInt()
                                          : choices.safe;
}

// Under automation the beep is only reported to the driver. Otherwise it sounds only if the
// application has started, and a beep does not start it.
void MessageBeep(UINT /*kind*/) {
    if (window::automation() != nullptr) {
        window::automation()->beeped();
    } else if (window::isApplicationStarted()) {
        QApplication::beep();
    }
}

}  // namespace tamrel
