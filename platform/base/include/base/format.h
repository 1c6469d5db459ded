#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/export.h"

namespace tamrel {

/// One argument of formatText: a number, an enumerator, a character or a text.
struct FormatArgument {
    enum class Kind { kSigned, kUnsigned, kReal, kText };

    template <typename T>
    FormatArgument(const T& value) {
        if constexpr (std::is_convertible_v<const T&, const char*>) {
            const char* const pointer = value;
            text = pointer ? pointer : "";
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            text = value;
        } else if constexpr (std::is_enum_v<T>) {
            *this = FormatArgument(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            kind = Kind::kReal;
            real = value;
        } else if constexpr (std::is_integral_v<T>) {
            kind = std::is_signed_v<T> ? Kind::kSigned : Kind::kUnsigned;
            integer = static_cast<std::int64_t>(value);
            bytes = sizeof value;
        } else {
            *this = FormatArgument(value.value());  // a LittleEndian
        }
    }

    Kind kind = Kind::kText;
    int bytes = 0;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

TAMREL_API std::string formatTextWith(std::string_view format, std::span<const FormatArgument> arguments);

/// printf, type-safe. `l` means 32 bits and `h` 16; without either an integer keeps its own width.
/// A conversion that has no fitting argument is left in the result as it stands.
template <typename... Arguments>
std::string formatText(std::string_view format, const Arguments&... arguments) {
    const std::array<FormatArgument, sizeof...(Arguments)> list{FormatArgument(arguments)...};
    return formatTextWith(format, list);
}

/// Writes one line of ANSI text to standard output, or to standard error (traces and notes go there).
TAMREL_API void printLine(std::string_view text);
TAMREL_API void printErrorLine(std::string_view text);
/// Writes ANSI text to standard output as it stands, at once.
TAMREL_API void printText(std::string_view text);
/// Whether all that was written to standard output has reached it: false when it is closed or full.
TAMREL_API bool wasOutputWritten();
/// For a program's help or version: 0 if standard output took it, else 1, with a word on standard error.
TAMREL_API int endPrinting(std::string_view program);

}  // namespace tamrel
