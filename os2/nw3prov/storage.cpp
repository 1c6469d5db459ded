// Volumes, paths and transactions.

#include "connection.h"
#include "nw3prov/nw3prov.h"

namespace tamrel::netprov {
namespace {

using namespace nw3prov;

constexpr std::uint16_t kAssumedVolumeCount = 32;  // of a server that does not tell
constexpr std::uint8_t kNeverImplicit = 255;

VolumeRecord recordOf(const NetworkVolume& volume, std::uint32_t network) {
    return {.totalBlocks = volume.totalBlocks,
            .sectorsPerBlock = volume.sectorsPerBlock,
            .availableBlocks = volume.availableBlocks,
            .totalEntries = volume.totalEntries,
            .availableEntries = volume.availableEntries,
            .removable = volume.removable,
            .network = network};
}

Status copyPathOut(const os2::Reply<std::string>& path, char* buffer, std::size_t size) {
    if (!path) return path.code;
    return path->size() < size ? copyOut(*path, buffer, size) : kFailed;
}

}  // namespace

Status NW3_VOLENUM(std::uint32_t network, const char* server, Value data, Callback<VolumeRecord> callback) {
    const auto connection = Connection::to(server);
    const auto info = connection.ask(netware::serverInfo);
    const std::uint16_t count = info ? info->volumeCount : kAssumedVolumeCount;

    os2::Code lastCode = os2::kNoError;
    for (std::uint16_t number = 0; number < count; ++number) {
        const auto volume = connection.ask(netware::volumeInfo, static_cast<std::uint8_t>(number));
        lastCode = volume.code;
        if (!volume || volume->name.empty()) continue;
        VolumeRecord record = recordOf(*volume, network);
        record.data = data;
        record.server = server;
        record.name = volume->name.c_str();
        if (!report(callback, record)) break;
    }
    return okOr(kFailed, lastCode);
}

Status NW3_VOLGETINFO(std::uint32_t network, const char* server, const char* name, VolumeRecord* record) {
    if (record == nullptr || record->size != kVolumeRecordSize) return kBadRecordSize;
    const auto connection = Connection::to(server);
    const auto number = connection.ask(netware::volumeNumber, textOf(name));
    if (!number) return kFailed;
    const auto volume = connection.ask(netware::volumeInfo, static_cast<std::uint8_t>(*number));
    if (!volume || volume->name.empty()) return kFailed;
    *record = recordOf(*volume, network);
    return kOk;
}

Status NW3_GETDIRPATHHANDLE(std::uint8_t directoryHandle, char* path) {
    return copyPathOut(Connection::byDefault().ask(netware::directoryHandlePath, directoryHandle), path,
                       kNw3PathBufferSize);
}

Status NW3_GETUNCFROMLETTER(std::uint16_t drive, char* buffer, std::uint16_t size) {
    return copyPathOut(netware::driveRoot(drive), buffer, size);
}

std::uint8_t NW3_GETEXTATTRIBUTES(const char* path) {
    return *netware::extendedAttributes(textOf(path));
}

Status NW3_SETTTSIMPLICITOFF() {
    // Slots without an attachment refuse, which does no harm.
    for (netware::ConnectionId id = 1; id <= netware::kMaxAttachments; ++id)
        netware::setImplicitTransactionThresholds(id, kNeverImplicit, kNeverImplicit);
    return kOk;
}

std::uint16_t NW3_CHECKTTSAVAIL() {
    const os2::Code state = Connection::byDefault().ask(netware::transactionTrackingState);
    return state == netware::kTransactionsAvailable || state == netware::kTransactionsDisabled;
}

Status NW3_STARTTRANSACTION() {
    return okOr(kFailed, Connection::byDefault().ask(netware::beginTransaction));
}

Status NW3_ENDTRANSACTION() {
    return okOr(kFailed, Connection::byDefault().ask(netware::endTransaction));
}

}  // namespace tamrel::netprov
