// Handles, message parameters and geometry of the window layer.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tamrel {

// Handles are small integers, so they pack into a word; 0 means none. A call that is given a stale handle
// fails and does nothing.
using HWND = std::uint16_t;
using HMENU = std::uint16_t;
using HCURSOR = std::uint16_t;
using HHOOK = std::uint16_t;
using ATOM = std::uint16_t;

// Declared in drawing.h, font.h and icon.h.
class Canvas;
struct Font;
enum class Icon : std::uint16_t;

using UINT = unsigned;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr std::uint16_t LOWORD(std::uint64_t value) {
    return static_cast<std::uint16_t>(value);
}
constexpr std::uint16_t HIWORD(std::uint64_t value) {
    return static_cast<std::uint16_t>(value >> 16);
}
constexpr LPARAM MAKELONG(unsigned low, unsigned high) {
    return static_cast<LPARAM>((low & 0xFFFFU) | ((high & 0xFFFFU) << 16));
}

// Pointers travel in a message's long parameter, in item data and in results.
template <class T>
LPARAM toParam(T* pointer) {
    return reinterpret_cast<LPARAM>(pointer);
}
template <class T>
T* fromParam(LPARAM param) {
    return reinterpret_cast<T*>(param);
}

// Coordinates are logical pixels: a high-density screen shows each with several device pixels.
struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

// The right and bottom edges lie outside the rectangle.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect at(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr Rect inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    constexpr Rect intersected(const Rect& other) const {
        const Rect both{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                        std::min(bottom, other.bottom)};
        return both.empty() ? Rect{} : both;
    }
    constexpr Rect united(const Rect& other) const {
        if (empty() || other.empty()) return empty() ? other : *this;
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A point as the mouse messages carry it: two signed words.
constexpr LPARAM pointParam(Point point) {
    return MAKELONG(static_cast<unsigned>(point.x), static_cast<unsigned>(point.y));
}
constexpr Point pointFromParam(LPARAM param) {
    const auto bits = static_cast<std::uint64_t>(param);
    return {static_cast<std::int16_t>(LOWORD(bits)), static_cast<std::int16_t>(HIWORD(bits))};
}

// What WM_DRAWITEM points to: one item of an owner-drawn list or combo box.
constexpr UINT ODS_SELECTED = 0x01;
constexpr UINT ODS_DISABLED = 0x04;
constexpr UINT ODS_FOCUS = 0x10;

struct DRAWITEMSTRUCT {
    int CtlID = 0;
    int itemID = -1;
    UINT itemState = 0;  // ODS_*
    HWND hwndItem = 0;
    Canvas* hDC = nullptr;  // the item's background is drawn; the control's font and text colour are set
    Rect rcItem;
    LPARAM itemData = 0;
};

}  // namespace tamrel
