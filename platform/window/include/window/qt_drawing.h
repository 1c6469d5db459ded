// Drawing values as Qt sees them, for the platform, the hosts and the companions that are widgets.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>

#include "window/drawing.h"

class QPainter;

namespace tamrel {

inline QColor toQColor(Color color) {
    return {color.red, color.green, color.blue};
}
inline Color fromQColor(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

TAMREL_API QFont toQFont(const Font& font);
TAMREL_API Font fromQFont(const QFont& font);
// A null icon for Icon::None and for a number that names no icon.
TAMREL_API QIcon toQIcon(Icon icon);

// A canvas that draws with an active painter, for owner drawing; the painter must outlive it. It starts
// with the painter's font and pen colour, and leaves the painter as it was.
TAMREL_API std::unique_ptr<Canvas> canvasOn(QPainter& painter);

}  // namespace tamrel
