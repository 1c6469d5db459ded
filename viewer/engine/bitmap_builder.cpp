/*
 * Turns a Windows bitmap, with or without its file header, into a Bitmap. The file header is cut
 * off first, then checkHeader() judges the rest and counts the pixels, and only a picture within
 * the limit goes on to Bitmap::fromDib(). A failure after the pointer check leaves width and
 * height at 0.
 */
#include "base/bytes.h"
#include "viewer/ole.h"

namespace tamrel {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kBitsOffsetField = 10;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLastCompression = 2;

// The number of pixels, or nothing for a header that is damaged or of a kind that we do not read.
std::optional<std::int64_t> checkHeader(ByteView dib) {
    ByteReader header(dib);
    const std::uint32_t headerSize = header.u32();
    const bool core = headerSize == kCoreHeaderSize;
    const std::int64_t width = core ? header.u16() : header.i32();
    // May be negative in the longer header, which marks rows stored from the top down; hence abs()
    // below.
    const std::int64_t height = core ? header.u16() : header.i32();
    const int planes = header.u16();
    const int depth = header.u16();
    const std::uint32_t compression = core ? 0 : header.u32();

    const bool knownDepth = depth == 1 || depth == 4 || depth == 8 || depth == 24;
    if (!header.ok() || !(core || headerSize == kInfoHeaderSize) || planes != 1 || !knownDepth) return {};
    if (compression > kLastCompression || width <= 0 || height == 0) return {};
    // Rows are padded to 4 bytes: 10 pixels of 24 bits are 240 bits, which gives 271 / 32 * 4 = 32
    // bytes.
    const std::int64_t rowBytes = (width * depth + 31) / 32 * 4;
    if (compression == 0 && std::abs(height) > std::ssize(dib) / rowBytes) return {};
    return width * std::abs(height);
}

}  // namespace

ViewerStatus VWRCREATEBMP(const std::uint8_t* data, std::uint32_t size, Bitmap* bitmap, int* width,
                          int* height) {
    if (!data || !bitmap || !width || !height) return viewer::kBitmapFailed;
    *bitmap = {};
    *width = *height = 0;

    ByteView dib(data, size);
    std::optional<std::size_t> bitsOffset;
    // A bare header starts with 12 or 40 in little-endian order, so its second byte is 0 and never
    // 'M'.
    if (size >= kFileHeaderSize && data[0] != 0 && data[1] == 'M') {
        const std::uint32_t inFile = ByteReader(dib).seek(kBitsOffsetField).u32();
        if (inFile < kFileHeaderSize) return viewer::kBadBitmapHeader;
        // The file counts from its own start: 54 there is 40 once the 14 bytes are gone.
        bitsOffset = inFile - kFileHeaderSize;
        dib = dib.subspan(kFileHeaderSize);
    }
    const auto pixels = checkHeader(dib);
    if (!pixels) return viewer::kBadBitmapHeader;
    if (*pixels > Bitmap::kMaxPixels) return viewer::kBitmapFailed;

    *bitmap = Bitmap::fromDib(dib, bitsOffset);
    if (!*bitmap) return viewer::kBadBitmapHeader;
    *width = bitmap->size().cx;
    *height = bitmap->size().cy;
    return viewer::kOk;
}

}  // namespace tamrel
