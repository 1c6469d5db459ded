/*
 * Formats text in the manner of printf from a list of typed arguments, and prints ANSI text as
 * UTF-8. formatTextWith walks the format; for each percent sign readConversion cuts out the
 * conversion and convert takes its arguments off the shared list and checks their kinds before
 * {fmt} sees them. A conversion that does not fit its argument, or has none, stays in the result
 * as it was written. The print functions leave failures to the stream's error flag, which
 * wasOutputWritten and endPrinting read at the end.
 */
#include "base/format.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/text.h"

namespace tamrel {
namespace {

using Kind = FormatArgument::Kind;

// The parts are views into the format, which must outlive them.
struct Conversion {
    std::string_view whole;  ///< "%-8.3ld"
    std::string_view shape;  ///< "%-8.3"
    std::string_view size;   ///< "l"
    char letter = 0;         ///< 'd'; 0 if the format ends first.
};

Conversion readConversion(std::string_view format) {
    // The search starts behind the percent sign. In "%-8.3ld" it stops at 5, the "l", and the next
    // one at 6, the "d". Where nothing is found, min turns npos into the length, so a format that
    // ends early gives letter 0. A blank is a flag: "50% off" holds the conversion "% o", and a
    // plain percent sign needs "%%".
    const std::size_t sizeStart = std::min(format.find_first_not_of("-+ #0123456789.*", 1), format.size());
    const std::size_t letterAt = std::min(format.find_first_not_of("lh", sizeStart), format.size());
    return {format.substr(0, letterAt + 1), format.substr(0, sizeStart),
            format.substr(sizeStart, letterAt - sizeStart),
            letterAt < format.size() ? format[letterAt] : '\0'};
}

bool isInteger(const FormatArgument& argument) {
    return argument.kind == Kind::kSigned || argument.kind == Kind::kUnsigned;
}

std::string formatInteger(const std::string& shape, const Conversion& conversion,
                          const FormatArgument& argument) {
    // The value is cut to the size that the format names, or else to the argument's own. Shifting
    // it to the top of 64 bits and back drops the rest: -1 from 4 bytes prints as ffffffff with
    // "%x", not as sixteen digits.
    const int bytes = conversion.size == "l" ? 4 : conversion.size == "h" ? 2 : argument.bytes;
    const int unusedBits = 64 - 8 * bytes;
    const std::uint64_t shifted = static_cast<std::uint64_t>(argument.integer) << unusedBits;
    if (conversion.letter != 'd' && conversion.letter != 'i')
        return fmt::sprintf(shape + conversion.letter, shifted >> unusedBits);
    // Without a size the value is printed whole. With one, the signed shift back copies the sign
    // bit: 40000 under "%hd" becomes -25536.
    const bool keepsValue = conversion.size.empty();
    return fmt::sprintf(shape + 'd',
                        keepsValue ? argument.integer : static_cast<std::int64_t>(shifted) >> unusedBits);
}

/// {fmt} would count the bytes of an ANSI text as UTF-8, so it pads blanks of the same length instead.
std::string formatString(const std::string& shape, std::string_view text) {
    std::string result = fmt::sprintf(shape + 's', std::string(text.size(), 'x'));
    // Padding holds no x, so the run of x is where the text belongs, already cut to the precision:
    // "%5.2s" with "abcd" gives three blanks and "xx", then "ab" in their place. An empty text
    // leaves only the padding.
    if (const std::size_t start = result.find('x'); start != result.npos) {
        const std::size_t length = result.rfind('x') + 1 - start;
        result.replace(start, length, text.substr(0, length));
    }
    return result;
}

/// Takes the arguments that the conversion needs from the front of the list.
std::optional<std::string> convert(const Conversion& conversion, std::span<const FormatArgument>& arguments) {
    if (conversion.letter == '%') return "%";
    std::string shape;
    for (const char character : conversion.shape) {
        if (character != '*') {
            shape += character;
            continue;
        }
        if (arguments.empty()) return std::nullopt;
        // The number is written into the shape, so 6 and 42 under "%*d" become "%6d" with 42; -6
        // gives "%-6d", which aligns to the left.
        shape += std::to_string(arguments.front().integer);
        arguments = arguments.subspan(1);
    }
    if (arguments.empty()) return std::nullopt;
    const FormatArgument& argument = arguments.front();
    // Taken off before the kinds are compared, so a conversion that does not fit still uses up its
    // argument and those after it keep theirs.
    arguments = arguments.subspan(1);

    const auto isOneOf = [&](std::string_view letters) {
        return letters.find(conversion.letter) != letters.npos;
    };
    if (isOneOf("s") && argument.kind == Kind::kText) return formatString(shape, argument.text);
    if (isOneOf("c") && isInteger(argument))
        return formatString(shape, std::string(1, static_cast<char>(argument.integer)));
    if (isOneOf("diuxXo") && isInteger(argument)) return formatInteger(shape, conversion, argument);
    if (isOneOf("feEgG") && argument.kind == Kind::kReal)
        return fmt::sprintf(shape + conversion.letter, argument.real);
    return std::nullopt;
}

/// In pieces, since a text may be as long as a whole document.
void print(std::FILE* stream, std::string_view text, std::string_view ending) {
    constexpr std::size_t kPiece = 1 << 16;
    // A cut can fall at any byte, so each piece must be convertible by itself. The ending is
    // written as it stands, without conversion.
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
        const std::string utf8 = ansiToUtf8(text.substr(at, kPiece));
        std::fwrite(utf8.data(), 1, utf8.size(), stream);
    }
    std::fwrite(ending.data(), 1, ending.size(), stream);
    std::fflush(stream);
}

}  // namespace

// Too few arguments do no harm: "%d of %s" with only 3 gives "3 of %s", and surplus ones are
// ignored. Inserted text is not scanned again, so a percent sign in an argument is plain text.
std::string formatTextWith(std::string_view format, std::span<const FormatArgument> arguments) {
    std::string result;
    for (std::size_t percent; (percent = format.find('%')) != format.npos;) {
        result.append(format.substr(0, percent));
        const Conversion conversion = readConversion(format.substr(percent));
        try {
            result.append(convert(conversion, arguments).value_or(std::string(conversion.whole)));
        } catch (const fmt::format_error&) {
            result.append(conversion.whole);
        }
        // The whole conversion has at least its percent sign, so each round moves on and the loop
        // ends.
        format.remove_prefix(percent + conversion.whole.size());
    }
    return result.append(format);
}

void printLine(std::string_view text) {
    print(stdout, text, "\n");
}

void printErrorLine(std::string_view text) {
    print(stderr, text, "\n");
}

void printText(std::string_view text) {
    print(stdout, text, "");
}

// Both tests are needed: the flush finds what fails now, while the error flag keeps a failure of
// an earlier print, after which a flush may succeed.
bool wasOutputWritten() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// Gives 0 or 1, fit for an exit status. Call it after the last print, as it cannot know of later
// failures; its message goes to the error stream.
int endPrinting(std::string_view program) {
    if (wasOutputWritten()) return 0;
    printErrorLine(formatText("%s: The standard output could not be written.", program));
    return 1;
}

}  // namespace tamrel
