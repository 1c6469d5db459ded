// Fonts and the measuring of text.
//
// A font is a plain value: there is nothing to create, select or delete. Its sizes are in the pixels of
// whatever it is drawn on. Every character has a whole width and a text is as wide as the sum of its
// characters, so a layout made from `charWidths` is exactly what a canvas draws.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

// Logical pixels per inch of every screen, whatever its density.
constexpr int kScreenDpi = 96;

constexpr std::int16_t FW_NORMAL = 400;
constexpr std::int16_t FW_BOLD = 700;

constexpr std::uint8_t ANSI_CHARSET = 0;
constexpr std::uint8_t SYMBOL_CHARSET = 2;
constexpr std::uint8_t OEM_CHARSET = 255;

// `Font::pitchAndFamily`: a pitch and a family, ORed. They choose a substitute for a missing face.
constexpr std::uint8_t FIXED_PITCH = 0x01;
constexpr std::uint8_t VARIABLE_PITCH = 0x02;
constexpr std::uint8_t FF_ROMAN = 0x10;
constexpr std::uint8_t FF_SWISS = 0x20;
constexpr std::uint8_t FF_MODERN = 0x30;

struct TextMetrics {
    int height = 0;  // ascent + descent: the distance between lines
    int ascent = 0;
    int descent = 0;
    int averageCharWidth = 0;
};

// The logical font record (LOGFONT), in the layout in which settings store it.
struct TAMREL_API Font {
    std::int16_t height = 0;  // negative: of the characters; positive: of a line; 0: the desktop's size
    std::int16_t width = 0;
    std::int16_t escapement = 0;  // tenths of a degree; honoured in metafiles only
    std::int16_t orientation = 0;
    std::int16_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = ANSI_CHARSET;  // the faces "Symbol" and "Wingdings" imply SYMBOL_CHARSET
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::array<char, 32> faceName{};  // empty or "System": the desktop's face

    // The desktop's font for dialogs and lists.
    static Font system(int weight = FW_NORMAL);
    static Font ofPoints(std::string_view face, int points, int dpi = kScreenDpi);

    std::string_view face() const;
    // Keeps the first 31 characters and zeroes the rest, so equal fonts have equal bytes.
    void setFace(std::string_view face);
    [[nodiscard]] Font bold() const;

    TextMetrics metrics() const;
    std::array<int, 256> charWidths() const;
    // Of one line. A control character, a tab too, is as wide as a space.
    int textWidth(std::string_view text) const;
    // Of one line that starts `start` pixels right of its tab origin; tab stops are eight average
    // characters apart.
    int tabbedTextWidth(std::string_view text, int start = 0) const;
    // How many leading characters of a line fit into `room` pixels.
    std::size_t charsThatFit(std::string_view text, int room) const;
    // The room that Canvas::drawText takes in a box `boxWidth` wide with these DT_ flags.
    Size textBlockSize(std::string_view text, int boxWidth, unsigned flags) const;

    friend bool operator==(const Font&, const Font&) = default;
};
static_assert(sizeof(Font) == 50);

// Flags of Canvas::drawText. An ampersand is an ordinary character.
constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_EXPANDTABS = 0x0040;

// value * numerator / denominator without overflow, rounded to the nearest; -1 when the denominator is 0.
TAMREL_API int MulDiv(int value, int numerator, int denominator);

struct FontChoice {
    bool fixedPitchOnly = false;
    int minPoints = 4;
    int maxPoints = 144;
};

// The font dialog, for screen fonts. A size beyond the limits becomes the nearest within them. Nothing
// when it is cancelled.
TAMREL_API std::optional<Font> chooseFont(HWND owner, const Font& initial, const FontChoice& limits = {});

}  // namespace tamrel
