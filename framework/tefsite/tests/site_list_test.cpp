/*
 * Checks the site database through its list class, without a dialog: opening, the tree of sites,
 * and the records for connections, servers, modules and schedules. The fixture supplies an open
 * list with the central site ABC, and tests add sites to it. Some open a second list, on the same
 * database or on a copy, to see what is really stored.
 */
#include <cstdlib>

#include "base/faults.h"
#include "base/file_system.h"
#include "base/format.h"
#include "site_fixture.h"
#include "tefdb/tefdb.h"
#include "testing/child_process.h"

namespace tamrel {
namespace {

TEST_F(SiteListTest, OpensAndClosesByCount) {
    TCSITELIST other;
    EXPECT_EQ(other.CLOSE(), -1);
    EXPECT_EQ(other.OPEN("C:\\NOWHERE"), 0xF002);
    // The directory exists but holds no database, which gives another code than the missing
    // directory above. A list that is not open answers with the same 0xF004.
    EXPECT_EQ(other.OPEN("C:\\TEMP"), 0xF004);
    EXPECT_EQ(other.GETSITERECORD("ABC", nullptr), 0xF004);
    EXPECT_EQ(other.CREATE(Site::dataDirectory()), 0xF005);

    ASSERT_EQ(other.OPEN(Site::dataDirectory()), 0);
    EXPECT_EQ(other.currentSiteId(), "ABC");
    // OPEN without a path counts the open database once more. The count runs 1, 2, 1, 0, so the
    // record can still be read after the first CLOSE, and a third CLOSE gives -1.
    EXPECT_EQ(other.OPEN(), 0);
    EXPECT_EQ(other.CLOSE(), 0);
    EXPECT_EQ(other.GETSITERECORD("ABC", nullptr), 0);
    EXPECT_EQ(other.CLOSE(), 0);
    EXPECT_EQ(other.CLOSE(), -1);
}

TEST_F(SiteListTest, ANewSiteHasItsDefaultsAndARecordKnowsItsListWhileThatLives) {
    TCSITE fresh;
    EXPECT_EQ(fresh.SETACCESSSETTINGS(7), 6u);
    EXPECT_EQ(fresh.GET().Site_Duration.minutes, 30);
    EXPECT_EQ(fresh.GET().Site_StartDate, (CalendarDate{7, 4, 96}));
    fresh.SETSITEID("XYZW");
    fresh.SETPARENTSITEID("ABCD");
    // IDs are cut to three characters, so XYZW below ABCD gives the key ABCXYZ.
    EXPECT_EQ(fresh.GET().Site_Parent_Key.view(), "ABCXYZ");
    // The variable is looked at when a site is constructed, and belongs to the whole process. It
    // is removed again so that later sites start with 30 minutes.
    setenv("REPMGR", "qwirblox_Demo_pakk", 1);
    EXPECT_EQ(TCSITE().GET().Site_Duration.minutes, 1);
    unsetenv("REPMGR");

    TCSITELIST* const other = TEFSITE_TCSITELIST_NEW();
    ASSERT_EQ(other->OPEN(Site::dataDirectory()), 0);
    const std::unique_ptr<TCSITE> central = other->GETSITEOBJECT("ABC");
    EXPECT_EQ(central->GETCONTAINERLINK(), other);
    TEFSITE_TCSITELIST_DELETE(other);
    // A site object may outlive its list. Its link must then be null and not point at the deleted
    // list.
    EXPECT_EQ(central->GETCONTAINERLINK(), nullptr);
}

TEST_F(SiteListTest, FindsTheWayAlongABranch) {
    // A site saved without a parent goes below the central site, as its key shows further down.
    add("AAA", "");
    add("BBB", "AAA");
    add("CCC", "ABC");
    // XXX and YYY name each other as parent. Saving accepts that, so the searches have to cope
    // with it and end.
    add("XXX", "YYY");
    add("YYY", "XXX");
    EXPECT_EQ(stored("AAA").Site_Parent_Key.view(), "ABCAAA");

    std::string next;
    SiteDirection direction = kSiteDown;
    // The answer is just the next step, not the whole way: from BBB up to ABC it is AAA, and so it
    // is on the way down.
    EXPECT_EQ(list.FINDPATHTOSITE("BBB", "ABC", &next, &direction), 0);
    EXPECT_EQ(std::pair(next, direction), std::pair(std::string("AAA"), kSiteUp));
    EXPECT_EQ(list.FINDPATHTOSITE("ABC", "BBB", &next, &direction), 0);
    EXPECT_EQ(std::pair(next, direction), std::pair(std::string("AAA"), kSiteDown));
    // BBB and CCC meet at ABC, but neither lies above the other, so there is no path along one
    // branch.
    EXPECT_EQ(list.FINDPATHTOSITE("BBB", "CCC", nullptr, nullptr), 0xF00C);
    EXPECT_EQ(list.FINDPATHTOSITE("XXX", "ABC", nullptr, nullptr), 0xF00C) << "a stored cycle";
    EXPECT_EQ(list.ENUMCHILDREN(
                  "XXX", [](SITE_STRUCT&) { return true; }, true),
              0xF00B);
    EXPECT_EQ(list.FINDFIRSTCHILD("BBB", nullptr), -1);
    EXPECT_EQ(list.FINDFIRSTCHILD("ABC", &next), 0);
    EXPECT_EQ(next, "AAA");
}

TEST_F(SiteListTest, ADescendantThatBecomesCentralLeavesNoCycle) {
    add("AAA", "ABC");
    add("BBB", "AAA");
    ASSERT_EQ(list.SETSITEMGR("BBB"), 0);
    // BBB loses its parent and ABC goes below BBB, while AAA stays below ABC. Had BBB kept AAA as
    // its parent, the three would form a ring.
    EXPECT_EQ(parentKeys(list), (Texts{"ABCAAA", "BBBABC", "   BBB"}));
    EXPECT_TRUE(stored("BBB").isCentral());
    EXPECT_FALSE(stored("ABC").isCentral());
    std::string central;
    EXPECT_EQ(list.GETSITEMGR(central), 0);
    EXPECT_EQ(central, "BBB");
}

TEST_F(SiteListTest, AWalkSkipsNoChildThatItsCallbackMoves) {
    for (const char* id : {"AAA", "BBB", "CCC"}) add(id, "ABC");
    Texts seen;
    const auto move = [&](SITE_STRUCT& child) {
        seen.push_back(child.Site_ID.str());
        // The parent is part of the key, so each save takes the child out of the set being walked.
        // The walk must still reach BBB and CCC.
        child.setParentId("ZZZ");
        return list.SAVESITERECORD(child) == kSiteOk;
    };
    EXPECT_EQ(list.ENUMCHILDREN("ABC", move, false), 0);
    EXPECT_EQ(seen, (Texts{"AAA", "BBB", "CCC"}));
}

TEST_F(SiteListTest, ASiteDeletedFromACopyIsNotTakenForItsNeighbour) {
    add("AAA", "ABC");
    ASSERT_EQ(list.ADDSITESCHRECORD("AAA", 200, 0), 0);
    ASSERT_EQ(list.ADDSITESCHRECORD("AAA", 200, 1), 0);
    const std::string source = list.databasePath();
    // The request holds a bare pointer to the path, so the string source has to live until the
    // copy is made.
    TDBCOPYREQUEST request{.sourcePath = source.c_str(), .targetPath = "C:\\TEMP\\TADMIN.SIT", .siteId = {}};
    ASSERT_EQ(TDBCOPYDATABASE(&request), 0);

    TCSITELIST copy;
    ASSERT_EQ(copy.OPEN("C:\\TEMP"), 0);
    EXPECT_EQ(copy.currentSiteId(), "ABC");
    // The record comes from the original list, which keeps AAA throughout. That is why it can be
    // fetched again after the copy has lost it.
    ASSERT_EQ(copy.DELETERECORD(stored("AAA")), 0);
    // Next to the deleted AAA stands ABC. A search that settles for the nearest key would return
    // that site instead of an error.
    EXPECT_EQ(copy.GETSITERECORD("AAA", nullptr), 0xF00E);
    EXPECT_EQ(copy.DELETERECORD(stored("AAA")), 0xF006);
    EXPECT_TRUE(schedules(copy, "AAA").empty());
    ASSERT_EQ(copy.SAVESITERECORD(stored("AAA")), 0);
    EXPECT_EQ(parentKeys(copy), (Texts{"ABCAAA", "   ABC"}));
}

TEST_F(SiteListTest, AnotherProcessSeesTheConnectionAndSharesTheCounter) {
    FTL_SITE_CONFIG config;
    config.SiteCfg_ExtraData.assign(300, 1);
    ASSERT_EQ(list.SAVESITECONNECTCONFIG("ABC", "DIRECT", config), 0);
    // The second save is shorter than the first, so none of the 200 bytes left over may come back.
    // The zero inside shows that the data does not end at a zero byte.
    config.SiteCfg_ExtraData.assign(100, 7);
    config.SiteCfg_ExtraData[3] = 0;
    ASSERT_EQ(list.SAVESITECONNECTCONFIG("ABC", "DIRECT", config), 0);
    FTL_SITE_CONFIG huge;
    // One byte more than 16 KB, which is refused.
    huge.SiteCfg_ExtraData.resize(16385);
    EXPECT_EQ(list.SAVESITECONNECTCONFIG("ABC", "DIRECT", huge), 0xF006);
    EXPECT_EQ(list.GETSITECONNECTCONFIG("ABC", "MODEM", huge), kTdbNotFound);
    EXPECT_EQ(list.SITECOUNTER("ABC"), 1u);
    list.CLOSE();

    EXPECT_EQ(runInChild([&] {
                  // The child gives 2 only if it reads the same connection and its counter goes on
                  // from the 1 drawn above. A difference in the connection gives 0.
                  TCSITELIST other;
                  FTL_SITE_CONFIG read;
                  other.OPEN(Site::dataDirectory());
                  other.GETSITECONNECTCONFIG("ABC", "DIRECT", read);
                  return read == config ? static_cast<int>(other.SITECOUNTER("ABC")) : 0;
              }),
              2);
}

TEST_F(SiteListTest, KeepsEachSitesServersWithComplementedPasswords) {
    ASSERT_EQ(list.SAVESITESRV("ABC", "ONE", "first", "a much longer one"), 0);
    ASSERT_EQ(list.SAVESITESRV("AAA", "TWO", "", ""), 0);
    ASSERT_EQ(list.SAVESITESRV("ABC", "ONE", "admin", "ab"), 0);
    // Each byte is stored as its complement, 0x61 as 0x9E for example. 0xFF would become 0, which
    // ends a string, so such a password is refused.
    EXPECT_EQ(list.SAVESITESRV("ABC", "ONE", "admin", "a\xFFz"), 0xF006);
    // TWO belongs to AAA. Deleting it for ABC reports success and leaves the entry of AAA alone,
    // as the walk over the sites shows below.
    EXPECT_EQ(list.DELETESITESRV("ABC", "TWO"), 0);

    SiteServer entry;
    ASSERT_TRUE(list.FINDFIRSTSITESRV("ABC", &entry));
    EXPECT_EQ(entry.SiteServer_Password.view(), "\x9E\x9D");
    EXPECT_FALSE(list.FINDNEXTSITESRV("ABC", &entry));

    SiteServerLogin login;
    ASSERT_TRUE(list.FINDFIRSTSITESRV(&login));
    EXPECT_EQ(login, (SiteServerLogin{"AAA", "TWO", "", ""}));
    ASSERT_TRUE(list.FINDNEXTSITESRV(&login));
    EXPECT_EQ(login, (SiteServerLogin{"ABC", "ONE", "admin", "ab"}));
    EXPECT_FALSE(list.FINDNEXTSITESRV(&login));
}

TEST_F(SiteListTest, AnUpdatedModuleKeepsItsKey) {
    MODULE_STRUCT module, first, second;
    module.ModuleInfo_Site.assignCut("ABC");
    module.ModuleInfo_ModuleID = 200;
    ASSERT_EQ(list.SAVESITEMODULE("ABC", module), 0);
    ASSERT_TRUE(list.FINDFIRSTSITEMODULE("ABC", &first));
    module.ModuleInfo_Version = 2;
    // Site and module ID match the stored record, so this replaces it. There is no second module
    // to find, and the key made at the first save stays.
    ASSERT_EQ(list.SAVESITEMODULE("ABC", module), 0);
    ASSERT_TRUE(list.FINDFIRSTSITEMODULE("ABC", &second));
    EXPECT_FALSE(list.FINDNEXTSITEMODULE("ABC", nullptr));
    EXPECT_TRUE(first.ModuleInfo_UID.view().starts_with("ABC:"));
    EXPECT_EQ(second.ModuleInfo_UID.view(), first.ModuleInfo_UID.view());
    EXPECT_EQ(second.ModuleInfo_Version, 2u);
    EXPECT_EQ(list.DELETESITEMODULE("ABC", 200, 0), 0);
    EXPECT_FALSE(list.FINDFIRSTSITEMODULE("ABC", nullptr));
}

TEST_F(SiteListTest, AFailedWriteIsReported) {
    const SITE_STRUCT central = stored("ABC");
    injectFault(Fault::kDiskFull, 1);
    EXPECT_EQ(list.SETLOGSCRIPTPATH(central, "S:\\LOGIN"), 0xF006);
    // The counter has no error code to return: 0 stands for failure, as the first number drawn is
    // 1.
    EXPECT_EQ(list.SITECOUNTER("ABC"), 0u);
    EXPECT_TRUE(clearFault());
}

}  // namespace
}  // namespace tamrel
