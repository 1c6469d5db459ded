#include "base/faults.h"
#include "base/ini_file.h"
#include "metering_test.h"
#include "vellsl/record_cursor.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

using GrantTest = MeteringTest;
using Policy = LicensePolicy;

TEST_F(GrantTest, AFreedSeatIsReservedForTheFirstWhoWaits) {
    const LICENSE_REC editor = metering.add("Editor", 1, kQueueing);
    const LsGrant ann = requestAs("ANN");
    EXPECT_EQ(ann.status, kLsSuccess);
    EXPECT_EQ(requestAs("BEN").status, kLsQueued);
    EXPECT_EQ(requestAs("CAT").status, kLsQueued);
    EXPECT_EQ(Ls_ReleaseByFileName(metering.databasePath(), kEditor, ""), kLsNoLicenseInUse);
    EXPECT_EQ(usersOf(editor), "ANN:S BEN:Q CAT:Q");

    EXPECT_EQ(releaseAs("BEN", ann), kLsBadHandle);
    EXPECT_EQ(releaseAs("ANN", ann), kLsSuccess);
    EXPECT_EQ(releaseAs("ANN", ann), kLsBadHandle);
    EXPECT_EQ(usersOf(editor), "BEN:R CAT:Q");
    EXPECT_EQ(metering.inUse(editor), 1);
    EXPECT_EQ(requestAs("CAT").status, kLsQueued);

    become("BEN");
    EXPECT_EQ(Net_MessagesReceive(), std::vector<std::string>{"Editor has been reserved for 10 minutes."});
    EXPECT_EQ(requestAs("BEN").status, kLsSuccess);
    EXPECT_EQ(usersOf(editor), "BEN:S CAT:Q");
    EXPECT_EQ(metering.inUse(editor), 1);
    EXPECT_EQ(requestAs("BEN", "C:\\APPS\\UNKNOWN.EXE").status, kLsNotMetered);
}

TEST_F(GrantTest, AReservationPassesOnAfterItsHoldTime) {
    const LICENSE_REC editor = metering.add("Editor", 1, kQueueing);
    const LsGrant ann = requestAs("ANN");
    requestAs("BEN");
    requestAs("CAT");
    releaseAs("ANN", ann);
    clock.advanceMinutes(9);
    EXPECT_EQ(requestAs("CAT").status, kLsQueued);
    clock.advanceMinutes(4);  // It has expired, but no sweep is due.
    EXPECT_EQ(requestAs("CAT").status, kLsQueued);
    clock.advanceMinutes(1);
    EXPECT_EQ(requestAs("CAT").status, kLsSuccess);
    EXPECT_EQ(usersOf(editor), "CAT:S");
    EXPECT_EQ(metering.inUse(editor), 1);
}

TEST_F(GrantTest, NoSeatIsReservedAboveALoweredLimitOrWithoutSupport) {
    const LICENSE_REC editor = metering.add("Editor", 2, kQueueing);
    const LsGrant ann = requestAs("ANN"), ben = requestAs("BEN");
    requestAs("CAT");
    metering.modify(editor, [](LICENSE_REC& license) { license.limit = 1; });
    releaseAs("ANN", ann);
    EXPECT_EQ(usersOf(editor), "BEN:S CAT:Q");

    metering.configure([](METER_CONFIG& config) { config.reservationSupport = 0; });
    EXPECT_EQ(requestAs("DAN").status, kLsNoLicensesAvailable);
    EXPECT_EQ(LSMCONTEXTDELETE(metering.open(), &metering.contexts(editor)[0]), kLsSuccess);
    EXPECT_EQ(usersOf(editor), "CAT:Q");
    EXPECT_EQ(metering.inUse(editor), 0);
    EXPECT_EQ(requestAs("CAT").status, kLsSuccess);
    EXPECT_EQ(usersOf(editor), "CAT:S");
}

