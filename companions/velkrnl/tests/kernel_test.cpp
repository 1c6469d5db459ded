#include "base/drives.h"
#include "base/path.h"
#include "testing/test.h"
#include "velkrnl/command_line.h"
#include "velkrnl/path.h"
#include "velkrnl/settings.h"
#include "velkrnl/version.h"

namespace tamrel {
namespace {

using KernelTest = SiteTest;

TEST_F(KernelTest, RewritesOnlyNetworkDrivePathsInUncForm) {
    site.addShare("\\\\HQ\\APPS");
    must(mapDrive('F', "\\\\HQ\\APPS"));
    must(setCurrentDrive('F'));
    EXPECT_EQ(Krnl_PathToUNC("f:\\bin\\a.exe"), "\\\\HQ\\APPS\\bin\\a.exe");
    for (const std::string& path : {std::string("C:\\A.EXE"), std::string("a.exe"), std::string("Q:\\A"),
                                    std::string(), "F:\\" + std::string(kMaxPathLength - 3, 'A')})
        EXPECT_EQ(Krnl_PathToUNC(path), path);
}

TEST(PathTest, ShortensFromTheMiddle) {
    const std::string_view path = "C:\\OFFICE\\LETTERS\\MAY1996.DOC";
    const std::pair<std::size_t, std::string_view> cases[] = {{29, path},
                                                              {26, "C:\\...\\LETTERS\\MAY1996.DOC"},
                                                              {25, "C:\\...\\MAY1996.DOC"},
                                                              {17, "...\\MAY1996.DOC"},
                                                              {12, "MAY1996.DOC"},
                                                              {8, "MAY19..."}};
    for (const auto& [length, shortened] : cases) EXPECT_EQ(Krnl_PathShorten(path, length), shortened);
    for (std::size_t length = 0; length < path.size(); ++length)
        EXPECT_LE(Krnl_PathShorten(path, length).size(), length);
}

TEST(PathTest, TellsFilesFromDirectoriesFromNonsense) {
    for (const char* file : {"a.exe", "C:\\A B\\..\\C.TXT", "\\\\HQ\\APPS\\X", "/srv/x"})
        EXPECT_TRUE(Krnl_PathIsValid(file)) << file;
    for (const char* directory : {"C:\\", "C:", "C:\\A\\", "\\\\HQ\\APPS", ".."})
        EXPECT_TRUE(Krnl_PathCheck(directory) && !Krnl_PathIsValid(directory)) << directory;
    for (const char* nonsense : {"", " ", "C:\\*.EXE", "C:\\A|B\\C", "C:\\A:B", "\\\\HQ"})
        EXPECT_FALSE(Krnl_PathCheck(nonsense)) << nonsense;
    EXPECT_FALSE(Krnl_PathCheck(std::string(kMaxPathLength + 1, 'A')));
}

TEST(CommandLineTest, FindsSwitchesByTheirWholeName) {
    const char* argv[] = {"agent", "/data/x.lic", "-hidden", "/D=F:\\A.LIC", "--LockingTimeout",
                          "30",    "/RESET"};
    const CommandLine line(std::size(argv), argv);
    EXPECT_EQ(line.arguments().front(), "/data/x.lic");
    EXPECT_TRUE(line.hasSwitch("HIDDEN"));
    EXPECT_FALSE(line.hasSwitch("HID"));
    EXPECT_EQ(line.switchValue("D"), "F:\\A.LIC");
    EXPECT_EQ(line.switchValue("LOCKINGTIMEOUT"), "30");
    EXPECT_EQ(line.switchValue("RESET"), std::nullopt);
}

TEST_F(KernelTest, KeepsSettingsRecordsPerWorkstation) {
    std::array<std::uint8_t, 3> record{};
    std::array<std::uint8_t, 4> longer{};
    ASSERT_OK(Krnl_SettingsWrite(3008, std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_OK(Krnl_SettingsRead(3008, record));
    EXPECT_EQ(record, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_FALSE(Krnl_SettingsRead(3009, record).ok());
    EXPECT_FALSE(Krnl_SettingsRead(3008, longer).ok());
    site.enterWorkstation("PC2", "BOB");
    EXPECT_FALSE(Krnl_SettingsRead(3008, record).ok());
}

TEST(VersionTest, CallsBackOnlyForANewerCaller) {
    const VersionMismatchProc difference = [](const VERREC* caller, const VERREC* own) {
        return 100 + caller->minor - own->minor;
    };
    EXPECT_EQ(Krnl_CheckVersion({"X", 7, 1, 5, 93}, difference), 0);
    EXPECT_EQ(Krnl_CheckVersion({"X", 7, 1, 0, 9}, difference), -1);
    EXPECT_EQ(Krnl_CheckVersion({"X", 7, 10, 0, 0}, difference), 109);
}

}  // namespace
}  // namespace tamrel
