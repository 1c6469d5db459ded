/*
 * Implements edit fields of one line and of several on top of Qt's editors, and the EditControl
 * calls that work on either. User input is checked against the character set and a limit kept as a
 * property of the editor: a validator and the maximum length do this for one line, while the
 * larger editor is set back to its last accepted text. Changes made by the program are not
 * reported as EN_CHANGE. Positions and lengths seen by callers count line ends the suite's way, so
 * those of the larger editor are converted in both directions.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QValidator>

#include "src/application.h"
#include "src/record.h"
#include "src/standard_controls.h"
#include "window/controls.h"

namespace tamrel {
namespace window {
namespace {

constexpr const char* kLimitProperty = "limit";
constexpr int kNoLimit = 1 << 20;

int limitOf(const QWidget& editor) {
    // An editor whose property was never set yields 0 here, so 0, a negative value and no value
    // all mean no limit.
    const int limit = editor.property(kLimitProperty).toInt();
    return limit > 0 ? limit : kNoLimit;
}

// Qt would cut a text that is over the limit, so the limit follows such a text down as the user shortens it.
void tightenLimit(QLineEdit& editor) {
    // With a limit of 10 and a text of 15 set by the program, the maximum is 15; once the user has
    // deleted 3 characters it is 12, and it stops falling at 10.
    const int longest = std::max(limitOf(editor), static_cast<int>(editor.text().size()));
    if (longest == editor.maxLength()) return;
    // Setting the maximum length can move the caret, so it is put back.
    const int caret = editor.cursorPosition();
    editor.setMaxLength(longest);
    editor.setCursorPosition(caret);
}

bool fitsAnsi(const QString& text) {
    // A character that the conversion cannot represent does not survive the way there and back.
    return toQString(fromQString(text)) == text;
}

class InputRule : public QValidator {
public:
    InputRule(const ui::Node& node, QObject* parent)
        : QValidator(parent),
          digits_(node.has(ui::Node::kDigits)),
          upperCase_(node.has(ui::Node::kUpperCase)) {}

    State validate(QString& text, int& /*position*/) const override {
        const std::string ansi = fromQString(text);
        // Invalid makes the line edit refuse the input. An empty text passes, even where only
        // digits are allowed.
        if (!fitsAnsi(text) || (digits_ && !std::ranges::all_of(ansi, isDigit))) return Invalid;
        // A validator may rewrite the text it is given, so typing "a7" leaves "A7" in the field.
        if (upperCase_) text = toQString(toUpper(ansi));
        return Acceptable;
    }

private:
    bool digits_;
    bool upperCase_;
};

class LineEditControl : public StandardControl {
public:
    using StandardControl::StandardControl;

    QWidget* createWidget(QWidget* parent, const WindowSpec& /*spec*/) override {
        auto* editor = new QLineEdit(parent);
        editor->setReadOnly(node_.has(ui::Node::kReadOnly));
        if (node_.has(ui::Node::kPassword)) editor->setEchoMode(QLineEdit::Password);
        restrictInput(*editor, node_);
        // textEdited is emitted for the user's changes but not for setText(), so the program's own
        // changes stay silent.
        QObject::connect(editor, &QLineEdit::textEdited, [this] { notify(EN_CHANGE); });
        return editor;
    }

    std::optional<LRESULT> onMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) override {
        if (message == WM_SETFOCUS) notify(EN_SETFOCUS);
        if (message == WM_KILLFOCUS) notify(EN_KILLFOCUS);
        // The focus messages are only reported; the empty answer lets the defaults run as well.
        return {};
    }

    bool isChange(int code) const override { return code == EN_CHANGE; }
};

class TextEditControl : public LineEditControl {
public:
    using LineEditControl::LineEditControl;

    QWidget* createWidget(QWidget* parent, const WindowSpec& /*spec*/) override {
        editor_ = new QPlainTextEdit(parent);
        editor_->setReadOnly(node_.has(ui::Node::kReadOnly));
        editor_->setTabChangesFocus(true);
        // Unlike textEdited, this signal also comes for changes by the program, which is why
        // setText() sets quiet_.
        QObject::connect(editor_, &QPlainTextEdit::textChanged, [this] { onEdited(); });
        return editor_;
    }

    std::string text() const override { return fromQtLines(editor_->toPlainText()); }

    void setText(std::string_view text) override {
        const QScopedValueRollback quiet(quiet_, true);
        editor_->setPlainText(toQtLines(text));
        // Read back from the editor, so that onEdited() compares texts in the same form.
        accepted_ = editor_->toPlainText();
    }

private:
    void onEdited() {
        const QString now = editor_->toPlainText();
        if (quiet_ || now == accepted_) return;
        // Only a growing text can be too long, so one that is already over the limit can still be
        // shortened. text() counts a line end as two characters.
        const bool tooLong = now.size() > accepted_.size() && std::ssize(text()) > limitOf(*editor_);
        if (!tooLong && fitsAnsi(now)) {
            accepted_ = now;
            notify(EN_CHANGE);
            return;
        }
        // Taking off the growth gives the caret's place before the input: 3 characters pasted at 4
        // leave it at 7, and 7 - 3 is 4. It has to be worked out before setText() resets the
        // cursor.
        const auto caret =
            static_cast<int>(editor_->textCursor().position() - (now.size() - accepted_.size()));
        setText(fromQtLines(accepted_));
        QTextCursor cursor = editor_->textCursor();
        cursor.setPosition(std::clamp(caret, 0, static_cast<int>(accepted_.size())));
        editor_->setTextCursor(cursor);
    }

