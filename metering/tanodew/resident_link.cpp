/*
 * Passes the end of a program's path to the resident DOS part through a shared block, then raises
 * a flag there. A block of another version is dropped at construction, which makes tell() do
 * nothing.
 */
#include "resident_link.h"

#include <algorithm>

#include "base/text.h"
#include "vellsl/vellsl.h"

namespace tamrel::tanodew {
namespace {

constexpr std::uint16_t kBlockVersion = 0x0103;
constexpr std::size_t kMaxNameLength = 64;

}  // namespace

ResidentLink::ResidentLink(const ResidentDataBlock* block)
    : block_(block && block->version == kBlockVersion ? block : nullptr) {}

void ResidentLink::tell(std::string_view programPath, bool useUnc) const {
    if (!block_ || programPath.empty()) return;
    const std::string name = ansiToOem(useUnc ? meteredUncPath(programPath) : std::string(programPath));
    // The end is kept because the file name is there: of 79 bytes, the last 64 are stored. The
    // flag is raised only after the text has been stored.
    if (storeText(block_->name, name.substr(name.size() - std::min(name.size(), kMaxNameLength))))
        *block_->hasName = 1;
}

}  // namespace tamrel::tanodew
