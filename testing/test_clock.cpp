/*
 * Names a clock path in a temporary folder through TAMREL_CLOCK, which started programs inherit.
 */
#include "testing/test_clock.h"

#include <cstdlib>

namespace tamrel {

TestClock::TestClock(const DateTime& localTime) {
    setenv("TAMREL_CLOCK", (folder_.path() / "clock").c_str(), 1);
    set(localTime);
}

TestClock::~TestClock() {
    Clock::release();
    unsetenv("TAMREL_CLOCK");
}

}  // namespace tamrel
