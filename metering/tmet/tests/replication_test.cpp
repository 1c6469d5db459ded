// Transfer files, and the replication of the usage log.

#include "tnl/replication.h"
#include "base/module.h"
#include "module_fixture.h"
#include "teftfile/transfer_file.h"

namespace tamrel::tmet {
namespace {

constexpr const char* kFile = "C:\\IN.MLD";

// Builds one transfer file in the constructor, with records in an awkward order and addresses that
// mean nothing on this site. Tests may append further records before they call apply().
class TransferTest : public ModuleTest {
protected:
    /// A suite ahead of its component, whose address here belongs to another licence.
    TransferTest() {
        LICENSE_REC office = MeteredSite::describe("Office", 2, kChecked, LicensePolicy::kSuite);
        LICENSE_REC editor = MeteredSite::describe("Editor", 3, kChecked | kLicenseInSuite);
        office.id.assignCut("LON00000001");
        editor.id.assignCut("LON00000002");
        // The sender's count of licences in use must not be taken over here.
        editor.inUse = 3;
        // Fills the field to its last character, leaving no room for a terminator; all twelve
        // nines must arrive.
        std::ranges::fill(editor.version.chars, '9');
        AuthorizationRow everyone{.objectType = kNetObjectGroup, .licenseAddress = bystander.address};
        everyone.objectName.assignCut("EVERYONE");

        EXPECT_EQ(file.create(kFile, "MLD"), kTFileOk);
        // An authorization ahead of any licence record. Like the later one it carries the address
        // of Mail, a licence of this site.
        write(2, everyone, kAuthorizationTransferSize);
        write<LicenseRow>(1, office, kLicenseTransferSize);
        // Names the editor before its licence record has come, so the link can be made only after
        // that record is stored. It must be found by id, because the address given is that of
        // Mail.
        write(3, SuiteRow{.componentId = editor.id, .componentAddress = bystander.address},
              kSuiteTransferSize);
        // A record of unknown type must be passed over without failing the file.
        write(77, 'x', 5);
        write<LicenseRow>(1, editor, kLicenseTransferSize);
        write(2, everyone, kAuthorizationTransferSize);
    }

    template <class Row>
    void write(std::uint16_t type, const Row& row, std::size_t size) {
        // Rows are padded to the fixed size of their type in the file. Naming LicenseRow as the
        // template argument writes only that part of a LICENSE_REC.
        EXPECT_EQ(file.writeRecord(type, 0, ByteWriter().write(row).padTo(size).view()), kTFileOk);
    }
    LRESULT apply() {
        // Writing, or an earlier apply(), leaves the position at the end of the file.
        file.rewind();
        const TCON_DESPOOL_FILE despool{&file};
        return send(TNL_CMD_DESPOOLTFILE, 0, &despool);
    }
    // Takes the address from the row shown and reads the record from the database, so the list
    // must be the active document.
    LICENSE_REC inRow(std::size_t row) const {
        return metered.stored({.address = *table().view()->recordOf(row)});
    }

    // Members are built before the constructor's body runs, so Mail is already stored and its
    // address known when the records are made.
    const LICENSE_REC bystander = metered.add("Mail", 1, kChecked);
    TransferFile file;
};

TEST_F(TransferTest, AFileAppliedTwiceLeavesOneOfEach) {
    openList();
    EXPECT_EQ(apply(), 1);
    // Takes a licence between the two runs. The second run must keep this count of 1, neither
    // clearing it nor bringing in the sender's 3.
    EXPECT_EQ(run("PC2", "BOB", "editor.exe"), kLsSuccess);
    EXPECT_EQ(apply(), 1);
    ASSERT_EQ(column("Product_Name0"), (Texts{"Mail", "Office", "Editor"}));
    const LICENSE_REC editor = inRow(2);
    EXPECT_EQ(editor.inUse, 1);
    EXPECT_EQ(editor.version.str(), "999999999999");
    EXPECT_TRUE(editor.has(kLicenseInSuite));
    // Mail must not be marked as part of the suite just because the file used its address.
    EXPECT_FALSE(inRow(0).has(kLicenseInSuite));
    ASSERT_EQ(metered.authorizations(editor).size(), 1u);
    // The sender's addresses have been replaced by those the records have on this site.
    EXPECT_EQ(metered.authorizations(editor)[0].licenseAddress, editor.address);
    ASSERT_EQ(metered.components(inRow(1)).size(), 1u);
    EXPECT_EQ(metered.components(inRow(1))[0].componentAddress, editor.address);
    EXPECT_EQ(cachedLicenses(), 3u);
}

TEST_F(TransferTest, ADamagedFileChangesNothing) {
    // One byte short, and last in the file: the good records before it must not be stored either.
    write(1, 'x', kLicenseTransferSize - 1);
    EXPECT_EQ(apply(), 0);
    openList();
    EXPECT_EQ(column("Product_Name0"), Texts{"Mail"});
}

TEST_F(TransferTest, AnUnknownComponentOrAMissingDatabaseIsAFailure) {
    write<LicenseRow>(1, MeteredSite::describe("Works", 1, 0, LicensePolicy::kSuite), kLicenseTransferSize);
    // Its component matches no licence, neither in the file nor on the site.
    write(3, SuiteRow{}, kSuiteTransferSize);
    EXPECT_EQ(apply(), 0);
    // With the database gone, apply() must report failure as well.
    ASSERT_OK(deleteFile(metered.databasePath()));
    EXPECT_EQ(apply(), 0);
}

TEST_F(ModuleTest, SummariesArriveInThisSitesTime) {
    const auto despool = [](WPARAM tableNumber, const char* sender) {
        TCON_REPTABLE table;
        EXPECT_NE(send(TNL_CMD_GETREPTABLEINFO, tableNumber, &table), 0);
        table.siteId.assignCut(sender);
        // Half an hour before the year ends: one hour more gives 00:30 on the first day of the
        // next year, so day, month and year all have to carry over.
        const Timestamp late{96, 12, 31, 23, 30, 0};
        LogSummaryRow row{.start = late, .end = late, .endDate = {96, 12, 31}, .endTime = late.time()};
        const TCON_REPTABLECALLBACK call{.table = &table, .record = &row};
        // The calls share one row, so a shift made by each of them would add up. The result below
        // has to be a single hour.
        for (const WPARAM type : {1, 3, 2, 3}) send(TNL_CMD_DESPOOLTABLECALLBACK, type, &call);
        EXPECT_EQ(table.version, 256u);
        EXPECT_EQ(row.start, row.end);
        // The separate date and time fields must have moved together with the joined time.
        EXPECT_EQ(Timestamp::join({row.endDate.month, row.endDate.day, row.endDate.year}, row.endTime),
                  row.end);
        return row.end.toDateTime().toSeconds() - late.toDateTime().toSeconds();
    };
    useFixtureModules();
    // Times stay as sent until TEFMGR.EXE is loaded. After that WST gives an hour, while an
    // unknown sender and table 0 still give no shift.
    EXPECT_EQ(despool(1, "WST"), 0);
    ASSERT_OK(Module::load("TEFMGR.EXE"));
    EXPECT_EQ(despool(1, "WST"), kSecondsPerHour);
    EXPECT_EQ(despool(1, "XYZ"), 0);
    EXPECT_EQ(despool(0, "WST"), 0);

    // A table description whose size is not the expected one is refused.
    const TCON_REPTABLE wrongSize{.size = 659};
    EXPECT_EQ(send(TNL_CMD_GETREPTABLEINFO, 0, &wrongSize), 0);
}

}  // namespace
}  // namespace tamrel::tmet
