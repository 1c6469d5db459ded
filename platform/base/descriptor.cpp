#include "base/descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "base/clock.h"
#include "host.h"
#include "machine_locks.h"

namespace tamrel {
namespace {

/// In a program that is started without a standard stream, the first file would get that stream's number,
/// and what is printed would overwrite it. The placeholders can be neither read nor written, nor inherited.
[[gnu::constructor]] void occupyClosedStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (fcntl(stream, F_GETFD) < 0) open("/", O_PATH | O_CLOEXEC);
}

}  // namespace

void Descriptor::close() {
    if (isOpen()) base::closeHostFile(std::exchange(number_, -1));
}

MemoryFile::MemoryFile() : file_(memfd_create("output", MFD_CLOEXEC)) {}

std::string MemoryFile::contents() const {
    if (!file_.isOpen()) return {};
    const off_t size = lseek(file_.number(), 0, SEEK_END);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    const ssize_t read = pread(file_.number(), text.data(), text.size(), 0);
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return text;
}

std::optional<std::size_t> waitUntilReadable(std::span<const int> descriptors, std::int64_t milliseconds) {
    std::vector<pollfd> watched;
    for (const int descriptor : descriptors) watched.push_back({.fd = descriptor, .events = POLLIN});

    const std::int64_t start = realMicroseconds();
    base::retryIfInterrupted([&] {
        const std::int64_t left = milliseconds - (realMicroseconds() - start) / 1000;
        const int limit =
            milliseconds == kWaitForever ? -1 : static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX));
        return poll(watched.data(), watched.size(), limit);
    });
    const auto ready = std::ranges::find_if(watched, [](const pollfd& entry) { return entry.revents != 0; });
    return ready == watched.end() ? std::nullopt : std::optional<std::size_t>(ready - watched.begin());
}

}  // namespace tamrel