TEST_F(GrantTest, StartsOfOneUserAtOneWorkstationShareASeat) {
    const LICENSE_REC editor = metering.add("Editor", 1, kLicenseEnforced);
    const LsGrant first = requestAs("ANN");
    const LsStart start(metering.databasePath().c_str());
    CONTEXT_REC* loaded = nullptr;
    ASSERT_EQ(LSLOADCONTEXT(first.handle, &loaded), kLsSuccess);
    CONTEXT_REC stale = *loaded;

    EXPECT_EQ(requestAs("ANN").handle, first.handle);
    EXPECT_EQ(metering.contexts(editor)[0].useCount, 2);
    LICENSE_REC license = editor;
    EXPECT_EQ(LSRELEASECOMMON(&license, &stale, 1, nullptr), kLsSuccess);
    EXPECT_EQ(metering.inUse(editor), 1);
    EXPECT_EQ(Ls_ReleaseByFileName(metering.databasePath(), kEditor, ""), kLsSuccess);
    EXPECT_EQ(metering.inUse(editor), 0);
}

TEST_F(GrantTest, EachPolicyAnswersByItsOwnRule) {
    constexpr std::uint16_t kEnforcedAutobuild = kLicenseEnforced | kLicenseAutobuild;
    const struct {
        Policy policy;
        std::int16_t limit;
        std::uint16_t flags;
        LsStatus first, second;
        const char* users;
        int entries;
    } cases[] = {
        {Policy::kConcurrent, 1, 0, kLsSuccess, kLsSuccess, "ANN:S BEN:O", 1},
        {Policy::kConcurrent, 0, kQueueing, kLsNoLicensesAvailable, kLsNoLicensesAvailable, "", 1},
        {Policy::kConcurrent, -1, kQueueing, kLsNoLicensesAvailable, kLsNoLicensesAvailable, "", 1},
        {Policy::kPerUser, 1, kEnforcedAutobuild, kLsSuccess, kLsNotAuthorized, "ANN:S", 1},
        {Policy::kPerUser, 1, kLicenseAutobuild, kLsSuccess, kLsSuccess, "ANN:S BEN:O", 1},
        {Policy::kPerMachine, 2, kEnforcedAutobuild, kLsSuccess, kLsSuccess, "ANN:S BEN:S", 2},
        {Policy::kPerMachine, 2, kLicenseEnforced, kLsNotAuthorized, kLsNotAuthorized, "", 0},
        {Policy::kSite, 1, kLicenseAutobuild, kLsSuccess, kLsNotAuthorized, "ANN:S", 1},
        {Policy::kSuite, 1, kLicenseEnforced, kLsSuccess, kLsNoLicensesAvailable, "ANN:S", 0},
        {Policy{9}, 1, 0, kLsUnknownPolicy, kLsUnknownPolicy, "", 0},
    };
    for (int number = 0; const auto& expected : cases) {
        const std::string product = "P" + std::to_string(number++);
        SCOPED_TRACE(product);
        const LICENSE_REC license = metering.add(product, expected.limit, expected.flags, expected.policy);
        EXPECT_EQ(requestAs("ANN", product + ".EXE").status, expected.first);
        EXPECT_EQ(requestAs("BEN", product + ".EXE").status, expected.second);
        EXPECT_EQ(usersOf(license), expected.users);
        EXPECT_EQ(metering.inUse(license), std::ssize(metering.contexts(license)));
        EXPECT_EQ(std::ssize(metering.authorizations(license)), expected.entries);
        EXPECT_EQ(metering.stored(license).authorizationCount, expected.entries);
    }
}

TEST_F(GrantTest, APerMachineLicenceFollowsTheWorkstation) {
    metering.add("Editor", 1, kLicenseEnforced | kLicenseAutobuild, Policy::kPerMachine);
    EXPECT_EQ(requestAs("ANN").status, kLsSuccess);
    site.enterWorkstation("PC-ANN", "BEN");
    EXPECT_EQ(metering.request(kEditor).status, kLsSuccess);
    site.enterWorkstation("PC-BEN", "ANN");
    EXPECT_EQ(metering.request(kEditor).status, kLsNotAuthorized);
}

