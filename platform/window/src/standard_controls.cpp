// Labels, buttons and boxes.
#include "src/standard_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "src/application.h"
#include "src/record.h"
#include "window/controls.h"

namespace tamrel {
namespace window {
namespace {

using Kind = ui::Node::Kind;

constexpr int kShortestValue = 12;
constexpr int kLongestValue = 48;
constexpr int kParagraphWidth = 40;

// Asks for room for the text that it has when it is first shown, and shortens any that is longer, so that a
// changing value does not make its dialog jump.
class ValueLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override {
        if (!isVisible()) {
            width_ = std::clamp(QLabel::sizeHint().width(), characterWidth(*this, kShortestValue),
                                characterWidth(*this, kLongestValue));
        }
        return {width_, fontMetrics().height()};
    }
    QSize minimumSizeHint() const override {
        return {characterWidth(*this, kShortestValue), fontMetrics().height()};
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        const QString shown = fontMetrics().elidedText(text().replace('\n', ' '), Qt::ElideMiddle, width());
        setToolTip(shown == text() ? QString() : Qt::convertFromPlainText(text()));
        QPainter painter(this);
        style()->drawItemText(&painter, rect(), static_cast<int>(alignment()), palette(), isEnabled(), shown,
                              foregroundRole());
    }

private:
    mutable int width_ = 0;
};

class StaticControl : public StandardControl {
public:
    using StandardControl::StandardControl;

    QWidget* createWidget(QWidget* parent, const WindowSpec& /*spec*/) override {
        label_ = node_.has(ui::Node::kValue) ? new ValueLabel(parent) : new QLabel(parent);
        label_->setTextFormat(Qt::PlainText);
        if (node_.has(ui::Node::kBold)) {
            QFont bold = label_->font();
            bold.setBold(true);
            label_->setFont(bold);
        }
        if (node_.has(ui::Node::kWrapped)) {
            label_->setWordWrap(true);
            label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label_->setMinimumSize(characterWidth(*label_, kParagraphWidth),
                                   node_.lines * label_->fontMetrics().lineSpacing());
        } else if (!node_.has(ui::Node::kValue)) {
            // Only a label with a buddy reads "&" as a mnemonic. The dialog gives it a better one.
            label_->setBuddy(label_);
        }
        return label_;
    }

    void setText(std::string_view text) override {
        Control::setText(text);
        label_->setText(toQtLines(text));
    }

private:
    QLabel* label_ = nullptr;
};

class ButtonControl : public StandardControl {
public:
    using StandardControl::StandardControl;

    QWidget* createWidget(QWidget* parent, const WindowSpec& /*spec*/) override {
        if (node_.kind == Kind::CheckBox) {
            button_ = new QCheckBox(parent);
        } else if (node_.kind == Kind::RadioButton) {
            button_ = new QRadioButton(parent);
        } else {
            button_ = new QPushButton(parent);
        }
        button_->setChecked(node_.has(ui::Node::kChecked));
        QObject::connect(button_, &QAbstractButton::clicked, [this] { notify(BN_CLICKED); });
        return button_;
    }

    void setText(std::string_view text) override {
        Control::setText(text);
        button_->setText(toQtLines(text));
    }

    bool isChange(int code) const override { return code == BN_CLICKED && button_->isCheckable(); }

private:
    QAbstractButton* button_ = nullptr;
};

// A group box or a panel. Its text is its own, not that of an edit field that lies in it.
class BoxControl : public StandardControl {
public:
    using StandardControl::StandardControl;

    QWidget* createWidget(QWidget* parent, const WindowSpec& /*spec*/) override {
        if (node_.kind == Kind::Group) return new QGroupBox(parent);
        auto* panel = new QWidget(parent);
        panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return panel;
    }

    std::string text() const override { return node_.text; }

    void setText(std::string_view text) override {
        node_.text = text;
        if (auto* group = qobject_cast<QGroupBox*>(widget())) group->setTitle(toQString(text));
    }

    // A control that is put into a panel notifies the dialog, as the dialog's own controls do.
    std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_COMMAND) return StandardControl::onMessage(message, wParam, lParam);
        return SendMessage(GetParent(handle()), message, wParam, lParam);
    }
};

// The class name and the control for a node; a custom control is left to its registered class.
std::pair<std::string, std::unique_ptr<Control>> controlFor(const ui::Node& node) {
    switch (node.kind) {
    case Kind::Label:
    case Kind::Picture: return {kStaticClass, std::make_unique<StaticControl>(node)};
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::RadioButton: return {kButtonClass, std::make_unique<ButtonControl>(node)};
    case Kind::Group: return {"GroupBox", std::make_unique<BoxControl>(node)};
    case Kind::Panel: return {kPanelClass, std::make_unique<BoxControl>(node)};
    case Kind::Edit: return {"Edit", makeEdit(node)};
    case Kind::ListBox: return {"ListBox", makeList(node)};
    case Kind::ComboBox: return {"ComboBox", makeList(node)};
    default: return {node.className, nullptr};
    }
}

}  // namespace

int characterWidth(const QWidget& widget, int characters) {
    return characters * widget.fontMetrics().horizontalAdvance('0');
}

}  // namespace window

HWND CreateControl(HWND parent, const ui::Node& control) {
    auto [className, face] = window::controlFor(control);
    if (className.empty()) return 0;
    const UINT style = control.style | WS_CHILD | (control.has(ui::Node::kHidden) ? 0 : WS_VISIBLE) |
                       (control.has(ui::Node::kDisabled) ? WS_DISABLED : 0);
    const HWND made = window::createWindow({.className = className,
                                            .text = control.text,
                                            .style = style,
                                            .parent = parent,
                                            .id = control.id,
                                            .parameter = control.parameter},
                                           {.control = std::move(face)});
    if (control.icon != Icon{}) SetWindowIcon(made, control.icon);
    if (control.limit > 0) EditControl(made).setLimit(control.limit);
    for (const std::string& text : control.strings) ListControl(made).add(text);
    return made;
}

std::string Control::text() const {
    const QLineEdit* editor = window::editorIn(widget_);
    return editor != nullptr ? fromQString(editor->text()) : text_;
}

void Control::setText(std::string_view text) {
    text_ = text;
    if (QLineEdit* editor = window::editorIn(widget_)) window::setEditorText(*editor, text);
}

bool IsButtonChecked(HWND button) {
    const auto* widget = qobject_cast<QAbstractButton*>(widgetOf(button));
    return widget != nullptr && widget->isChecked();
}

void CheckButton(HWND button, bool check) {
    auto* widget = qobject_cast<QAbstractButton*>(widgetOf(button));
    if (widget == nullptr) return;
    // Qt does not let the last radio button of a set go.
    QButtonGroup* set = check ? nullptr : widget->group();
    if (set != nullptr) set->setExclusive(false);
    widget->setChecked(check);
    if (set != nullptr) set->setExclusive(true);
}

}  // namespace tamrel
