/*
 * Turns the special characters of a text into picture objects. readSpecialCharacter reads the mark
 * from the file: field marks fill or clear described_, while a picture mark fetches a picture by
 * storage number or file position and hands it to enter. There it is joined with the waiting
 * description and appended to the document. described_ carries over from call to call, so the
 * marks must arrive in the order of the text.
 */
#include "winword/pictures.h"

#include <string>
#include <utility>

#include "document/object_description.h"
#include "document/word_marks.h"

namespace tamrel::veldoc {
namespace {

constexpr std::uint32_t kPicturePositionMask = 0x00FFFFFF;
/// From here on, the position at a 6.0 field's separator is the number of a storage.
constexpr std::uint32_t kFirstStorageNumber = 0x10000000;
/// An OLE 1 description lies behind Word's own header and the OLE version and format.
constexpr std::uint64_t kDescriptionOffset = 16;

struct PictureHeader {
    Le32 size;  ///< With this header.
    Le16 headerSize;
    Le16 mappingMode;
    LeInt16 extentX, extentY;
    std::uint8_t unused1[4];
    Le16 bitmapWidth, bitmapHeight;
    std::uint8_t unused2[2];
    std::uint8_t planes, bitsPerPixel;
    std::uint8_t unused3[4];
    Le16 goalWidth, goalHeight;  ///< Twips.
    std::uint8_t unused4[4];
};
// The header is read as one block of file bytes, so padding between the fields would shift those
// behind it.
static_assert(sizeof(PictureHeader) == 36);

// Mapping modes that stand for something other than a metafile.
constexpr std::uint16_t kLinkedImage = 98;
constexpr std::uint16_t kBitmapImage = 99;

}  // namespace

TextObject* PictureReader::readSpecialCharacter(std::uint32_t filePosition,
                                                const CharacterProperties& character) {
    const char mark = static_cast<char>(byteAt(source_.readUpTo(filePosition, 1).valueOr({}), 0));
    const std::uint32_t position = character.picturePosition;

    // A description whose picture never came ends with its field; otherwise the next picture would
    // take it.
    if (mark == kFieldEnd) described_ = {};
    // Comes before the test of the position, since a begin mark is of use without one.
    if (mark == kFieldBegin && word6_) readFieldDescription(source_, filePosition + 1ULL, described_);
    if (position == 0) return nullptr;

    if (character.oleObject) {
        // Here the position is the number of a storage, so it must not pass through the mask that
        // file positions get.
        if (word6_ && mark == kPictureMark) return enter(storedPicture(position));
        if (word6_ && (mark != kFieldSeparator || position >= kFirstStorageNumber)) return nullptr;
        TextObject object;
        if (word6_) object.storageName = kWordStream;
        readOle1Description(source_, position + kDescriptionOffset, services_, object);
        // The description is built aside, so that one without a kind leaves in place what the
        // field's begin mark supplied.
        if (object.kind != 0) described_ = std::move(object);
        return nullptr;
    }
    return mark == kPictureMark ? enter(pictureAt(position & kPicturePositionMask)) : nullptr;
}

TextObject* PictureReader::enter(const TextObject& picture) {
    // Taken before the test below: a picture that could not be read uses up its description as
    // well, and the next picture does not inherit it.
    TextObject object = std::exchange(described_, {});
    if (!picture.bitmap && !picture.metafile) return nullptr;
    object.bitmap = picture.bitmap;
    object.metafile = picture.metafile;
    object.width = picture.width;
    object.height = picture.height;
    object.extent = picture.extent;
    object.mappingMode = picture.mappingMode;
    if (picture.kind & kObjectInStorage) {
        object.storageName = picture.storageName;
        // A kind from the description wins; a picture that had none counts as embedded. The
        // storage flag is added in both cases.
        object.kind = (object.kind == 0 ? kObjectEmbedded : object.kind) | kObjectInStorage;
    }
    return &document_.objects.emplace_back(std::move(object));
}

const TextObject& PictureReader::storedPicture(std::uint32_t storageNumber) {
    // The entry exists before the picture is loaded, so a failed one is not tried again.
    // References to elements of an unordered_map survive later insertions, which lets the caller
    // keep the result for a while.
    const auto [entry, isNew] = picturesByStorage_.try_emplace(storageNumber);
    TextObject& picture = entry->second;
    if (isNew) {
        picture.kind = kObjectInStorage;
        picture.storageName = "ObjectPool\\_" + std::to_string(storageNumber) + '\\';
        services_.loadStoredPicture(picture);
    }
    return picture;
}

const TextObject& PictureReader::pictureAt(std::uint32_t position) {
    const auto [entry, isNew] = picturesByPosition_.try_emplace(position);
    if (isNew) readPicture(position, entry->second);
    return entry->second;
}

void PictureReader::readPicture(std::uint32_t position, TextObject& picture) {
    const Bytes image = source_.readExactly(position, sizeof(PictureHeader)).valueOr({});
    const auto header = ByteReader(image).read<PictureHeader>();
    // The size includes the header and must exceed it, or the subtraction below would wrap: size
    // 1036 with a header of 36 leaves 1000 bytes of data. Comparing with budget_ first keeps it
    // from wrapping in turn, and a picture refused here costs nothing of it.
    if (header.size <= header.headerSize || header.size > budget_ || header.mappingMode == kLinkedImage ||
        !source_.holds(position, header.size))
        return;
    budget_ -= header.size;
    const Bytes data =
        source_.readExactly(position + header.headerSize, header.size - header.headerSize).valueOr({});

    if (header.mappingMode == kBitmapImage) {
        picture.width = header.bitmapWidth;
        picture.height = header.bitmapHeight;
        picture.bitmap =
            Bitmap::fromDeviceBits({picture.width, picture.height}, header.planes, header.bitsPerPixel, data);
        // A bitmap's extent is its own size in pixels. A metafile has two sizes instead, the goal
        // in twips for display and the extent for its mapping.
        picture.extent = {picture.width, picture.height};
    } else {
        picture.metafile = Metafile::fromBytes(data);
        picture.mappingMode = header.mappingMode;
        picture.width = twipsToPixels(header.goalWidth);
        picture.height = twipsToPixels(header.goalHeight);
        picture.extent = {twipsToPixels(header.extentX), twipsToPixels(header.extentY)};
    }
}

}  // namespace tamrel::veldoc
