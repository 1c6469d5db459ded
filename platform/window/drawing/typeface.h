// A font made real: its glyphs, their widths, and how a line of them is drawn.
#pragma once

#include <QFont>
#include <QRawFont>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "drawing/character_sets.h"
#include "window/font.h"

class QPainter;

namespace tamrel::window {

class Typeface {
public:
    // Typefaces are cached, so this is cheap for a font that was used lately.
    static std::shared_ptr<Typeface> of(const Font& font);

    explicit Typeface(const Font& font);

    const TextMetrics& metrics() const { return metrics_; }
    int widthOf(char character) { return glyph(character).width; }
    // `start` is the distance from the tab origin; without one, a tab is a space.
    int widthOf(std::string_view line, std::optional<int> start = {});
    // Where the pen stands after `character`, both measured from the tab origin.
    std::int64_t advance(std::int64_t from, char character, bool expandTabs);

    // The lines of a text as the DT_ flags break it.
    std::vector<std::string_view> breakLines(std::string_view text, int boxWidth, unsigned flags);

    // Draws with the painter's pen. What lies right of `rightEdge` is left out.
    void draw(QPainter& painter, Point topLeft, std::string_view line, std::optional<int> start,
              int rightEdge);

private:
    struct Glyph {
        std::size_t face = 0;  // index into faces_
        quint32 index = 0;
        qreal naturalWidth = 0;
        int width = 0;
    };

    const Glyph& glyph(char character);
    Glyph findGlyph(QChar character);
    std::size_t fittingWords(std::string_view line, int boxWidth, bool expandTabs);
    void drawRules(QPainter& painter, Point topLeft, int width) const;

    QFont font_;
    const CharacterSet& characters_;
    TextMetrics metrics_;
    std::vector<QRawFont> faces_;  // the font's own first, then those that lend it a glyph
    std::array<std::optional<Glyph>, 256> glyphs_;
};

// The `start` of a line that is laid out by DT_ flags.
inline std::optional<int> tabStartFor(unsigned flags) {
    return (flags & DT_EXPANDTABS) != 0 ? std::optional(0) : std::nullopt;
}

}  // namespace tamrel::window
