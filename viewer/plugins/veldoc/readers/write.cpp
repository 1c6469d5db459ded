#include "readers/write.h"

#include <algorithm>

#include "document/object_description.h"

namespace tamrel::veldoc {
namespace {

constexpr std::uint32_t kPageSize = 128;
constexpr std::uint32_t kTextStart = kPageSize;

// A paragraph page: the file position of its first character, then for each paragraph its end and the
// offset of its properties, and in the last byte the number of paragraphs.
constexpr std::size_t kEntriesOffset = 4;
constexpr unsigned kMaxEntries = 20;

bool isRunningHeadOrPicture(ByteView page, std::uint16_t propertiesOffset) {
    constexpr std::size_t kKindOffset = 17;
    constexpr std::uint8_t kRunningHeadOrPicture = 0x16;
    // The offset 0xFFFF, for default properties, lies outside the page like any unsound one.
    const ByteView properties = bytesFrom(page, kEntriesOffset + propertiesOffset);
    return byteAt(properties, 0) >= kKindOffset && (byteAt(properties, kKindOffset) & kRunningHeadOrPicture);
}

// A picture paragraph's text is a picture header; that of an OLE object (mapping mode 0xE4) is followed by
// the object as OLE 1 stores it: a version and a format dword, class, topic and item, the native data, and
// then a presentation of the same form whose data, for a metafile, begin with a METAFILEPICT.
constexpr std::uint16_t kObjectMappingMode = 0xE4;
constexpr std::size_t kObjectHeaderSize = 40;
constexpr std::size_t kObjectWidthOffset = 10;  // twips, then the height
constexpr std::uint32_t kOle1PrefixSize = 8;
constexpr std::uint32_t kMetafilePictureSize = 8;
constexpr std::uint32_t kMaxPresentationSize = 16 << 20;

/// Leaves the object without a picture when its presentation is not a metafile that the file holds whole.
void readPresentation(ByteSource& source, TextObject& object) {
    const std::uint64_t start = std::uint64_t{object.dataPosition} + object.dataSize + kOle1PrefixSize;
    if (object.dataPosition == 0 || start + 4 > source.length()) return;
    const Bytes head = source.readUpTo(static_cast<std::uint32_t>(start), 4 + 32 + 12).valueOr({});
    ByteReader reader(head);
    const ByteView name = reader.bytes(reader.u32());
    if (!reader.ok() || textAt(name, 0) != "METAFILEPICT") return;
    reader.skip(8);  // width and height, in 0.01 mm
    const std::uint32_t size = reader.u32();
    const std::uint16_t mappingMode = reader.u16();
    if (!reader.ok() || size <= kMetafilePictureSize || size > kMaxPresentationSize) return;
    const std::uint64_t data = start + reader.position() - 2 + kMetafilePictureSize;
    if (data + size - kMetafilePictureSize > source.length()) return;
    const auto bits = source.readExactly(static_cast<std::uint32_t>(data), size - kMetafilePictureSize);
    if (!bits.ok()) return;
    object.metafile = Metafile::fromBytes(*bits);
    if (object.metafile) object.mappingMode = mappingMode;
}

/// Nothing for a picture, which is left out.
std::optional<TextObject> readObject(ByteSource& source, std::uint32_t start, ObjectServices& services) {
    const Bytes header = source.readUpTo(start, kObjectHeaderSize).valueOr({});
    if (header.size() < kObjectHeaderSize || wordAt(header, 0) != kObjectMappingMode) return std::nullopt;
    TextObject object;
    readOle1Description(source, start + kObjectHeaderSize + kOle1PrefixSize, services, object);
    readPresentation(source, object);
    object.width = twipsToPixels(wordAt(header, kObjectWidthOffset));
    object.height = twipsToPixels(wordAt(header, kObjectWidthOffset + 2));
    object.extent = {object.width, object.height};
    if (!object.metafile || object.width <= 0 || object.height <= 0) return std::nullopt;
    return object;
}

}  // namespace

std::optional<WriteHeader> WriteHeader::parse(ByteView header, std::uint32_t fileLength) {
    const WriteHeader parsed{dwordAt(header, 14), wordAt(header, 18), wordAt(header, 20)};
    if (parsed.textEnd < kTextStart || parsed.textEnd >= fileLength) return std::nullopt;
    return parsed;
}

Status readWrite(ByteSource& source, const WriteHeader& header, ObjectServices& services,
                 Document& document) {
    std::uint32_t next = kTextStart;  // what lies before it has been kept or cut
    const auto cut = [&](std::uint32_t from, std::uint32_t to) {
        from = std::clamp(from, next, header.textEnd);
        document.pieces.append(next, from - next);
        next = std::clamp(to, from, header.textEnd);
    };

    const std::uint32_t endPage = document.type == DOCTYPE_WRITE ? header.endParagraphPage : 0;
    for (std::uint32_t number = header.firstParagraphPage; number < endPage; ++number) {
        TAMREL_ASSIGN(const Bytes page, source.readExactly(number * kPageSize, kPageSize));
        ByteReader entries(page);
        std::uint32_t start = entries.u32();
        for (unsigned left = std::min<unsigned>(page.back(), kMaxEntries); left > 0; --left) {
            const std::uint32_t end = entries.u32();
            if (isRunningHeadOrPicture(page, entries.u16()) && start < end) {
                cut(start, end);
                if (auto object = readObject(source, start, services)) {
                    TextFormat format;
                    format.object = &document.objects.emplace_back(std::move(*object));
                    document.pieces.appendStandIn(' ', document.formats.enter(format, Font()));
                    for (const char lineEnd : {'\r', '\n'}) document.pieces.appendStandIn(lineEnd, nullptr);
                }
            }
            start = end;
        }
    }
    document.pieces.append(next, header.textEnd - next);
    return {};
}

}  // namespace tamrel::veldoc
