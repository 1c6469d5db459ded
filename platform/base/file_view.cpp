#include "base/file_view.h"

#include <linux/magic.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/faults.h"

namespace tamrel {
namespace {

// File systems of one machine, whose page cache the mapping shares with every read and write. A network
// file system's client may keep mapped pages that another machine has changed since.
constexpr long kXfsMagic = 0x58465342;
constexpr long kBtrfsMagic = 0x9123683E;
constexpr long kF2fsMagic = 0xF2F52010;

constexpr std::uint64_t kLeastLength = std::uint64_t{1} << 20;

bool isLocal(int descriptor) {
    struct statfs system {};
    if (fstatfs(descriptor, &system) != 0) return false;
    switch (static_cast<long>(system.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case kXfsMagic:
    case kBtrfsMagic:
    case kF2fsMagic: return true;
    default: return false;
    }
}

// Where a copy out of a mapping goes on when a page of it has gone, because something that keeps to no
// lock cut the file short under it: the copy then fails as a read past the end would, and the process
// goes on.
// Volatile, since the copy does not read it and the handler must see it set.
thread_local sigjmp_buf* volatile copyLanding = nullptr;
struct sigaction formerBusAction {};

void onBusError(int signal, siginfo_t* info, void* context) {
    if (copyLanding) siglongjmp(*copyLanding, 1);
    // A fault of somebody else's: as it was before, which on the return faults again.
    if (formerBusAction.sa_flags & SA_SIGINFO) {
        formerBusAction.sa_sigaction(signal, info, context);
    } else if (formerBusAction.sa_handler != SIG_IGN && formerBusAction.sa_handler != SIG_DFL) {
        formerBusAction.sa_handler(signal);
    } else {
        sigaction(SIGBUS, &formerBusAction, nullptr);
    }
}

void catchBusErrors() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        // Not blocked in the handler, so that leaving it by the jump leaves nothing blocked.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &formerBusAction);
    });
}

/// Copies from a mapping; false if the bytes are no longer in the file.
bool copyMapped(std::uint8_t* to, const std::uint8_t* from, std::size_t size) {
    sigjmp_buf landing;
    if (sigsetjmp(landing, 0) != 0) {
        copyLanding = nullptr;
        return false;
    }
    copyLanding = &landing;
    std::memcpy(to, from, size);
    copyLanding = nullptr;
    return true;
}

}  // namespace

FileView::~FileView() {
    unmap();
}

bool FileView::read(std::uint64_t offset, ByteSpan buffer) {
    const std::uint64_t end = offset + buffer.size();
    // The emulation of a file server may refuse reads that a mapping would let through.
    if (offset < start_ || emulatedFileServer().any() || (end > seenEnd_ && !reaches(end))) return false;
    if (copyMapped(buffer.data(), mapped_ + (offset - start_), buffer.size())) return true;
    forget();
    return false;
}

bool FileView::reaches(std::uint64_t end) {
    if (use_ == Use::kUnknown) use_ = isLocal(file_.descriptor()) ? Use::kYes : Use::kNo;
    if (use_ == Use::kNo) return false;
    struct stat status {};
    if (fstat(file_.descriptor(), &status) != 0) return false;
    seenEnd_ = std::max<std::uint64_t>(static_cast<std::uint64_t>(status.st_size), start_);
    if (seenEnd_ > mappedEnd_) {
        // A new mapping has to fault its pages in anew, so it reaches well past the end, which the checks
        // above keep anybody from reading: a file that grows a step at a time is then mapped a few times.
        const std::uint64_t length = std::max(seenEnd_ - start_, 2 * (mappedEnd_ - start_) + kLeastLength);
        unmap();
        catchBusErrors();
        void* const mapped =
            mmap(nullptr, length, PROT_READ, MAP_SHARED, file_.descriptor(), static_cast<off_t>(start_));
        if (mapped == MAP_FAILED) {
            use_ = Use::kNo;
            seenEnd_ = start_;
            return false;
        }
        mapped_ = static_cast<const std::uint8_t*>(mapped);
        mappedEnd_ = start_ + length;
    }
    return end <= seenEnd_;
}

void FileView::unmap() {
    if (mapped_) munmap(const_cast<std::uint8_t*>(mapped_), mappedEnd_ - start_);
    mapped_ = nullptr;
    mappedEnd_ = start_;
}

}  // namespace tamrel
