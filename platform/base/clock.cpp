#include "base/clock.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>

#include "host.h"

namespace tamrel {
namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr std::int64_t kFirstPause = 50;
constexpr std::int64_t kLongestPause = 3000;

/// The milliseconds since 1970 that a stopped clock shows.
using Reading = std::atomic<std::int64_t>;

/// The reading in the file that TAMREL_CLOCK names, which every process of a test maps.
Reading* mapSharedReading(int creation) {
    const char* const path = std::getenv("TAMREL_CLOCK");
    if (!path) return nullptr;
    const Descriptor file(open(path, O_RDWR | O_CLOEXEC | creation, 0600));
    if (!file.isOpen() || ftruncate(file.number(), sizeof(Reading)) != 0) return nullptr;
    void* const memory = mmap(nullptr, sizeof(Reading), PROT_READ | PROT_WRITE, MAP_SHARED, file.number(), 0);
    return memory == MAP_FAILED ? nullptr : static_cast<Reading*>(memory);
}

Reading privateReading;
Reading* stopped = mapSharedReading(0);

std::int64_t hostMicroseconds(clockid_t clock) {
    timespec now;
    clock_gettime(clock, &now);
    return now.tv_sec * kMicrosecondsPerSecond + now.tv_nsec / 1000;
}

}  // namespace

UnixTime Clock::now() {
    return stopped ? *stopped / 1000 : hostMicroseconds(CLOCK_REALTIME) / kMicrosecondsPerSecond;
}

std::int64_t Clock::ticks() {
    return stopped ? stopped->load() : realMicroseconds() / 1000;
}

void Clock::sleep(std::int64_t milliseconds) {
    if (stopped)
        advance(milliseconds);
    else
        sleepRealMicroseconds(milliseconds * 1000);
}

bool Clock::isStopped() {
    return stopped != nullptr;
}

void Clock::set(UnixTime time) {
    if (!stopped) stopped = mapSharedReading(O_CREAT);
    if (!stopped) stopped = &privateReading;
    *stopped = time * 1000;
}

void Clock::advance(std::int64_t milliseconds) {
    assert(stopped);
    *stopped += milliseconds;
}

void Clock::release() {
    Reading* const reading = std::exchange(stopped, nullptr);
    if (reading && reading != &privateReading) munmap(reading, sizeof *reading);
}

Backoff::Backoff(std::int64_t limitMilliseconds)
    : deadline_(realMicroseconds() + limitMilliseconds * 1000), pause_(kFirstPause) {}

bool Backoff::wait() {
    const std::int64_t left = deadline_ - realMicroseconds();
    if (left <= 0) return false;
    sleepRealMicroseconds(std::min(pause_, left));
    pause_ = std::min(pause_ * 2, kLongestPause);
    return true;
}

std::int64_t realMicroseconds() {
    return hostMicroseconds(CLOCK_MONOTONIC);
}

void sleepRealMicroseconds(std::int64_t microseconds) {
    timespec left{microseconds / kMicrosecondsPerSecond, microseconds % kMicrosecondsPerSecond * 1000};
    base::retryIfInterrupted([&] { return nanosleep(&left, &left); });
}

}  // namespace tamrel
