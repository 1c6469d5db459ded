/*
 * Turns filters into file images and back, and wraps this in a load and a save function that
 * return 0 or -1. An image is a 198-byte header followed by raw QUERYCOND records; no count is
 * stored, so the length of the file tells how many there are. Loading decodes the whole image
 * before it touches the caller's filter.
 */
#include "filter_file.h"

#include "base/file.h"
#include "base/path.h"
#include "base/text.h"
#include "tafilter/tafilter.h"
#include "tautil/message.h"

namespace tamrel {
namespace tafilter {
namespace {

struct FileHeader {
    FixedText<128> text{
        "TADMIN Query Definition File\r\nMade by the filter editor of Tamrel Administrator.\x1A"};
    Le32 tag = 0x59525154;  // "TQRY"
    Le16 version = 0x0200;
    std::uint8_t reserved[64] = {};
};
static_assert(sizeof(FileHeader) == 198);

// A condition takes 229 bytes, so 0xFFFF bytes hold 286 of them (65494 bytes); a 287th would need
// 65723.
constexpr std::size_t kLargestFile = sizeof(FileHeader) + 0xFFFF;
static_assert(0xFFFF / sizeof(QUERYCOND) == kMaxQueryConditions);

constexpr std::string_view kReadError =
    "Error reading Filter Definition File. The Filter Definition was not loaded.";
constexpr std::string_view kWriteError =
    "Error writing Filter Definition File. The Filter Definition was not saved.";

int fail(std::string_view message) {
    TaUtil_ShowMessage("Fatal Error", message);
    return -1;
}

}  // namespace

std::optional<QueryConditions> decodeFilter(ByteView image) {
    ByteReader reader(image);
    // The default-made header supplies the tag and version to compare with. The text and the
    // reserved bytes are not compared.
    const FileHeader header = reader.read<FileHeader>(), expected;
    if (!reader.ok() || header.tag != expected.tag || header.version != expected.version ||
        image.size() > kLargestFile)
        return std::nullopt;
    QueryConditions conditions;
    while (reader.remaining() >= sizeof(QUERYCOND))
        conditions.push_back(withTerminatedTexts(reader.read<QUERYCOND>()));
    return conditions;
}

Bytes encodeFilter(std::span<const QUERYCOND> conditions) {
    ByteWriter image;
    image.write(FileHeader{});
    for (const QUERYCOND& condition : conditions) image.write(condition);
    return image.take();
}

QUERYCOND withTerminatedTexts(QUERYCOND condition) {
    for (auto* text : {&condition.field, &condition.value, &condition.category})
        std::span(*text).back() = '\0';
    return condition;
}

std::string filterNameOf(std::string_view path) {
    return toUpper(stemOf(path));
}

}  // namespace tafilter

using namespace tafilter;

int QUERYLOADFILE(const char* path, QueryConditions* conditions, char* name) {
    // A file that can't be read becomes an empty image, which decodeFilter refuses for want of a
    // header.
    const Bytes image = readFile(textOf(path), kLargestFile).valueOr({});
    std::optional<QueryConditions> loaded = decodeFilter(image);
    if (!loaded || !conditions) return fail(kReadError);
    if (image.size() == sizeof(FileHeader)) return -1;
    *conditions = *std::move(loaded);
    if (name) storeTextCut({name, kQueryNameSize}, filterNameOf(path));
    return 0;
}

int QUERYSAVEFILE(const char* path, const QueryConditions* conditions) {
    // A null pointer or too many conditions ends the expression before writeFile, so a file
    // already at the path stays as it was.
    const bool saved = conditions && conditions->size() <= kMaxQueryConditions &&
                       writeFile(textOf(path), encodeFilter(*conditions)).ok();
    return saved ? 0 : fail(kWriteError);
}

}  // namespace tamrel
