#pragma once

#include <QScrollBar>

#include "window/window.h"

namespace tamrel::window {

// Reports what the user does as scroll messages, and shows only the position that the window sets.
class WindowScrollBar : public QScrollBar {
public:
    WindowScrollBar(HWND window, ScrollBar bar, QWidget* parent);

    int position() const { return position_; }
    void setPosition(int position);

private:
    void onAction(int action);
    void report(WPARAM code, int thumb) const { SendMessage(window_, message_, code, thumb); }

    HWND window_;
    UINT message_;
    int position_ = 0;
    int tracked_ = 0;
};

}  // namespace tamrel::window
