// How icons are described.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "window/icon.h"

namespace tamrel::window {

// Icons are drawn on a square of this many units, so whole units are whole pixels in a list.
constexpr int kIconGrid = 16;

struct IconShape {
    // Commands with absolute coordinates. As in SVG: M x y, L x y, H x, V y, Q cx cy x y, C c1 c2 x y and
    // Z. Also R x y width height radius (a rectangle) and E cx cy rx ry (an ellipse).
    std::string_view path;
    std::uint32_t color;  // 0xRRGGBB
    double lineWidth;     // 0 fills the path
};

// Back to front; none for a number that names no icon.
std::vector<IconShape> shapesOf(Icon icon);

}  // namespace tamrel::window
