/*
 * Fills a TextObject from either of two descriptions: a binary OLE 1 header or the text of a
 * field. Both read a bounded stretch and treat a failed read as an empty one. The binary form also
 * locates the object's data, while the field form gives only kind, class, file and item.
 */
#include "document/object_description.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "document/word_marks.h"

namespace tamrel::veldoc {
namespace {

constexpr std::size_t kMaxNameSize = 520;
// Three names, each behind a 4-byte length, and the 4-byte data size: 3 * 524 + 4 = 1576.
constexpr std::size_t kMaxDescriptionSize = 3 * (4 + kMaxNameSize) + 4;
constexpr std::size_t kMaxInstructionsSize = 1024;

void setKind(TextObject& object, std::uint8_t kind) {
    // Both bits are cleared first, so an object is never linked and embedded at once.
    object.kind = (object.kind & ~(kObjectLinked | kObjectEmbedded)) | kind;
}

std::string readName(ByteReader& reader) {
    const std::uint32_t size = reader.u32();
    if (size == 0 || size > kMaxNameSize) return {};
    const ByteView name = reader.bytes(size);
    // A name counts only if its last byte is NUL; it then ends at its first NUL.
    return !name.empty() && name.back() == 0 ? std::string(textAt(name, 0)) : std::string();
}

std::vector<std::string> splitInstructions(std::string_view text) {
    std::vector<std::string> words;
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size() && text[i] != kFieldSeparator && text[i] != kFieldEnd; ++i) {
        const char character = text[i];
        // The position may thus point at the field's opening mark or just behind it.
        if (character == kFieldBegin) continue;
        if (character == ' ' && !quoted) {
            inWord = false;
            continue;
        }
        // A quote opens a word too, so an empty pair of quotes yields an empty word and later
        // words keep their places.
        if (!std::exchange(inWord, true)) words.emplace_back();
        if (character == '"')
            quoted = !quoted;
        else
            words.back() += character;
        // Backslashes are doubled in the field, and a pair yields one: "C:\\MY DOCS\\A.XLS" in
        // quotes becomes the single word C:\MY DOCS\A.XLS.
        if (text.substr(i, 2) == "\\\\") ++i;
    }
    return words;
}

}  // namespace

void readOle1Description(ByteSource& source, std::uint64_t position, ObjectServices& services,
                         TextObject& object) {
    const Bytes description = source.readUpTo(position, kMaxDescriptionSize).valueOr({});
    ByteReader reader(description);
    object.className = readName(reader);
    object.linkedFile = readName(reader);
    object.item = readName(reader);
    if (!reader.ok()) return;
    setKind(object, object.linkedFile.empty() ? kObjectEmbedded : kObjectLinked);

    object.dataSize = reader.u32();
    if (!reader.ok()) return;
    // The reader counts from the start of the description, so its position is added to get a place
    // in the source.
    object.dataPosition = static_cast<std::uint32_t>(position + reader.position());
    services.unwrapPackage(object);
}

bool readFieldDescription(ByteSource& source, std::uint64_t position, TextObject& object) {
    const Bytes instructions = source.readUpTo(position, kMaxInstructionsSize).valueOr({});
    std::vector<std::string> words = splitInstructions(asText(instructions));
    // Missing words become empty, which keeps the fixed indexes below valid.
    words.resize(4);
    const bool linked = equalIgnoringCase(words[0], "Link");
    if (!linked && !equalIgnoringCase(words[0], "Embed")) return false;

    setKind(object, linked ? kObjectLinked : kObjectEmbedded);
    object.className = words[1];
    if (linked) object.linkedFile = words[2];
    object.item = words[linked ? 3 : 2];
    return true;
}

}  // namespace tamrel::veldoc
