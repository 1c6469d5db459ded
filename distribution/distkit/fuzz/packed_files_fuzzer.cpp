// Unpacks any series of records. Nothing outside the target directory may change.
//
// An input is records of a type's low byte, a subtype byte, a length byte and the data, so that no mutation
// is stopped by the transfer file's checksums.
#include <cassert>
#include <filesystem>

#include "distkit/packing.h"
#include "distkit_testing/jobs.h"
#include "distkit_testing/tree.h"
#include "teftfile/transfer_file.h"
#include "testing/fuzz.h"

namespace tamrel {
namespace {

constexpr std::uint16_t kTypeBase = 0xF000;
constexpr const char* kTarget = "C:\\W\\IN";

Bytes packed(std::string_view path) {
    ByteWriter records;
    const auto add = [&](std::uint16_t type, std::string_view data) {
        records.u8(static_cast<std::uint8_t>(type))
            .u8(0)
            .u8(static_cast<std::uint8_t>(data.size()))
            .text(data);
    };
    const std::string terminated = std::string(path) + '\0';
    add(kPackedAttributes, terminated);
    add(kPackedCreate, terminated);
    add(kPackedData, "contents");
    add(kPackedTime, "12345678");
    add(kPackedClose, "");
    add(kPackedAttributes, terminated);
    return records.take();
}

}  // namespace

std::vector<Bytes> fuzzSeeds() {
    return {packed("\\A.TXT"), packed("\\SUB\\DIR\\B.TXT"), packed("\\..\\X"), packed("\\UP\\X"),
            packed("C:\\W\\X")};
}

void fuzzOne(ByteView input) {
    TransferFile file;
    mustBeZero(file.create("S:\\FUZZ.TRF", "JOB"));
    for (ByteReader reader(input); !reader.atEnd();) {
        const std::uint16_t type = kTypeBase | reader.u8();
        const std::uint8_t subtype = reader.u8();
        mustBeZero(file.writeRecord(type, subtype, reader.bytes(reader.u8())));
    }
    file.rewind();

    if (!fileExists("C:\\W\\X")) put("C:\\W\\X", "outside");
    const Tree before = treeOf("C:\\", true);
    must(createDirectory(kTarget));
    const HostPath target = must(toHostPath(kTarget));
    std::filesystem::create_symlink("..", (target / "UP").native);

    DL_TFILEREQUEST request{.file = &file, .directory = kTarget};
    const DlStatus status = DL_COPYFILESFROMTFILE(&request);
    assert(status == kDlOk || status == kDlUnpackFailed);
    std::filesystem::remove_all(target.native);
    assert(treeOf("C:\\", true) == before);
}

}  // namespace tamrel
