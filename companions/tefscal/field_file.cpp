/*
 * Converts a list of columns to the bytes of a field definition file and back. The image is a
 * fixed header followed by one fixed-size record for each column, with no count stored, so the
 * reader goes by the length that is left. Loading and saving wrap these conversions in file
 * access.
 */
#include "tefscal/field_file.h"

#include "base/file.h"
#include "base/file_system.h"
#include "base/text.h"

namespace tamrel {
namespace {

// The closing 0x1A is the DOS end-of-text mark, at which typing the file stops.
constexpr std::string_view kBanner = "TADMIN Field Definition File\r\nTamrel Administrator\x1A";
constexpr std::uint32_t kTag = 0x444C4654;  // "TFLD"
constexpr std::uint16_t kVersion = 0x0100;
constexpr std::size_t kResourceAlignment = 16;

struct Header {
    FixedText<128> banner;
    Le32 tag;
    Le16 version;
    std::uint8_t reserved[64] = {};
};

struct FieldRecord {
    Le32 identifier;  ///< Zero in a file, and ignored.
    FixedText<65> field;
    FixedText<81> category;
};

// The structures are written as they lie in memory, so any padding or resized field would change
// the format: 128 + 4 + 2 + 64 = 198 and 4 + 65 + 81 = 150.
static_assert(sizeof(Header) == 198 && sizeof(FieldRecord) == 150);

}  // namespace

Result<Bytes> fieldFileImage(std::span<const FieldName> columns, std::size_t alignment) {
    Header header{.tag = kTag, .version = kVersion};
    header.banner.assignCut(kBanner);
    ByteWriter image;
    image.write(header);
    for (const FieldName& column : columns) {
        FieldRecord record;
        // A name that does not fit is an error here, because a cut name would no longer match its
        // field.
        if (!record.field.assign(column.field) || !record.category.assign(column.category))
            return Status::about(column.field, Error::kTooLong);
        image.write(record);
    }
    // One column gives 198 + 150 = 348 bytes; 348 % 16 is 12, so 4 zeros bring it to 352. The
    // outer remainder turns a full 16 into 0 for an image that already fits. The alignment must
    // not be 0.
    return image.zeros((alignment - image.size() % alignment) % alignment).take();
}

Result<std::vector<FieldName>> parseFieldFile(ByteView image) {
    ByteReader reader(image);
    const auto header = reader.read<Header>();
    if (!reader.ok() || header.tag != kTag || header.version != kVersion)
        return Status(Error::kInvalidData, "This is not a field definition file");
    std::vector<FieldName> columns;
    // A rest shorter than a record is taken as padding and ignored. Padding to 16 adds at most 15
    // bytes, so it cannot pass for a column.
    while (reader.remaining() >= sizeof(FieldRecord)) {
        const auto record = reader.read<FieldRecord>();
        columns.push_back({record.field.str(), record.category.str()});
    }
    return columns;
}

Result<std::vector<FieldName>> loadFieldFile(std::string_view path) {
    TAMREL_ASSIGN(const Bytes image, readFile(path));
    return parseFieldFile(image);
}

Status saveFieldFile(std::string_view path, std::span<const FieldName> columns) {
    TAMREL_ASSIGN(const Bytes image, fieldFileImage(columns));
    return writeFile(path, image);
}

Status createDefaultFieldFile(std::string_view path, std::span<const FieldName> columns) {
    // An existing file counts as success and is not read, so the user's own columns stay.
    if (fileExists(path)) return {};
    TAMREL_ASSIGN(const Bytes image, fieldFileImage(columns, kResourceAlignment));
    return writeFile(path, image);
}

}  // namespace tamrel
