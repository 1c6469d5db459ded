/*
 * Translates between the program's Font records and Qt fonts, and measures text in them. toQFont
 * picks a family, then a style, then a size, and fromQFont reads back what Qt really resolved. The
 * measuring methods look up a Typeface for the record and leave the widths and line breaks to it.
 * Font::height carries two meanings throughout: a negative value is a character size in pixels, a
 * positive one the height of a whole line, and zero asks for the size of the application's font.
 */
#include "window/font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "base/text.h"
#include "drawing/typeface.h"
#include "src/surface.h"
#include "window/qt_bridge.h"
#include "window/qt_drawing.h"

namespace tamrel {
namespace {

using window::Typeface;

// Applied in both directions, which also keeps the negated size within the 16 bits that heights
// are cast to.
constexpr int kMaxPixelSize = 2048;
constexpr int kPointsPerInch = 72;
constexpr std::uint8_t kPitchMask = 0x03;
constexpr std::uint8_t kFamilyMask = 0xF0;

// The host's font configuration has a face of the same widths for each of these three.
constexpr const char* kSans = "Arial";
constexpr const char* kSerif = "Times New Roman";
constexpr const char* kMonospace = "Courier New";

// Looked up before the installed families, so these names give the same substitute even on a host
// that has a face called, say, Helvetica.
constexpr std::pair<std::string_view, const char*> kOldFaces[] = {{"Courier", kMonospace},
                                                                  {"Courier New", kMonospace},
                                                                  {"Fixedsys", kMonospace},
                                                                  {"Terminal", kMonospace},
                                                                  {"Arial", kSans},
                                                                  {"Helv", kSans},
                                                                  {"Helvetica", kSans},
                                                                  {"MS Sans Serif", kSans},
                                                                  {"Times", kSerif},
                                                                  {"Tms Rmn", kSerif},
                                                                  {"Times New Roman", kSerif},
                                                                  {"MS Serif", kSerif}};

bool isFixedPitch(const Font& font) {
    const int pitch = font.pitchAndFamily & kPitchMask;
    // A stated pitch wins over the family: FF_MODERN counts only where the pitch is neither fixed
    // nor variable.
    return pitch == FIXED_PITCH ||
           (pitch != VARIABLE_PITCH && (font.pitchAndFamily & kFamilyMask) == FF_MODERN);
}

QString familyFor(const Font& font) {
    // The character set already turns the bytes of a symbol font into Unicode characters, so an
    // ordinary text face is asked for, not one with the symbol font's own encoding.
    if (window::isSymbolFont(font)) return kSerif;
    if (font.face().empty() || equalIgnoringCase(font.face(), "System"))
        return (isFixedPitch(font) ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                   : QApplication::font())
            .family();
    for (const auto& [face, substitute] : kOldFaces)
        if (equalIgnoringCase(font.face(), face)) return substitute;
    if (QString face = toQString(font.face()); QFontDatabase::hasFamily(face)) return face;
    if (isFixedPitch(font)) return kMonospace;
    return (font.pitchAndFamily & kFamilyMask) == FF_ROMAN ? kSerif : kSans;
}

int pixelSizeFor(int height, QFont font) {
    if (height == 0) return QFontInfo(QApplication::font()).pixelSize();
    if (height < 0) return -height;
    constexpr int kProbeSize = 100;
    font.setPixelSize(kProbeSize);
    // A line height has to be turned into a character size, so the face is measured at 100 pixels
    // and scaled. If its line is 115 pixels high there, a height of 23 gives 23 * 100 / 115 = 20.
    // The lower bound of 1 avoids dividing by zero.
    return qRound(height * kProbeSize / std::max<qreal>(QFontMetricsF(font).height(), 1));
}

}  // namespace

QFont toQFont(const Font& font) {
    window::ensureApplication();
    QFont result(familyFor(font));
    if (isFixedPitch(font)) result.setStyleHint(QFont::Monospace);
    // Weights are reduced to two: 600 and up become bold, the rest normal.
    result.setWeight(font.weight >= QFont::DemiBold ? QFont::Bold : QFont::Normal);
    result.setItalic(font.italic != 0);
    result.setUnderline(font.underline != 0);
    result.setStrikeOut(font.strikeOut != 0);
    // The size comes last because pixelSizeFor measures a copy of the font, which must already
    // have its family, weight and slant. Qt refuses pixel sizes below 1, hence the lower bound.
    result.setPixelSize(std::clamp(pixelSizeFor(font.height, result), 1, kMaxPixelSize));
    return result;
}

Font fromQFont(const QFont& font) {
    Font result;
    // Stored as a negative number, so that toQFont takes it as a character size and doesn't scale
    // it again: 16 pixels become -16 and come back as 16.
    result.height = static_cast<std::int16_t>(-std::min(QFontInfo(font).pixelSize(), kMaxPixelSize));
    result.weight = font.bold() ? FW_BOLD : FW_NORMAL;
    result.italic = font.italic() ? 1 : 0;
    result.underline = font.underline() ? 1 : 0;
    result.strikeOut = font.strikeOut() ? 1 : 0;
    result.pitchAndFamily = QFontInfo(font).fixedPitch() ? FIXED_PITCH : VARIABLE_PITCH;
    result.setFace(fromQString(QFontInfo(font).family()));
    return result;
}

Font Font::system(int weight) {
    Font font;
    font.weight = static_cast<std::int16_t>(weight);
    return font;
}

Font Font::ofPoints(std::string_view face, int points, int dpi) {
    Font font;
    // 10 points at 96 dpi are 960 / 72 = 13.3, stored as -13. The lower bound of 1 keeps tiny or
    // negative sizes from becoming 0, which would mean the default size.
    font.height =
        static_cast<std::int16_t>(-std::clamp(MulDiv(points, dpi, kPointsPerInch), 1, kMaxPixelSize));
    font.setFace(face);
    return font;
}

std::string_view Font::face() const {
    // The view points into this Font, so it must not outlive the record or be kept across setFace.
    return {faceName.begin(), std::ranges::find(faceName, '\0')};
}

void Font::setFace(std::string_view face) {
    // Filled aside and assigned at the end, so `face` may be a view of this font's own name. The
    // zeros leave no remains of a longer name.
    decltype(faceName) name{};
    // Cuts at the first zero byte and at the array's size less one, which leaves room for the
    // terminator.
    face.substr(0, face.find('\0')).copy(name.data(), name.size() - 1);
    faceName = name;
}

Font Font::bold() const {
    Font font = *this;
    font.weight = FW_BOLD;
    return font;
}

TextMetrics Font::metrics() const {
    return Typeface::of(*this)->metrics();
}

std::array<int, 256> Font::charWidths() const {
    const auto typeface = Typeface::of(*this);
    std::array<int, 256> widths{};
    for (std::size_t code = 0; code < widths.size(); ++code)
        widths[code] = typeface->widthOf(static_cast<char>(code));
    return widths;
}

int Font::textWidth(std::string_view text) const {
    return Typeface::of(*this)->widthOf(text);
}

int Font::tabbedTextWidth(std::string_view text, int start) const {
    return Typeface::of(*this)->widthOf(text, start);
}

std::size_t Font::charsThatFit(std::string_view text, int room) const {
    const auto typeface = Typeface::of(*this);
    std::size_t count = 0;
    // With a room of 20 and characters 7 wide, the room shrinks to 13 and then 6, and the count is
    // 2. The first character that is too wide ends the count, even if a narrower one follows.
    for (; count < text.size() && typeface->widthOf(text[count]) <= room; ++count)
        room -= typeface->widthOf(text[count]);
    return count;
}

Size Font::textBlockSize(std::string_view text, int boxWidth, unsigned flags) const {
    const auto typeface = Typeface::of(*this);
    Size size;
    for (const std::string_view line : typeface->breakLines(text, boxWidth, flags)) {
        size.cx = std::max(size.cx, typeface->widthOf(line, window::tabStartFor(flags)));
        // Capped at each line, so that a very long text cannot overflow the sum.
        size.cy = std::min(size.cy + typeface->metrics().height, INT_MAX / 2);
    }
    return size;
}

std::optional<Font> chooseFont(HWND owner, const Font& initial, const FontChoice& limits) {
    QFont shown = toQFont(initial);
    // The dialog is given the family that Qt resolved and a size in points, as toQFont sets a
    // requested name and a pixel size.
    shown.setFamily(QFontInfo(shown).family());
    shown.setPointSize(std::max(1, MulDiv(shown.pixelSize(), kPointsPerInch, kScreenDpi)));
    QFontDialog dialog(shown);
    dialog.setWindowTitle("Font");
    if (limits.fixedPitchOnly) dialog.setOption(QFontDialog::MonospacedFonts);
    if (runModal(dialog, owner) != QDialog::Accepted) return {};

    const QFont picked = dialog.selectedFont();
    // pointSize() is -1 for a font whose size was set in pixels.
    const int points =
        picked.pointSize() > 0 ? picked.pointSize() : MulDiv(picked.pixelSize(), kPointsPerInch, kScreenDpi);
    Font font = fromQFont(picked);
    // Replaces the height from fromQFont with one worked out from the limited point size; the
    // empty face is irrelevant, as only the height is taken. minPoints must not exceed maxPoints,
    // which std::clamp requires.
    font.height = Font::ofPoints({}, std::clamp(points, limits.minPoints, limits.maxPoints)).height;
    return font;
}

int MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0) return -1;
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = std::llabs(denominator) / 2;
    // Rounds to the nearest whole number, halves away from zero: 7 * 1 / 2 is (7 + 1) / 2 = 4, and
    // -7 * 1 / 2 is (-7 - 1) / 2 = -4. The 64-bit product cannot overflow, and a result beyond int
    // stops at its limits.
    const std::int64_t result = (product + (product < 0 ? -half : half)) / denominator;
    return static_cast<int>(std::clamp<std::int64_t>(result, INT_MIN, INT_MAX));
}

}  // namespace tamrel
