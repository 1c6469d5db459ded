// Pictures made of pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "base/export.h"
#include "window/color.h"
#include "window/types.h"

class QImage;

namespace tamrel {

// Copies of a bitmap share its pixels. Colours are true colours, so there are no palettes to realize.
class TAMREL_API Bitmap {
public:
    // No larger bitmap is made, whatever a file asks for.
    static constexpr std::int64_t kMaxPixels = std::int64_t{32} << 20;

    // No picture.
    Bitmap() = default;
    // A filled bitmap to draw on, as dense as the screen. No picture when the size is empty or too large.
    explicit Bitmap(Size size, Color background = kWhite);
    explicit Bitmap(QImage image);

    // Decodes a device-independent bitmap: a header of 12 or 40 bytes, the colour table and the bits, with
    // 1, 4, 8, 16, 24 or 32 bits a pixel, plain or run-length coded. The bits lie at `bitsOffset` from the
    // header's start, or right behind the table. No picture when anything is unsound.
    static Bitmap fromDib(std::span<const std::uint8_t> dib, std::optional<std::size_t> bitsOffset = {});
    // Decodes a device bitmap (CreateBitmap): rows from the top, each plane's row padded to 16 bits; 1 or
    // 4 planes of 1 bit, or one plane of 4, 8 or 24 bits. No picture when anything is unsound.
    static Bitmap fromDeviceBits(Size size, int planes, int bitsPerPixel, std::span<const std::uint8_t> bits);

    explicit operator bool() const { return image_ != nullptr; }
    Size size() const;
    // Black outside the bitmap.
    Color pixel(Point at) const;

    // For the platform's own use; null without a picture.
    QImage* image() const { return image_.get(); }

private:
    std::shared_ptr<QImage> image_;
};

}  // namespace tamrel
