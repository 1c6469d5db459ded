#pragma once

// Bytes of files and of stored records, with explicit widths and byte order.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tamrel {

static_assert(std::endian::native == std::endian::little,
              "Callers hand the engine stored numbers as native ones");

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;
using ByteSpan = std::span<std::uint8_t>;

inline ByteView asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view asText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
inline Bytes toBytes(ByteView bytes) {
    return {bytes.begin(), bytes.end()};
}

/// The bytes of a stored record.
template <typename T>
requires std::is_trivially_copyable_v<T> ByteView bytesOf(const T& record) {
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof record};
}
template <typename T>
requires std::is_trivially_copyable_v<T> ByteSpan writableBytesOf(T& record) {
    return {reinterpret_cast<std::uint8_t*>(&record), sizeof record};
}

/// A little-endian number that needs no alignment. A struct of these, bytes and FixedText has no padding,
/// and so is its own stored image.
template <typename T>
class LittleEndian {
public:
    using Value = T;

    constexpr LittleEndian() = default;
    constexpr LittleEndian(T value) : image_(std::bit_cast<Image>(value)) {}

    constexpr T value() const { return std::bit_cast<T>(image_); }
    constexpr operator T() const { return value(); }

    constexpr LittleEndian& operator+=(T other) { return *this = static_cast<T>(value() + other); }
    constexpr LittleEndian& operator-=(T other) { return *this = static_cast<T>(value() - other); }
    constexpr LittleEndian& operator|=(T other) { return *this = static_cast<T>(value() | other); }
    constexpr LittleEndian& operator&=(T other) { return *this = static_cast<T>(value() & other); }

private:
    struct Image {
        std::uint8_t bytes[sizeof(T)];
    };
    Image image_{};
};

using Le16 = LittleEndian<std::uint16_t>;
using Le32 = LittleEndian<std::uint32_t>;
using LeInt16 = LittleEndian<std::int16_t>;
using LeInt32 = LittleEndian<std::int32_t>;

/// Reads little-endian values from bytes that cannot be trusted. A read past the end gives zeros or an
/// empty view and marks the reader as failed for good, so a parser may check ok() once per record.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return remaining() == 0; }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }

    ByteReader& seek(std::size_t position) {
        if (position > bytes_.size()) ok_ = false;
        position_ = ok_ ? position : bytes_.size();
        return *this;
    }
    ByteReader& skip(std::size_t count) {
        bytes(count);
        return *this;
    }

    ByteView bytes(std::size_t count) {
        if (count > remaining()) {
            ok_ = false;
            position_ = bytes_.size();
            return {};
        }
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }
    ByteView rest() { return bytes(remaining()); }

    /// A number or a stored record.
    template <typename T>
    T read() {
        T value{};
        if (const ByteView image = bytes(sizeof value); !image.empty())
            std::memcpy(writableBytesOf(value).data(), image.data(), sizeof value);
        return value;
    }
    std::uint8_t u8() { return read<std::uint8_t>(); }
    std::uint16_t u16() { return read<std::uint16_t>(); }
    std::uint32_t u32() { return read<std::uint32_t>(); }
    std::int16_t i16() { return read<std::int16_t>(); }
    std::int32_t i32() { return read<std::int32_t>(); }

    /// A field of fixed width, up to its first NUL.
    std::string_view text(std::size_t width) {
        const std::string_view field = asText(bytes(width));
        return field.substr(0, field.find('\0'));
    }
    /// A text and its NUL; a missing NUL fails.
    std::string_view terminatedText() {
        const std::size_t length = asText(bytes_.subspan(position_)).find('\0');
        return text(length == std::string_view::npos ? length : length + 1);
    }

private:
    ByteView bytes_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

/// Appends little-endian values to a growing image.
class ByteWriter {
public:
    ByteWriter& bytes(ByteView bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    ByteWriter& zeros(std::size_t count) {
        bytes_.resize(bytes_.size() + count);
        return *this;
    }
    /// Fills with zeros up to `position`, unless the image is that long already.
    ByteWriter& padTo(std::size_t position) { return zeros(position > size() ? position - size() : 0); }

    /// A number or a stored record.
    template <typename T>
    ByteWriter& write(const T& value) {
        return bytes(bytesOf(value));
    }
    ByteWriter& u8(std::uint8_t value) { return write(value); }
    ByteWriter& u16(std::uint16_t value) { return write(value); }
    ByteWriter& u32(std::uint32_t value) { return write(value); }
    ByteWriter& i16(std::int16_t value) { return write(value); }
    ByteWriter& i32(std::int32_t value) { return write(value); }
    ByteWriter& text(std::string_view text) { return bytes(asBytes(text)); }
    ByteWriter& terminatedText(std::string_view value) { return text(value).u8(0); }

    /// Overwrites at `position`, growing the image if need be.
    template <typename T>
    ByteWriter& writeAt(std::size_t position, const T& value) {
        padTo(position + sizeof value);
        std::memcpy(bytes_.data() + position, bytesOf(value).data(), sizeof value);
        return *this;
    }

    std::size_t size() const { return bytes_.size(); }
    ByteView view() const { return bytes_; }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

}  // namespace tamrel
