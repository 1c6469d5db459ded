#include <cstdlib>

#include "base/site.h"
#include "testing/test.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);

    // No test may reach the screen, the site or the workstation of whoever runs it.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("TZ", "UTC", 1);
    const tamrel::TempDirectory home;
    tamrel::enterSite(home.path() / "site", home.path() / "workstation");
    return RUN_ALL_TESTS();
}
