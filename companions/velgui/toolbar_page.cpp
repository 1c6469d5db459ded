#include "velgui/toolbar_page.h"

#include "window/icon.h"

namespace tamrel {
namespace {

using namespace ui;

// clang-format off
const DialogTemplate kToolbarPage{"Customize", Column{
    Row{Group{"Position", Column{
            RadioButton{ToolbarPage::kTop, "&Top"},
            RadioButton{ToolbarPage::kBottom, "&Bottom"},
            RadioButton{ToolbarPage::kLeft, "&Left"},
            RadioButton{ToolbarPage::kRight, "&Right"}}},
        Group{"Style", Column{
            RadioButton{ToolbarPage::kTextOnly, "Te&xt only"},
            RadioButton{ToolbarPage::kIconOnly, "&Icon only"},
            RadioButton{ToolbarPage::kTextAndIcon, "Text &and Icon"},
            RadioButton{ToolbarPage::kNoToolbar, "&No Toolbar"}}}},
    CheckBox{ToolbarPage::kStatusBar, "Display &Status Bar"}},
    Icon::Toolbar};
// clang-format on

// The radio buttons are numbered in the order of the stored values, which begin at 1.
template <class Choice>
int buttonOf(Choice choice, int firstButton) {
    return firstButton + static_cast<int>(choice) - 1;
}

template <class Choice>
Choice choiceOf(int button, int firstButton) {
    return static_cast<Choice>(button - firstButton + 1);
}

}  // namespace

ToolbarPage::ToolbarPage(const ToolbarOptions& options)
    : PropertyPage("Toolbar", kToolbarPage), initial_(options) {
    if (options.style < ToolbarStyle::kText || options.style > ToolbarStyle::kTextAndIcon)
        initial_.style = ToolbarOptions{}.style;
    if (options.position < ToolbarPosition::kTop || options.position > ToolbarPosition::kRight)
        initial_.position = ToolbarOptions{}.position;
}

void ToolbarPage::onInit() {
    confirmed_.reset();
    setChecked(buttonOf(initial_.position, kTop));
    setChecked(initial_.toolbarShown ? buttonOf(initial_.style, kTextOnly) : kNoToolbar);
    setChecked(kStatusBar, initial_.statusBarShown);
    enablePositions();
}

void ToolbarPage::onChange(int) {
    enablePositions();
}

void ToolbarPage::enablePositions() {
    enable({kTop, kBottom, kLeft, kRight}, !isChecked(kNoToolbar));
}

bool ToolbarPage::onApply() {
    ToolbarOptions options = initial_;
    options.toolbarShown = !isChecked(kNoToolbar);
    if (options.toolbarShown)
        options.style = choiceOf<ToolbarStyle>(checkedOf({kTextOnly, kIconOnly, kTextAndIcon}), kTextOnly);
    options.position = choiceOf<ToolbarPosition>(checkedOf({kTop, kBottom, kLeft, kRight}), kTop);
    options.statusBarShown = isChecked(kStatusBar);
    confirmed_ = options;
    return true;
}

}  // namespace tamrel
