#include "handle/handles.h"

#include <unordered_map>

namespace tamrel::dbengine {
namespace {

struct Handles {
    /// Tokens are never used twice, and start far from what stray bytes are likely to hold.
    std::uint64_t lastToken = 0x56414C4944000000;
    std::unordered_map<std::uint64_t, std::shared_ptr<Connection>> connections;
};

Handles& handles() {
    static auto& all = *new Handles;  // outlives the callers' static handles
    return all;
}

}  // namespace

void regHandle(PSP& psp, std::shared_ptr<Connection> connection, std::uint16_t flags) {
    psp = {.token = ++handles().lastToken,
           .fileHandle = connection->pager().file().descriptor(),
           .flags = flags,
           .nextRecordNumber = connection->header().nextRecord};
    handles().connections.emplace(psp.token, std::move(connection));
}

void unregHandle(PSP& psp) {
    handles().connections.erase(std::exchange(psp.token, 0));
    psp.fileHandle = -1;
    psp.currentRecord = kDbNoRecord;
}

std::shared_ptr<Connection> connectionOf(const PSP* psp) {
    if (!psp) return nullptr;
    const auto found = handles().connections.find(psp->token);
    return found == handles().connections.end() ? nullptr : found->second;
}

}  // namespace tamrel::dbengine
