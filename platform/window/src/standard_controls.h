// The controls that a template's nodes stand for.
#pragma once

#include <memory>

#include "window/dialog_template.h"
#include "window/qt_bridge.h"

class QLineEdit;

namespace tamrel::window {

constexpr const char* kStaticClass = "Static";
constexpr const char* kButtonClass = "Button";
constexpr const char* kPanelClass = "Panel";

class StandardControl : public Control {
public:
    explicit StandardControl(ui::Node node) : node_(std::move(node)) {}

protected:
    ui::Node node_;
};

std::unique_ptr<Control> makeEdit(const ui::Node& node);
std::unique_ptr<Control> makeList(const ui::Node& node);

// The one-line edit field that the widget is, or is built around; null when there is none.
QLineEdit* editorIn(QWidget* widget);
// Sets the whole text, even beyond the field's limit.
void setEditorText(QLineEdit& editor, std::string_view text);
// Refuses what ANSI cannot hold, and what the node's options rule out.
void restrictInput(QLineEdit& editor, const ui::Node& node);

// The width of so many characters in the widget's font.
int characterWidth(const QWidget& widget, int characters);

}  // namespace tamrel::window