    QPlainTextEdit* editor_ = nullptr;
    QString accepted_;
    bool quiet_ = false;
};

QLineEdit* lineEditOf(HWND window) {
    return editorIn(widgetOf(window));
}
QPlainTextEdit* textEditOf(HWND window) {
    return qobject_cast<QPlainTextEdit*>(widgetOf(window));
}

// Qt counts a line end as one character, the suite as two.
int toQtPosition(std::string_view text, int position) {
    // In "a", line end, "b", the suite's position 3 becomes 2. The position must lie within the
    // text, as substr() throws beyond its end.
    return static_cast<int>(toQtLines(text.substr(0, static_cast<std::size_t>(position))).size());
}

}  // namespace

std::unique_ptr<Control> makeEdit(const ui::Node& node) {
    if (node.lines > 1) return std::make_unique<TextEditControl>(node);
    return std::make_unique<LineEditControl>(node);
}

QLineEdit* editorIn(QWidget* widget) {
    if (widget == nullptr) return nullptr;
    if (auto* itself = qobject_cast<QLineEdit*>(widget)) return itself;
    for (QLineEdit* part : widget->findChildren<QLineEdit*>()) {
        // An editor inside a larger widget counts only if it belongs to the same window, not to a
        // child control with its own handle.
        if (windowOf(part) == windowOf(widget)) return part;
    }
    return nullptr;
}

void setEditorText(QLineEdit& editor, std::string_view text) {
    // The maximum is raised first, or setText() would cut a text that is over the limit.
    editor.setMaxLength(std::max(limitOf(editor), static_cast<int>(text.size())));
    editor.setText(toQString(text));
    // Shows the beginning of a long text, but leaves the caret alone while the user is in the
    // field.
    if (!editor.hasFocus()) editor.setCursorPosition(0);
}

void restrictInput(QLineEdit& editor, const ui::Node& node) {
    editor.setValidator(new InputRule(node, &editor));
}

}  // namespace window

void EditControl::setLimit(int characters) const {
    if (QPlainTextEdit* editor = window::textEditOf(window_))
        editor->setProperty(window::kLimitProperty, characters);
    if (QLineEdit* editor = window::lineEditOf(window_)) {
        // The property is still unset on the first call only, so the signal is connected once
        // however often the limit changes. This test must therefore come before setProperty().
        if (!editor->property(window::kLimitProperty).isValid()) {
            QObject::connect(editor, &QLineEdit::textEdited, [editor] { window::tightenLimit(*editor); });
        }
        editor->setProperty(window::kLimitProperty, characters);
        window::tightenLimit(*editor);
    }
}

void EditControl::setReadOnly(bool readOnly) const {
    if (QPlainTextEdit* editor = window::textEditOf(window_)) editor->setReadOnly(readOnly);
    if (QLineEdit* editor = window::lineEditOf(window_)) editor->setReadOnly(readOnly);
}

void EditControl::select(int first, int last) const {
    const std::string text = GetWindowText(window_);
    // A negative position means the end and larger ones are cut back to it, so select(0, -1) marks
    // the whole text.
    const auto inside = [length = static_cast<int>(text.size())](int position) {
        return position < 0 ? length : std::min(position, length);
    };
    if (QLineEdit* editor = window::lineEditOf(window_)) {
        // Qt takes a start and a length here; the length is negative if last lies before first.
        editor->setSelection(inside(first), inside(last) - inside(first));
    }
    if (QPlainTextEdit* editor = window::textEditOf(window_)) {
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(window::toQtPosition(text, inside(first)));
        cursor.setPosition(window::toQtPosition(text, inside(last)), QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
}

int EditControl::caret() const {
    if (const QLineEdit* editor = window::lineEditOf(window_)) return editor->cursorPosition();
    const QPlainTextEdit* editor = window::textEditOf(window_);
    if (editor == nullptr) return 0;
    // The text before the caret is converted and measured: after "a" and a line end Qt's position
    // is 2, and the result is 3.
    return static_cast<int>(
        window::fromQtLines(editor->toPlainText().left(editor->textCursor().position())).size());
}

std::string EditControl::selectedText() const {
    if (const QLineEdit* editor = window::lineEditOf(window_)) return fromQString(editor->selectedText());
    const QPlainTextEdit* editor = window::textEditOf(window_);
    if (editor == nullptr) return {};
    // Qt separates lines in a cursor's selection with U+2029, which has to become a newline before
    // fromQtLines() can convert the line ends.
    return window::fromQtLines(editor->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n'));
}

}  // namespace tamrel
