/*
 * Updates the same product twice under a controlled clock and checks that a single entry remains,
 * dated by the first call. Calls that must fail, without a database and with an unknown product,
 * come first.
 */
#include "tefmod/module_database.h"

#include "base/site.h"
#include "tefsite/site_list.h"
#include "testing/test.h"
#include "testing/test_clock.h"

namespace tamrel {
namespace {

using ModuleDatabase = SiteTest;

TEST_F(ModuleDatabase, KeepsOneEntryForAProductWithItsFirstDate) {
    const TestClock clock({1996, 7, 4, 12, 0, 0});
    EXPECT_FALSE(TEFMOD_UPDATEMODULEDATABASE(kInventoryProduct)) << "there is no site database yet";
    TCSITELIST sites;
    ASSERT_EQ(sites.CREATE(Site::dataDirectory()), kSiteOk);
    EXPECT_FALSE(TEFMOD_UPDATEMODULEDATABASE(1));
    EXPECT_TRUE(TEFMOD_UPDATEMODULEDATABASE(kInventoryProduct));
    // Moves the clock on, so that a rewritten installation date would show below.
    clock.set({1997, 1, 1, 0, 0, 0});
    EXPECT_TRUE(TEFMOD_UPDATEMODULEDATABASE(kInventoryProduct));

    MODULE_STRUCT entry;
    ASSERT_TRUE(sites.FINDFIRSTSITEMODULE("ABC", &entry));
    EXPECT_EQ(entry.ModuleInfo_ModuleID, 200);
    EXPECT_EQ(entry.ModuleInfo_InstallDate, (CalendarDate{7, 4, 96}));
    // A second entry here would mean that the update had added instead of replaced.
    EXPECT_FALSE(sites.FINDNEXTSITEMODULE("ABC", &entry));
}

}  // namespace
}  // namespace tamrel
