#pragma once

#include <cstdint>

#include "base/clock.h"
#include "testing/test_site.h"

namespace tamrel {

/// Stops the clock while it lives, for this process and for those started from now on.
class TestClock {
public:
    explicit TestClock(const DateTime& localTime = {1996, 7, 4, 12, 0, 0});
    ~TestClock();

    void set(const DateTime& localTime) const { Clock::set(fromLocalTime(localTime)); }
    void advanceSeconds(std::int64_t seconds) const { Clock::advance(seconds * 1000); }
    void advanceMinutes(std::int64_t minutes) const { advanceSeconds(minutes * kSecondsPerMinute); }

private:
    TempDirectory folder_;
};

}  // namespace tamrel
