/*
 * Answers requests for system colours from the active group of the application's Qt palette, which
 * is read afresh on every call, so a changed palette shows in the next answer.
 */
#include "window/color.h"

#include <QApplication>
#include <QPalette>

#include "src/surface.h"
#include "window/qt_drawing.h"

namespace tamrel {

Color GetSysColor(SystemColor role) {
    window::ensureApplication();
    const QPalette palette = QApplication::palette();
    const auto active = [&](QPalette::ColorRole which) {
        return fromQColor(palette.color(QPalette::Active, which));
    };
    switch (role) {
    case COLOR_WINDOW: return active(QPalette::Base);
    case COLOR_WINDOWTEXT: return active(QPalette::Text);
    case COLOR_HIGHLIGHT: return active(QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT: return active(QPalette::HighlightedText);
    case COLOR_BTNFACE: return active(QPalette::Window);
    case COLOR_BTNSHADOW: return active(QPalette::Mid);
    // Mixed from text and background, so it follows dark palettes as well as light ones.
    case COLOR_GRAYTEXT: return blend(active(QPalette::Text), active(QPalette::Base), 50);
    case COLOR_BTNTEXT: return active(QPalette::WindowText);
    case COLOR_BTNHIGHLIGHT: return active(QPalette::Light);
    }
    // Reached by a value that is none of the roles above.
    return kBlack;
}

}  // namespace tamrel
