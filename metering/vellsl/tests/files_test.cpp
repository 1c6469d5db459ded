// Starting, the configuration file, finding licences, and the usage log.

#include <sys/stat.h>

#include "base/drives.h"
#include "base/faults.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/scope_exit.h"
#include "base/site.h"
#include "metering_test.h"
#include "tefdb/table.h"
#include "vellsl/tables.h"

namespace tamrel {
namespace {

using FilesTest = MeteringTest;

TEST_F(FilesTest, StartsAreCountedAndKeepTheFirstStatus) {
    EXPECT_EQ(LSDONE(), kLsUnknownStatus);
    {
        const LsStart missing("C:\\NONE.LIC");
        EXPECT_EQ(LsStart(metering.databasePath().c_str()).status(), kLsSystemUnavailable);
    }
    metering.configure();
    EXPECT_TRUE(LsStart(nullptr));
    EXPECT_TRUE(LsStart(kLsPreviousPath));
    ASSERT_OK(IniFile::update(Site::networkFilePath(),
                              [](IniFile& file) { return file.set("Network", "Type", "0"); }));
    EXPECT_EQ(LsStart(nullptr).status(), kLsNetworkUnavailable);
}

TEST_F(FilesTest, AMissingLogIsCopiedFromTheTemplate) {
    const std::string log = metering.logPath();
    const std::string source = joinPath(Site::dataDirectory(), kUsageLogTemplateFile);
    EXPECT_EQ(LSCREATELOGDB(log.c_str(), true), kLsSystemFailure);
    ASSERT_OK(renameFile(log, "S:\\ASIDE"));
    EXPECT_EQ(LsStart(metering.databasePath().c_str()).status(), kLsSystemUnavailable);
    EXPECT_FALSE(fileExists(log));

    ASSERT_OK(renameFile("S:\\ASIDE", source));
    const HostPath template_ = must(toHostPath(source));
    ASSERT_EQ(chmod(template_.c_str(), 0644), 0);  // As it is installed.
    {
        // It holds users and times, so it is made as private as any other new file.
        const ScopeExit restore([old = umask(077)] { umask(old); });
        EXPECT_TRUE(LsStart(metering.databasePath().c_str()));
    }
    struct stat status {};
    ASSERT_EQ(stat(must(toHostPath(log)).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & ACCESSPERMS, 0600U);
    EXPECT_TRUE(must(readTextFile(log)).starts_with("Tamrel Administrator License Metering Log v1.62\r\n"));
    EXPECT_EQ(LSCREATELOGDB(log.c_str(), false), kLsSystemFailure);
}

TEST_F(FilesTest, ANewDatabaseLeavesNothingBesideItButItsOwnFiles) {
    ASSERT_OK(createDirectory("S:\\NEW"));
    ASSERT_EQ(LSCREATELICENSEDB("S:\\NEW\\TADMIN.LIC"), kLsSuccess);
    ASSERT_EQ(LSCREATELOGDB("S:\\NEW\\LICENSE.LOG", true), kLsSuccess);
    for (const FileInfo& entry : must(listDirectory("S:\\NEW")))
        EXPECT_TRUE(entry.name.starts_with("TADMIN.LIC") || entry.name.starts_with("LICENSE.LOG"))
            << entry.name;
}

TEST_F(FilesTest, TheSchemaLayerReadsWhatTheLibrariesWrite) {
    metering.add("Editor", 1, kLicenseLogged);
    requestAs("ANN");
    tdb::Database licenses(metering.databasePath()), log(metering.logPath());
    tdb::Table contexts(licenses, kContextTable);
    ASSERT_EQ(contexts.find(kContextByUser, "ann"), kTdbOk);
    EXPECT_EQ(contexts.row().queueKey.view().size(), 23U);
    EXPECT_EQ(contexts.row().date.year, 96);
    tdb::Table entries(log, kLogTable);
    ASSERT_EQ(entries.first(kLogByTime), kTdbOk);
    EXPECT_EQ(entries.row().comment, kEditor);
    EXPECT_EQ(entries.row().stamp.status, 'R');
}

TEST_F(FilesTest, TheConfigurationLoadsOnlyWhenSound) {
    metering.add("Editor", 1, 0);
    metering.add("Sheet", 1, 0);
    metering.configure([](METER_CONFIG& config) { config.maxLogKilobytes = 512; });
    const std::string path = metering.configPath();
    const std::string whole = must(readTextFile(path));
    ASSERT_EQ(whole.size(), 832U + 2 * 135);
    EXPECT_EQ(whole.substr(128, 4), "SCHM");

    METER_CONFIG config;
    ItemList cache;
    const auto load = [&](std::string_view contents) {
        must(writeFile(path, contents));
        config = {};
        return LSCONFIGLOAD(path.c_str(), &config, &cache);
    };
    ASSERT_TRUE(load(whole));
    EXPECT_EQ(config.crc, 0);
    EXPECT_EQ(cache.size(), 2U);

    injectFault(Fault::kDiskFull, 1);
    EXPECT_FALSE(LSCONFIGSAVE(path.c_str(), &config, nullptr));
    clearFault();
    EXPECT_EQ(must(readTextFile(path)), whole);

    config.crc = 0;
    ByteWriter earlier;
    earlier.bytes(bytesOf(config).first(787));
    earlier.writeAt(134, LSMEMORYGETCRC16(earlier.view().data(), 787));
    ASSERT_TRUE(load(asText(earlier.view())));
    EXPECT_EQ(config.maxLogKilobytes, 512);
    EXPECT_EQ(config.reservationMinutes, 5);
    EXPECT_EQ(config.createSummary, 0);

    EXPECT_TRUE(load(whole.substr(0, whole.size() - 1)));
    EXPECT_EQ(LSCACHEINIT(&cache), kLsSystemFailure);
    EXPECT_FALSE(load(whole.substr(0, 800)));
    EXPECT_FALSE(load("X" + whole.substr(1)));
}

TEST_F(FilesTest, TheCacheAndTheIndexFindTheSameLicence) {
    const std::string longName = "c:\\" + std::string(125, 'x');
    // A share of programs inside the site's own share; licences were once stored under the site's.
    must(createDirectories("S:\\shares\\apps\\tools"));
    must(writeSetting(Site::networkFilePath(), "Shares", "\\\\" + Site::serverName() + "\\APPS",
                      (Site::root() / "shares" / "apps").native));
    const auto throughSite = [](const char* path) { return toLower(must(toUncPath(path))); };
    const std::pair<const char*, std::string> names[] = {
        {"Wide", throughSite("S:\\shares\\apps\\wide.exe")},
        {"Wide folder", throughSite("S:\\shares\\apps\\tools")},
        {"Path", "c:\\apps\\editor.exe"},
        {"Name", "editor.exe"},
        {"Folder", "c:\\apps"},
        {"Upper", "GAME.EXE"},
        {"Long", longName},
        {"Share", meteredName("S:\\CAF\xC9.EXE", true)}};
    for (const auto& [product, name] : names) {
        LICENSE_REC license = MeteredSite::describe(product, 1, 0);
        license.fileName.assignCut(name);
        metering.add(license);
    }
    const std::pair<std::string, const char*> cases[] = {
        {"\\\\" + Site::serverName() + "\\APPS\\WIDE.EXE", "Wide"},
        {"S:\\SHARES\\APPS\\TOOLS\\ANY.EXE", "Wide folder"},
        {kEditor, "Path"},
        {"C:\\OTHER\\Editor.exe", "Name"},
        {"C:\\APPS\\ANY.EXE", "Folder"},
        {"C:\\GAME.EXE", ""},
        {longName, "Long"},
        {"s:\\caf\xE9.exe", "Share"},
        {longName.substr(0, 127), ""}};
    const LsStart start(metering.databasePath().c_str());
    ItemList cache;
    const ScopeExit forgetCache([] { LSCACHEDONE(); });  // The library would go on reading the list.
    LSMCACHECREATEBLOB(metering.open(), &cache);
    LICENSE_REC found;
    // As the agent does, the caller that sets the cache ends it before the list goes.
    const ScopeExit endCache([] { LSCACHEDONE(); });
    for (const bool isCached : {false, true}) {
        LSCACHEINIT(isCached ? &cache : nullptr);
        for (const auto& [program, product] : cases) {
            EXPECT_EQ(LSFINDLICENSEBYFILENAME(program.c_str(), &found),
                      *product ? kLsSuccess : kLsNotMetered);
            EXPECT_EQ(found.product.view(), product) << program;
        }
    }

    ASSERT_EQ(LSFINDLICENSE("Acme", "Path", "1.0", &found), kLsSuccess);
    metering.modify(found, [](LICENSE_REC& license) { license.fileName.assignCut("renamed.exe"); });
    LSFINDLICENSEBYFILENAME(kEditor, &found);
    EXPECT_EQ(found.product, "Name");
    metering.add("Later", 1, 0);
    EXPECT_EQ(LSFINDLICENSEBYFILENAME("LATER.EXE", &found), kLsNotMetered);
    EXPECT_EQ(LSFINDLICENSE("Acme", "PATH", "1.0", &found), kLsNotAuthorized);
}

TEST_F(FilesTest, TheLogTellsRequestsRefusalsAndHowLongAProgramRan) {
    const LICENSE_REC editor = metering.add("Editor", 1, kLicenseEnforced | kLicenseLogged);
    const LsGrant ann = requestAs("ANN");
    requestAs("BEN");
    clock.advanceSeconds(3725);
    releaseAs("ANN", ann);

    const std::vector<LOG_REC> log = metering.log();
    ASSERT_EQ(log.size(), 3U);
    EXPECT_EQ(log[0].inUse, 1);
    EXPECT_EQ(log[0].licenseAddress, editor.address);
    EXPECT_EQ(log[0].orderedLicenseId.view().substr(8), log[0].id.view().substr(3));
    EXPECT_EQ(log[1].userName, "BEN");
    EXPECT_EQ(log[1].status, kLsNoLicensesAvailable);
    EXPECT_EQ(log[2].event, LogEvent::kRelease);
    EXPECT_EQ(log[2].duration.toSeconds(), 3725);
    EXPECT_EQ(log[2].inUse, 0);
    EXPECT_EQ(log[2].time, (TimeOfDay{13, 2, 5}));
}

TEST_F(FilesTest, BatchedRecordsWaitUntilTheyCanBeWritten) {
    metering.add("Editor", 9, kLicenseLogged);
    LSSETBATCHLOGGING(true);
    for (const char* user : {"A", "B", "C", "D"}) requestAs(user);
    EXPECT_EQ(LSFLUSHCOMMENTS(false), kLsInsufficientUnits);
    requestAs("E");
    ASSERT_OK(renameFile(metering.logPath(), "S:\\ASIDE"));
    EXPECT_EQ(LSFLUSHCOMMENTS(false), kLsSuccess);
    ASSERT_OK(renameFile("S:\\ASIDE", metering.logPath()));
    EXPECT_TRUE(metering.log().empty());

    EXPECT_EQ(LSFLUSHCOMMENTS(false), kLsSuccess);
    requestAs("F");
    EXPECT_EQ(metering.log().size(), 5U);
    LSSETBATCHLOGGING(false);
    std::string users;
    for (const LOG_REC& entry : metering.log()) users += entry.userName;
    EXPECT_EQ(users, "ABCDEF");
}

TEST_F(FilesTest, ALimitedLogDropsItsOldestRecords) {
    const auto kilobytes = [&] { return must(fileInfo(metering.logPath())).size / 1024; };
    const LsStart start(metering.databasePath().c_str());
    const auto write = [](int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(LSLOGCOMMENT(nullptr, LogEvent::kUpdate, std::to_string(i).c_str(), kLsSuccess),
                      kLsSuccess);
    };
    write(50);
    metering.configure([&](METER_CONFIG& config) { config.maxLogKilobytes = kilobytes(); });
    write(1);
    EXPECT_EQ(metering.log().size(), 51U);

    const std::uint64_t before = kilobytes();
    metering.configure([&](METER_CONFIG& config) { config.maxLogKilobytes = before - 1; });
    write(400);
    ASSERT_EQ(metering.log().size(), 51U);
    EXPECT_EQ(metering.log().front().comment, "349");
    EXPECT_LT(kilobytes(), before * 3 / 2);
}

}  // namespace
}  // namespace tamrel
