/*
 * Checks how DOS paths are taken apart, matched and turned into host paths, and what the library
 * remembers about directories and settings files. The PathTest cases work on text alone, while the
 * DrivesTest cases run on a site of their own with real files. Many of them change files behind
 * the library's back, with std::ofstream or symlink, and then ask the library what it sees. The
 * later ones use scoped guards, ListingsKept and SettingsSnapshot, during which an earlier answer
 * may be kept, and check that a fresh look follows once the guard ends.
 */
#include "base/path.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/drives.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/network.h"
#include "base/site.h"
#include "base/text.h"
#include "testing/test.h"

namespace tamrel {
namespace {

TEST(PathTest, NormalizesSeparatorsAndDots) {
    // A ".." at the root of a drive or share is dropped, so "C:\..\A" gives "C:\A", but a relative
    // path keeps what it cannot resolve: in "A\..\..\B" the first ".." cancels A and the second
    // stays. Dots at the end of a name, as in "B..", are part of it.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\A\\B.TXT", "C:\\A\\B.TXT"}, {"C:/A//B/", "C:\\A\\B"},   {"C:\\A\\.\\..\\B", "C:\\B"},
        {"C:\\..\\A", "C:\\A"},           {"A\\..\\..\\B", "..\\B"},  {"C:A\\.", "C:A"},
        {"\\\\S\\V\\X\\..", "\\\\S\\V"},  {"//S/V/X", "\\\\S\\V\\X"}, {"C:\\", "C:\\"},
        {".A\\B..", ".A\\B.."},
    };
    for (const auto& [path, normal] : cases) EXPECT_EQ(normalizePath(path), normal) << path;
}

TEST(PathTest, SplitsIntoDirectoryStemAndExtension) {
    // Only the last dot splits a name, so "B.X.Y" has the stem "B.X". A share is a directory as a
    // whole, which is why the dot in "\\S\V.1" starts no extension.
    const struct {
        const char *path, *directory, *stem, *extension;
    } cases[] = {
        {"C:\\A\\B.TXT", "C:\\A", "B", "TXT"},
        {"C:\\B", "C:\\", "B", ""},
        {"C:B.X.Y", "C:", "B.X", "Y"},
        {"A.D\\B", "A.D", "B", ""},
        {"\\\\S\\V\\B.", "\\\\S\\V", "B", ""},
        {"\\\\S\\V.1", "\\\\S\\V.1", "", ""},
        {"", "", "", ""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(directoryOf(each.path), each.directory) << each.path;
        EXPECT_EQ(stemOf(each.path), each.stem) << each.path;
        EXPECT_EQ(extensionOf(each.path), each.extension) << each.path;
    }
    // The dot belongs to the directory, so the extension is appended to B and "A.D" stays whole.
    EXPECT_EQ(withExtension("A.D\\B", "001"), "A.D\\B.001");
}

TEST(PathTest, WildcardsMatchAsInDos) {
    const struct {
        const char *pattern, *name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true},
        {"READ*.*", "readme", true},
        {"*.", "README", true},
        {"*.", "A.TXT", false},
        {"*.TXT", "a.b.txt", true},
        {"*.TXT", "A.TXTX", false},
        {"A???.T??", "AB.T", true},
        {"A?C", "AC", false},
        {"*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(matchesWildcard(each.pattern, each.name), each.matches) << each.pattern << ' ' << each.name;
}

using DrivesTest = SiteTest;

TEST_F(DrivesTest, NothingClimbsOutOfADriveOrShare) {
    const HostPath driveC = must(toHostPath("C:\\"));
    EXPECT_EQ(must(toHostPath("C:\\..\\..\\X")), driveC / "X");
    EXPECT_EQ(must(toHostPath("C:../TEMP/../../X")), driveC / "X");
    EXPECT_EQ(must(toHostPath("\\\\FSABC\\ADMIN\\..\\X")), Site::root() / "X");
    // After the byte 7F come the hex codes of a dot and of a slash: neither a ".." nor a separator
    // may be smuggled in by that spelling. The literals are split because a hex escape in C++
    // swallows all hex digits that follow it.
    for (const char* path : {"C:\\\x7F"
                             "2E\x7F"
                             "2E\\X",
                             "C:\\A\x7F"
                             "2FB",
                             "C:\\A*"})
        EXPECT_EQ(toHostPath(path).error(), Error::kInvalidName) << path;
    // The length is given because the text would otherwise end at the zero byte, leaving the valid
    // path "C:\A".
    EXPECT_EQ(toHostPath(std::string("C:\\A\0B", 6)).error(), Error::kInvalidName);
    EXPECT_EQ(toHostPath("C:\\" + std::string(kMaxPathLength, 'A')).error(), Error::kTooLong);
    EXPECT_EQ(toHostPath("Q:\\X").error(), Error::kInvalidDrive);
    EXPECT_EQ(toHostPath("\\\\NO\\SUCH\\X").error(), Error::kBadNetworkPath);
}

TEST_F(DrivesTest, NoLinkLeadsOutOfADriveOrShare) {
    // Lies beside the drives and shares, so that a link to it leaves them.
    const HostPath outside = site.folder() / "outside";
    std::filesystem::create_directories(outside.native);
    std::ofstream((outside / "secret").native) << "secret";
    // A failed ASSERT returns from the lambda only, and the test goes on.
    const auto link = [](const HostPath& target, std::string_view name) {
        ASSERT_EQ(symlink(target.c_str(), must(toHostPath(name)).c_str()), 0) << name;
    };
    link(outside, "C:\\OUT");
    link(outside / "secret", "C:\\SECRET");
    // The target does not exist, so a write that followed this link would create it outside.
    link(outside / "new", "C:\\NEW");
    link(outside, "S:\\OUT");
    // This link stays within its drive and must keep working, as the end of the test checks.
    link(must(toHostPath("C:\\TEMP")), "C:\\IN");
    for (const char* path : {"C:\\OUT\\SECRET", "C:\\SECRET", "\\\\FSABC\\ADMIN\\OUT\\SECRET"})
        EXPECT_EQ(readTextFile(path).error(), Error::kAccessDenied) << path;
    for (const char* path : {"C:\\OUT\\MADE", "C:\\NEW", "S:\\OUT\\MADE", "C:\\OUT\\A\\B"})
        EXPECT_FALSE(writeFile(path, "x").ok()) << path;
    EXPECT_FALSE(createDirectories("C:\\OUT\\A\\B").ok());
    // The one entry is the secret file: none of the refused calls left anything behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.native), {}), 1);

    ASSERT_OK(writeFile("C:\\IN\\MADE", "x"));
    EXPECT_EQ(must(readTextFile("C:\\TEMP\\MADE")), "x");
    // A host path given as an argument may name the very file that the drives refuse to reach
    // through links.
    EXPECT_EQ(must(readTextFile(must(pathFromArgument((outside / "secret").native)))), "secret");
}

TEST_F(DrivesTest, AFileHasOneUncNameWhicheverShareReachesIt) {
    // The new share lies inside the site's root, which \\FSABC\ADMIN already covers, so files in
    // it can be reached through both.
    const HostPath inside = Site::root() / "shares" / "apps";
    std::filesystem::create_directories((inside / "sub").native);
    // Begins with the same letters as "apps" but is not in that share; a comparison of plain text
    // prefixes would take it for part of it.
    std::filesystem::create_directories((Site::root() / "shares" / "appsx").native);
    ASSERT_OK(writeSetting(Site::networkFilePath(), "Shares", "\\\\FSABC\\APPS", inside.native));
    ASSERT_OK(mapDrive('F', "\\\\FSABC\\APPS"));
    ASSERT_OK(mapDrive('G', "\\\\FSABC\\ADMIN\\SHARES"));
    // The last name is spelled in two ways and the shares in several, so the results are compared
    // in upper case.
    for (const char* path : {"S:\\shares\\apps\\sub\\Sheet", "\\\\fsabc\\admin\\SHARES\\APPS\\sub\\Sheet",
                             "\\\\FSABC\\APPS\\sub\\Sheet", "F:\\sub\\Sheet", "G:\\apps\\sub\\Sheet"})
        EXPECT_EQ(toUpper(must(toClosestUncPath(path))), "\\\\FSABC\\APPS\\SUB\\SHEET") << path;
    EXPECT_EQ(must(toClosestUncPath("S:\\shares\\appsx\\A")), "\\\\FSABC\\ADMIN\\shares\\appsx\\A");
    EXPECT_EQ(must(toClosestUncPath("G:\\apps")), "\\\\FSABC\\APPS");
    // Unlike toClosestUncPath, this keeps to the share that the drive itself is mapped to.
    EXPECT_EQ(must(toUncPath("S:\\shares\\apps")), "\\\\FSABC\\ADMIN\\shares\\apps");
}

TEST_F(DrivesTest, NamesAreFoundInAnyCaseAsTheDirectoryChanges) {
    // Each round looks for the file before it is made, so an outdated listing kept from the miss
    // would hide it afterwards. The bytes E4 and C4 are one letter in lower and upper case, so the
    // comparison must fold more than ASCII.
    for (int number = 0; number < 100; ++number) {
        EXPECT_FALSE(fileExists(formatText("s:\\DATA\\t\xE4%d.inv", number)));
        ASSERT_OK(writeFile(formatText("S:\\data\\T\xC4%d.INV", number), ""));
        EXPECT_TRUE(fileExists(formatText("s:\\DATA\\t\xE4%d.inv", number)));
    }
    EXPECT_TRUE(
        fileExistsAsSpelled("s:\\DATA\\T\xC4"
                            "7.INV"));
    // A server that is itself blind to case finds a name by any spelling.
    ASSERT_OK(writeFile("S:\\data\\CASE.TRY", ""));
    const bool hostTellsCase = access((must(toHostPath("S:\\DATA")) / "case.try").c_str(), F_OK) != 0;
    ASSERT_OK(deleteFile("S:\\data\\CASE.TRY"));
    if (hostTellsCase) {
        EXPECT_FALSE(
            fileExistsAsSpelled("S:\\DATA\\t\xE4"
                                "7.inv"));
    }
    EXPECT_FALSE(fileExistsAsSpelled("S:\\DATA"));
    ASSERT_OK(
        deleteFile("S:\\DATA\\t\xE4"
                   "7.inv"));
    // One hundred files were written and number 7 was deleted under another spelling, which leaves
    // 99.
    EXPECT_EQ(must(listDirectory("S:\\DATA", "*.inv")).size(), 99u);

    EXPECT_FALSE(fileExists("C:\\TEMP\\OTHERS"));
    // Made on the host without the library, right after a look that missed it; the next look must
    // still find it.
    std::ofstream((must(toHostPath("C:\\TEMP")) / "others").native);
    EXPECT_TRUE(fileExists("C:\\TEMP\\OTHERS"));
}

/// A job that fills a directory lists it once; what others put there meanwhile is seen once the job ends.
TEST_F(DrivesTest, KeptListingsFollowOwnChangesAndLookAgainAfterwards) {
    const HostPath directory = must(toHostPath("C:\\TEMP"));
    {
        const ListingsKept kept;
        // The look before each write gives the kept listing a chance to be filled, and the look
        // after it shows that writeFile brought it up to date.
        for (int number = 0; number < 40; ++number) {
            EXPECT_FALSE(fileExists(formatText("c:\\temp\\n%d.dat", number)));
            ASSERT_OK(writeFile(formatText("C:\\TEMP\\N%d.DAT", number), "new"));
            EXPECT_TRUE(fileExists(formatText("c:\\temp\\n%d.dat", number)));
        }
        ASSERT_OK(renameFile("C:\\TEMP\\N7.DAT", "C:\\TEMP\\SEVEN.DAT"));
        EXPECT_FALSE(fileExists("c:\\temp\\n7.dat"));
        EXPECT_TRUE(fileExists("c:\\temp\\seven.dat"));
        // Nothing is checked about this file while the listings are kept, as they need not show
        // what others make.
        std::ofstream((directory / "Others").native);
    }
    EXPECT_TRUE(fileExists("C:\\TEMP\\OTHERS"));
    // The renamed file still ends in .DAT, so all 40 count, while "Others" has no extension and
    // does not.
    EXPECT_EQ(must(listDirectory("C:\\TEMP", "*.DAT")).size(), 40u);
}

/// A job that names a directory in another case than it has finds it once, and follows its own changes to it.
TEST_F(DrivesTest, KeptListingsFollowOwnChangesToADirectoryInAnotherCase) {
    const HostPath temp = must(toHostPath("C:\\TEMP"));
    const ListingsKept kept;
    ASSERT_OK(createDirectory("C:\\TEMP\\Apps"));
    for (int number = 0; number < 3; ++number)
        ASSERT_OK(writeFile(formatText("c:\\temp\\APPS\\N%d.DAT", number), "new"));
    // The files were written by way of "APPS" and are counted by way of "Apps": both spellings
    // must lead to one directory.
    EXPECT_EQ(must(listDirectory("C:\\TEMP\\Apps")).size(), 3u);

    ASSERT_OK(renameFile("C:\\TEMP\\Apps", "C:\\TEMP\\Old"));
    // What was kept under the old name has to go for each spelling of it, not only for the one
    // given to renameFile.
    EXPECT_FALSE(fileExists("c:\\temp\\APPS\\N1.DAT"));
    EXPECT_EQ(writeFile("c:\\temp\\APPS\\N3.DAT", "lost").error(), Error::kPathNotFound);
    EXPECT_TRUE(fileExists("c:\\temp\\OLD\\n1.dat"));

    ASSERT_OK(createDirectory("C:\\TEMP\\apps"));
    ASSERT_OK(writeFile("c:\\temp\\APPS\\N9.DAT", "again"));
    // Asks the host directly, so that a wrong kept listing cannot vouch for itself. The file must
    // be in the new "apps", not in the renamed directory.
    EXPECT_TRUE(std::filesystem::exists((temp / "apps" / "N9.DAT").native));
}

TEST_F(DrivesTest, SubdirectoriesAreListedWithoutFilesOrLinks) {
    for (const char* path : {"C:\\TREE\\b\\X", "C:\\TREE\\A\\Y", "C:\\TREE\\C.DIR\\Z", "C:\\TREE\\FILE"}) {
        // For the last path this is C:\TREE, which exists by then; that must count as success.
        ASSERT_OK(createDirectories(directoryOf(path)));
        ASSERT_OK(writeFile(path, ""));
    }
    const HostPath tree = must(toHostPath("C:\\TREE"));
    std::filesystem::create_directory_symlink((tree / "A").native, (tree / "LINK").native);
    std::filesystem::create_directory((tree / "caf\xC3\xA9").native);
    // The order ignores case, since by byte values "b" would follow "C.DIR". The UTF-8 name comes
    // back in the single-byte form that DOS paths use.
    EXPECT_EQ(must(listSubdirectories("C:\\TREE")), (std::vector<std::string>{"A", "b", "C.DIR", "caf\xE9"}));
    EXPECT_EQ(must(listSubdirectories("c:\\tree", "*.DIR")), std::vector<std::string>{"C.DIR"});
    EXPECT_EQ(listSubdirectories("C:\\NONE").error(), Error::kPathNotFound);
}

TEST_F(DrivesTest, EveryHostNameHasADosPath) {
    // Besides a plain name, these are a letter with a single-byte form, a character without one,
    // characters that DOS reserves, and bytes that are not UTF-8. Each must come back unchanged
    // from the trip to a DOS path and back.
    for (const char* name : {"plain name.txt", "caf\xC3\xA9", "\xE6\x96\x87.doc", "a\\b:c*", "\xFF\x7F"}) {
        const HostPath path = site.folder() / name;
        EXPECT_EQ(must(toHostPath(must(pathFromArgument(path.native)))), path) << name;
    }
    EXPECT_EQ(must(toDosPath(Site::root() / "data/../console")), "S:\\console");
}

TEST_F(DrivesTest, SharesAreMappedAndEachDriveKeepsItsDirectory) {
    site.addShare("\\\\SERVER\\VOL");
    ASSERT_OK(createDirectories("\\\\server\\vol\\APPS\\EDIT"));
    EXPECT_EQ(mapDrive('C', "\\\\SERVER\\VOL").error(), Error::kAlreadyExists);
    ASSERT_OK(mapDrive('f', "\\\\SERVER\\VOL\\APPS"));
    ASSERT_OK(setCurrentDirectory("F:\\EDIT"));
    ASSERT_OK(setCurrentDrive('C'));

    EXPECT_EQ(must(fullPath("X")), "C:\\X");
    // Without a backslash after the colon, the path starts from the directory that F: keeps, even
    // though C: is the current drive: the mapped APPS, then EDIT, then X.
    EXPECT_EQ(must(toUncPath("F:X")), "\\\\SERVER\\VOL\\APPS\\EDIT\\X");
    // C: is a local drive, so no share gives its files a UNC name.
    EXPECT_FALSE(toUncPath("C:\\X").ok());
    ASSERT_OK(unmapDrive('F'));
    EXPECT_FALSE(directoryExists("F:\\EDIT"));
}

TEST_F(DrivesTest, WorkstationsDifferAndKeepTheirIdentity) {
    // Held by value, so that it still has the first node after the switch to another workstation.
    const Workstation::Identity first = Workstation::identity();
    site.enterWorkstation("PC2", "");
    EXPECT_NE(Workstation::identity().node, first.node);
    EXPECT_EQ(Workstation::identity().user, "");

    const Workstation::Identity chosen{"PC9", "EVE", 0xCAFE, {0xFE, 2, 3, 4, 5, 6}};
    ASSERT_OK(Workstation::setIdentity(chosen));
    EXPECT_EQ(Workstation::identity().node, chosen.node);
    EXPECT_EQ(Workstation::identity().network, chosen.network);
}

/// A long-lived program may keep what a settings file said, but sees every change on its next look, however
/// the file was changed.
TEST_F(DrivesTest, SettingsFilesAreReadAgainOnceTheyChange) {
    const std::string network = Site::networkFilePath();
    const HostPath host = must(toHostPath(network));
    // Opening the file this way truncates and refills it, so it stays the same file on the host,
    // unlike with writeSetting below.
    const auto writeInPlace = [&](std::string_view server) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a tick of the file times
        std::ofstream(host.native, std::ios::binary) << "[Network]\r\nServer=" << server << "\r\n";
    };
    // Left alone long ago, as settled files are, so that nothing but the file's own times may tell.
    const auto settle = [&] { ASSERT_OK(setModifiedTime(network, 1'000'000'000)); };

    writeInPlace("ONE");
    settle();
    EXPECT_EQ(Site::serverName(), "ONE");
    // The second look may be answered from memory and must agree with the first.
    EXPECT_EQ(Site::serverName(), "ONE");
    writeInPlace("TWO");  // the same size and file time: only the change time differs
    settle();
    EXPECT_EQ(Site::serverName(), "TWO");
    writeInPlace("THREE");
    settle();
    EXPECT_EQ(Site::serverName(), "THREE");
    ASSERT_OK(writeSetting(network, "Network", "Server", "FOUR"));  // a new file in its place
    EXPECT_EQ(Site::serverName(), "FOUR");
    ASSERT_OK(deleteFile(network));
    // With no settings file left, the name is made from the site's id; a value kept from the
    // deleted file would still say FOUR.
    EXPECT_EQ(Site::serverName(), "FS" + Site::id());
}

/// The work of one request looks at each settings file once, and sees one state of it throughout, however
/// deeply its parts nest; the first look after it sees what changed meanwhile.
TEST_F(DrivesTest, ASettingsSnapshotHoldsWhatTheFilesSaidUntilItEnds) {
    const std::string network = Site::networkFilePath();
    ASSERT_OK(writeSetting(network, "Network", "Server", "ONE"));
    ASSERT_OK(writeSetting(network, "Network", "Type", "7"));
    {
        const SettingsSnapshot request;
        // Both settings are read before they are changed, so the snapshot has the old state to
        // hold.
        EXPECT_EQ(Site::serverName(), "ONE");
        EXPECT_EQ(must(Network::current())->type, 7);
        ASSERT_OK(writeSetting(network, "Network", "Server", "TWO"));
        ASSERT_OK(writeSetting(network, "Network", "Type", "8"));
        {
            // An inner snapshot joins the outer one: it does not see the new values, and its end
            // does not release the old ones, as the check after it shows.
            const SettingsSnapshot part;
            EXPECT_EQ(Site::serverName(), "ONE");
            EXPECT_EQ(must(Network::current())->type, 7);
        }
        EXPECT_EQ(Site::serverName(), "ONE");
        // The thread is joined within the snapshot's scope, so it reads the new value while this
        // thread still holds the old one.
        std::thread([] { EXPECT_EQ(Site::serverName(), "TWO") << "another thread has its own look"; }).join();
    }
    // Zero means that no snapshot is open, so the end of the outer one was noticed.
    EXPECT_EQ(SettingsSnapshot::current(), 0u);
    EXPECT_EQ(Site::serverName(), "TWO");
    EXPECT_EQ(must(Network::current())->type, 8);
    {
        const SettingsSnapshot next;
        EXPECT_EQ(Site::serverName(), "TWO");
        ASSERT_OK(deleteFile(network));
        // A deletion is hidden in the same way as a change; only after the snapshot do the
        // defaults apply.
        EXPECT_EQ(Site::serverName(), "TWO");
    }
    EXPECT_EQ(Site::serverName(), "FS" + Site::id());
    EXPECT_EQ(must(Network::current())->type, Network::kDefaultType);
}

}  // namespace
}  // namespace tamrel
