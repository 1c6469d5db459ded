/*
 * Builds a database with the current engine and then rewrites its head into the older layout. The
 * field functions pack a value into bytes together with its engine type, and `add` turns a list of
 * them into one record. Until the OldFile object is destroyed, the file on disk is in the current
 * layout, so a test must let the object go before it converts the file.
 */
#include "taconv_testing/old_file.h"

#include <vector>

#include "base/file.h"
#include "testing/test_site.h"

namespace tamrel::release150 {
namespace {

constexpr std::uint16_t kVersion = 0x0150;
constexpr std::uint16_t kLongestRecord = 31744;

// The old file has a longer banner, a shorter prefix and another format digit.
constexpr std::size_t kOldBannerSize = 250;
constexpr std::size_t kOldPrefixSize = 1024;
constexpr std::size_t kOldFormatOffset = 312;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kPrefixSize = 4096;

void check(bool worked) {
    if (!worked) must(Status(Error::kGeneralFailure, "The old database could not be written."));
}

}  // namespace

// The terminator is part of the value, so "Writer" takes seven bytes and an empty text one.
Field S(std::string_view text) {
    return {kDbFieldString, ByteWriter().terminatedText(text).take()};
}
Field L(std::uint32_t number) {
    return {kDbFieldLong, toBytes(bytesOf(number))};
}
Field I(std::uint16_t number) {
    return {kDbFieldInt, toBytes(bytesOf(number))};
}
Field H(std::uint16_t number) {
    return {kDbFieldShort, toBytes(bytesOf(number))};
}
Field B(Bytes bytes, std::size_t size) {
    return {kDbFieldBinary, ByteWriter().bytes(bytes).padTo(size).take()};
}
Field uniqueKey(std::uint8_t index, std::string_view text) {
    return {kDbFieldString, S(text).value, index, kDbUnique};
}
Field key(std::uint8_t index, std::string_view text) {
    return {kDbFieldString, S(text).value, index, kDbDuplicates};
}

OldFile::OldFile(std::string path, std::string banner, std::uint32_t tag)
    : path_(std::move(path)), banner_(std::move(banner)), tag_(tag) {
    check(database_.create(session_, path_, kDbExclusive, {tag_, kVersion, kLongestRecord}, banner_));
    check(CSETREC(database_, kIdCounter) == kDbOk);
}

void OldFile::add(std::initializer_list<Field> record) {
    // The elements of an initializer list are const, while the engine's description wants writable
    // pointers. The copy must also outlive the call below, as the description points into it.
    std::vector<Field> fields(record);
    std::vector<DATALIST> description;
    for (Field& field : fields)
        description.push_back({field.type, field.index ? kDbKeyText : kDbKeyNone, field.unique,
                               static_cast<std::uint16_t>(field.value.size()), field.index,
                               field.value.data()});
    // An empty entry ends the description.
    description.emplace_back();
    check(database_.add(description.data()));
}

OldFile::~OldFile() {
    // Closing first brings everything to disk before the file is read back.
    check(database_.close());
    const Bytes current = must(readFile(path_));
    ByteWriter old;
    // Banner, tag and version fill 250 + 4 + 2 = 256 bytes and stand in for the current
    // DBCUSTOMINFO. The rest of the 512-byte header follows unchanged.
    old.text(banner_).padTo(kOldBannerSize).u32(tag_).u16(kVersion);
    old.bytes(ByteView(current).first(kHeaderSize).subspan(sizeof(DBCUSTOMINFO)));
    // What lies behind the prefix moves from offset 4096 to 1024, so the old file is 3072 bytes
    // shorter than the current one.
    old.writeAt(kOldFormatOffset, '1').padTo(kOldPrefixSize).bytes(ByteView(current).subspan(kPrefixSize));
    must(writeFile(path_, old.view()));
}

}  // namespace tamrel::release150