TEST_F(GrantTest, TheListAdmitsUsersGroupsNodesAndServers) {
    ASSERT_OK(IniFile::update(Site::networkFilePath(), [](IniFile& network) {
        return network.set("Groups " + Site::serverName(), "SALES", "BEN");
    }));
    const LICENSE_REC editor = metering.add("Editor", 9, kLicenseAutobuild);
    LSMAUTHDELETEALL(metering.open(), &editor);
    EXPECT_EQ(requestAs("cat").status, kLsNotAuthorized);

    metering.authorize(editor, kNetObjectAddress, Net_AddressToText(Net_GetNodeAddress()));
    metering.authorize(editor, kNetObjectUser, "ANN");
    metering.authorize(editor, kNetObjectGroup, "SALES");
    for (const char* user : {"cat", "ann", "BEN", ""}) EXPECT_EQ(requestAs(user).status, kLsSuccess) << user;
    EXPECT_EQ(usersOf(editor), "CAT:S ANN:S BEN:S PC-:S");
    EXPECT_EQ(requestAs("DAN").status, kLsNotAuthorized);

    metering.configure([](METER_CONFIG& config) { config.authorizationSupport = 0; });
    EXPECT_EQ(requestAs("DAN").status, kLsSuccess);
    metering.configure();
    metering.authorize(editor, kNetObjectServer, Site::serverName());
    EXPECT_EQ(requestAs("EVE").status, kLsSuccess);
}

TEST_F(GrantTest, ExactlyOneSourceIsCharged) {
    const LICENSE_REC editor = metering.add("Editor", 1, kLicenseLogged);
    const LICENSE_REC office = metering.add("Office", 1, kLicenseLogged, Policy::kSuite);
    metering.addToSuite(office, editor);
    for (const char* user : {"ANN", "BEN", "CAT"}) EXPECT_EQ(requestAs(user).status, kLsSuccess);
    metering.modify(editor, [](LICENSE_REC& license) { license.set(kLicenseSuiteFirst, true); });
    EXPECT_EQ(requestAs("DAN").license.product, "Office");

    EXPECT_EQ(usersOf(editor), "ANN:S CAT:O");
    EXPECT_EQ(usersOf(office), "BEN:S DAN:O");
    EXPECT_EQ(metering.inUse(editor), 2);
    EXPECT_EQ(metering.inUse(office), 2);
    EXPECT_EQ(metering.contexts(editor)[1].product, "Editor");
    EXPECT_EQ(metering.log()[1].product, "Office");
    EXPECT_EQ(metering.log()[2].status, kLsOverflow);
}

TEST_F(GrantTest, AWaiterWhomASuiteServesMovesThere) {
    const LICENSE_REC editor = metering.add("Editor", 1, kQueueing);
    const LICENSE_REC sheet = metering.add("Sheet", 0, kLicenseEnforced);
    const LICENSE_REC office = metering.add("Office", 1, kLicenseEnforced, Policy::kSuite);
    metering.addToSuite(office, editor);
    metering.addToSuite(office, sheet);
    requestAs("ANN");
    const LsGrant ben = requestAs("BEN");
    EXPECT_EQ(requestAs("CAT").status, kLsQueued);
    releaseAs("BEN", ben);

    const LsGrant cat = requestAs("CAT");
    EXPECT_EQ(requestAs("CAT", "SHEET.EXE").handle, cat.handle);
    EXPECT_EQ(usersOf(editor) + " / " + usersOf(office), "ANN:S / CAT:S");
    releaseAs("CAT", cat);
    releaseAs("CAT", cat);
    EXPECT_EQ(metering.inUse(editor), 1);
    EXPECT_EQ(metering.inUse(office), 0);
}

