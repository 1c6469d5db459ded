#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

#include "store.h"
#include "testing/test_site.h"

namespace tamrel::bench {
namespace {

// Where the lock area and the header lie in every database file.
constexpr off_t kReadByteOfSlot0 = 1689;
constexpr off_t kWriteByte = 2865;
constexpr off_t kWriteByteAndQueueLength = 1 + 1176;
constexpr off_t kMarkerOffset = 4082;
constexpr std::size_t kHeaderSize = 512;

void lockCall(int descriptor, int command, short type, off_t offset, off_t length = 1) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = length;
    require(fcntl(descriptor, command, &lock) == 0, "a lock call");
}

}  // namespace

double timeLockFloor(const std::string& path, int count) {
    const int descriptor = open(must(toHostPath(path)).c_str(), O_RDONLY | O_CLOEXEC);
    require(descriptor >= 0, "open");
    std::uint8_t header[kHeaderSize];
    std::uint16_t marker = 0;
    const double seconds = timeOf([&] {
        for (int i = 0; i < count; ++i) {
            // By trying, as the engine does: a file server's lock test may say that a held byte is free. A
            // reader looks for writers at the write byte and in the queue behind it.
            lockCall(descriptor, F_OFD_SETLK, F_RDLCK, kWriteByte, kWriteByteAndQueueLength);
            lockCall(descriptor, F_OFD_SETLK, F_UNLCK, kWriteByte, kWriteByteAndQueueLength);
            lockCall(descriptor, F_OFD_SETLK, F_RDLCK, kReadByteOfSlot0);
            require(pread(descriptor, header, sizeof header, 0) == sizeof header, "the header");
            require(pread(descriptor, &marker, sizeof marker, kMarkerOffset) == sizeof marker, "the marker");
            lockCall(descriptor, F_OFD_SETLK, F_UNLCK, kReadByteOfSlot0);
        }
    });
    close(descriptor);
    return seconds;
}

}  // namespace tamrel::bench
