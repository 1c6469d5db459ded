/*
 * Puts questions to the LAN Manager client and turns its raw answers into strings of their own.
 * Workstation facts and name lists take two calls, one to learn the total and one with a buffer
 * from the handle table, so that table must exist first. The controller query is a single call
 * into a fixed local buffer.
 */
#include "queries.h"

#include <cstring>

#include "base/text.h"
#include "lm2prov/lm2prov.h"
#include "lm2prov/memory_handles.h"
#include "os2/lan_manager.h"

namespace tamrel::lm2prov {
namespace {

using namespace netprov;
namespace lanman = os2::lanman;

// Owns one handle for the length of a query and frees it on every way out. Copying is forbidden
// because two owners would free the same handle. Test it before use: after a failed allocation
// data() is null and size() is 0.
class ResultBuffer {
public:
    explicit ResultBuffer(std::size_t size) : handle_(MemHandleAlloc(size)) {}
    ResultBuffer(const ResultBuffer&) = delete;
    ResultBuffer& operator=(const ResultBuffer&) = delete;
    ~ResultBuffer() { MemHandleFree(&handle_); }

    explicit operator bool() const { return handle_ != 0; }
    char* data() const { return static_cast<char*>(MemHandleLock(handle_)); }
    std::uint16_t size() const { return MemHandleSize(handle_); }

private:
    MemHandle handle_;
};

// The first call has no buffer, so a code for too little room is expected and counts as success. A
// total of 0 means there is nothing to fetch.
bool promisesData(os2::Code firstAnswer, std::uint16_t total) {
    return total != 0 && (firstAnswer == os2::kNoError || firstAnswer == lanman::kMoreData ||
                          firstAnswer == lanman::kBufferTooSmall);
}

}  // namespace

// The total is in bytes here and sizes the buffer directly, whereas askNames gets a number of
// entries.
std::optional<WorkstationFacts> askWorkstation(const std::string& server) {
    std::uint16_t total = 0;
    const auto ask = [&](void* buffer, std::uint16_t size) {
        return LM2_NETWKSTAGETINFO(server.c_str(), lanman::kWorkstationLevel, buffer, size, &total);
    };
    if (const os2::Code code = ask(nullptr, 0); !promisesData(code, total)) return std::nullopt;

    const ResultBuffer buffer(total);
    if (!buffer || ask(buffer.data(), buffer.size()) != os2::kNoError) return std::nullopt;
    lanman::WorkstationInfo info;
    // Copied into a local structure because the buffer is only raw bytes. The facts are built as
    // strings before the buffer is released on return.
    std::memcpy(&info, buffer.data(), sizeof info);
    return WorkstationFacts{info.computerName, info.userName, info.lanGroup, info.logonDomain,
                            info.otherDomains};
}

os2::Reply<std::string> askController(const std::string& domain) {
    // Zeroed so that the name reads as empty text if the call fails without writing to it.
    char name[kLm2ServerBufferSize] = {};
    const os2::Code code = LM2_NETGETDCNAME(nullptr, domain.c_str(), name, sizeof name);
    return {code, name};
}

os2::Reply<std::vector<std::string>> askNames(std::size_t entrySize, const ListCall& call) {
    std::uint16_t read = 0;
    std::uint16_t total = 0;
    if (const os2::Code code = call(nullptr, 0, &read, &total); !promisesData(code, total)) return {kFailed};

    // Three entries of 16 bytes, say, ask for 48. A product beyond the block limit makes the
    // allocation fail, which the next line reports as kNoMemory.
    const ResultBuffer buffer(total * entrySize);
    if (!buffer) return {kNoMemory};
    if (call(buffer.data(), buffer.size(), &read, &total) != os2::kNoError) return {kFailed};

    std::vector<std::string> names;
    // Counts what the second call read, not the total, so entries that were not delivered are left
    // out. Each entry is a fixed-width field of entrySize bytes.
    for (std::size_t i = 0; i < read; ++i) {
        names.emplace_back(fieldText({buffer.data() + i * entrySize, entrySize}));
    }
    return {kOk, std::move(names)};
}

}  // namespace tamrel::lm2prov