TEST_F(GrantTest, TheStepsMakeUpARequestAndARelease) {
    LICENSE_REC editor = metering.add("Editor", 1, kLicenseEnforced | kLicenseAutobuild, Policy::kPerUser);
    const LsStart start(Site::dataDirectory().c_str());
    CONTEXT_REC* context = nullptr;
    EXPECT_EQ(LSFINDCONTEXT(&editor, &context), kLsNoLicenseInUse);
    ASSERT_EQ(LSALLOCCONTEXT(&editor, 0, &context), kLsSuccess);
    bool added = false;
    EXPECT_TRUE(LSVERIFYAUTHORIZATION(context, &added) && added);
    EXPECT_EQ(LSALLOCLICENSESUITE(context, 1, nullptr), kLsNoLicensesAvailable);
    EXPECT_EQ(LSALLOCLICENSE(context, 1, nullptr), kLsSuccess);
    EXPECT_EQ(LSSAVECONTEXT(context, nullptr), kLsSuccess);
    EXPECT_EQ(usersOf(editor), "ALICE:S");
    EXPECT_EQ(metering.stored(editor).authorizationCount, 1);

    ASSERT_EQ(LSFINDCONTEXTCOMPONENT(&editor, &context), kLsSuccess);
    EXPECT_EQ(LSDELETECONTEXT(context), kLsSuccess);
    EXPECT_EQ(LSFREELICENSE(context, 1), kLsSuccess);
    EXPECT_EQ(metering.inUse(editor), 0);
}

TEST_F(GrantTest, AWholeWorkstationIsReleasedAndLogged) {
    const LICENSE_REC editor = metering.add("Editor", 5, 0), sheet = metering.add("Sheet", 5, 0);
    requestAs("BEN");
    for (const char* program : {kEditor, kEditor, "SHEET.EXE"}) requestAs("ANN", program);
    EXPECT_EQ(LSRELEASEALL(metering.databasePath().c_str()), kLsSuccess);
    EXPECT_EQ(usersOf(editor) + usersOf(sheet), "BEN:S");
    EXPECT_EQ(metering.inUse(editor), 1);
    ASSERT_EQ(metering.log().size(), 2U);
    EXPECT_EQ(metering.log()[1].comment, "sheet.exe");

    become("BEN");
    const LsStart start(metering.databasePath().c_str());
    injectFault(Fault::kDiskFull, 1);
    EXPECT_EQ(LSRELEASEALL(metering.databasePath().c_str()), kLsSystemFailure);
    clearFault();
}

TEST_F(GrantTest, AnInfoRecordOfTheEarlierLayoutIsUpgraded) {
    struct OldInfo {
        FixedText<9> id{"00000001"};
        Le32 licenses = 7, contexts = 3;
        Timestamp cleaned;
    };
    using tdb::field;
    const tdb::TableDefinition<OldInfo> oldTable{
        kLsInfoTable.head,
        {field(&OldInfo::id, "").index(kLsInfoById), field(&OldInfo::licenses, ""),
         field(&OldInfo::contexts, ""), field(&OldInfo::cleaned, "")}};
    metering.add("Editor", 1, 0);
    const DbSession session;
    Database file;
    ASSERT_TRUE(openLicenseDatabase(file, session, metering.databasePath()));
    vellsl::RecordCursor info(file, kLsInfoTable);
    ASSERT_TRUE(info.skip(kLsInfoById, kDbFirst) == vellsl::Found::kYes && info.remove());
    EXPECT_EQ(requestAs("ANN").status, kLsSystemFailure);

    ASSERT_TRUE(vellsl::RecordCursor(file, oldTable).add({}));
    EXPECT_EQ(requestAs("ANN").status, kLsSuccess);
    ASSERT_EQ(info.skip(kLsInfoById, kDbFirst), vellsl::Found::kYes);
    EXPECT_EQ(info.row().licenseCount, 7U);
    EXPECT_EQ(info.skip(kLsInfoById, kDbNext), vellsl::Found::kNo);
}

}  // namespace
}  // namespace tamrel
