/*
 * Places buttons from left to right and starts a further row when the next one would not fit.
 */
#include "button_rows.h"

#include <algorithm>

namespace tamrel::tablewnd {
namespace {

QSize sizeOf(const QWidget* button) {
    return button->sizeHint().expandedTo(button->minimumSize());
}

}  // namespace

ButtonRows::ButtonRows(int spacing) : spacing_(spacing) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ButtonRows::add(QWidget* button) {
    button->setParent(this);
    button->show();
    buttons_.push_back(button);
    setMinimumWidth(std::max(minimumWidth(), sizeOf(button).width()));
    arrange();
}

void ButtonRows::arrange() {
    QPoint next;
    int bottom = 0;
    for (QWidget* const button : buttons_) {
        const QSize size = sizeOf(button);
        // With a width of 200, a spacing of 6 and buttons 90 wide, the second ends at 186 and the
        // third, at 192, wraps. The first in a row is never moved.
        if (next.x() > 0 && next.x() + size.width() > width()) next = {0, bottom + spacing_};
        button->setGeometry({next, size});
        next.rx() += size.width() + spacing_;
        bottom = std::max(bottom, next.y() + size.height());
    }
    setFixedHeight(bottom);
}

}  // namespace tamrel::tablewnd
