#include <cstdlib>

#include "base/site.h"
#include "testing/test.h"
#include "testing/test_site.h"

namespace {

/// Each test starts as the first one does: a test's doubles do not stay for the tests after it.
class FreshStart final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { tamrel::stopUsingFixtureModules(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);

    // No test may reach the screen, the site or the workstation of whoever runs it.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("TZ", "UTC", 1);
    const tamrel::TempDirectory home;
    tamrel::enterSite(home.path() / "site", home.path() / "workstation");
    return RUN_ALL_TESTS();
}
