#include "base/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "base/faults.h"
#include "base/file_system.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel {
namespace {

constexpr std::string_view kShared = "S:\\data\\SHARED.DAT";
constexpr OpenMode kUpdate{Access::kReadWrite};

/// How a file server differs: no rename onto an open file, no answer from the host's lock test, and locks
/// that bar reads and writes and are kept as they were asked for.
constexpr FileServerQuirks kFileServer{true, true, true};

class FileTest : public SiteTest {
protected:
    FileTest() { must(writeFile(kShared, "old")); }
    // Back to what the process was started with, which may be a file server's rules.
    ~FileTest() override { emulateFileServer(outer_); }

    static std::string contents() { return must(readTextFile(kShared)); }
    static std::size_t filesInDirectory() { return must(listDirectory("S:\\data")).size(); }

    const FileServerQuirks outer_ = emulatedFileServer();
};

/// Whether a lock on the range is refused to another client of the file's server: over SMB another mount of
/// the share, made with a connection of its own, where TAMREL_TEST_OTHER_CLIENT ("MOUNT=OTHER") names one;
/// elsewhere another process, which the server tells apart.
bool isHeldForOtherClients(std::string_view path, ByteRange range) {
    std::string host = must(toHostPath(path)).native;
    const std::string mapping(textOf(std::getenv("TAMREL_TEST_OTHER_CLIENT")));
    if (const std::size_t equals = mapping.find('='); equals != std::string::npos) {
        const std::string mount = mapping.substr(0, equals) + "/";
        if (host.starts_with(mount)) host = mapping.substr(equals + 1) + "/" + host.substr(mount.size());
    }
    return runInChild([&] {
               const Descriptor file(open(host.c_str(), O_RDWR | O_CLOEXEC));
               struct flock lock {
                   .l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = static_cast<off_t>(range.offset),
                   .l_len = static_cast<off_t>(range.length)
               };
               if (!file.isOpen()) return 2;
               return fcntl(file.number(), F_OFD_SETLK, &lock) == 0 ? 0 : 1;
           }) == 1;
}

TEST_F(FileTest, WhatIsMadeInAGroupsDirectoryServesTheWholeGroup) {
    const ScopeExit restore([old = umask(077)] { umask(old); });
    const auto modeOf = [](const std::string& path) {
        struct stat status {};
        stat(must(toHostPath(path)).c_str(), &status);
        return status.st_mode & ACCESSPERMS;
    };
    const struct {
        mode_t parent, directory, file;
    } kCases[] = {{02770, 0770, 0660}, {0770, 0700, 0600}, {02750, 0700, 0600}, {03770, 0700, 0600}};
    must(writeFile("C:\\MODEL", "x"));
    must(writeFile("C:\\TEMPLATE", "x"));
    ASSERT_EQ(chmod(must(toHostPath("C:\\TEMPLATE")).c_str(), 0644), 0);  // As it is installed.
    for (const auto& [parent, directory, file] : kCases) {
        const std::string top = "S:\\" + std::to_string(parent), below = top + "\\A\\B";
        must(createDirectory(top));
        ASSERT_EQ(chmod(must(toHostPath(top)).c_str(), parent), 0);
        must(createDirectories(below));
        must(writeFile(below + "\\WRITTEN", "x"));
        must(appendToFile(below + "\\APPENDED", "x"));
        must(copyFile("C:\\MODEL", below + "\\COPIED"));
        must(copyFile("C:\\TEMPLATE", below + "\\MADE", {.asNewFile = true}));
        EXPECT_EQ(modeOf(below), directory) << top;
        for (const char* name : {"\\WRITTEN", "\\APPENDED", "\\COPIED", "\\MADE"})
            EXPECT_EQ(modeOf(below + name), file) << below << name;

        const std::string secret = must(File::createUnique(below, "~", "TMP", /*ownerOnly=*/true)).path();
        must(appendToFile(secret, "x"));
        must(writeFile(secret, "x"));
        EXPECT_EQ(modeOf(secret), 0600U);
    }
}

TEST_F(FileTest, AnotherWorkstationsLockAndOpenLastUntilItDies) {
    constexpr ByteRange kLocked{100, 10};
    ChildProcess other([&] {
        site.enterWorkstation("PC2", "BOB");
        File file = must(File::open(kShared, kUpdate));
        must(file.tryLock(kLocked));
        ChildProcess::pause();
        return 0;
    });
    ASSERT_TRUE(other.waitUntilPaused());

    EXPECT_EQ(deleteFile(kShared).error(), Error::kSharingViolation);
    EXPECT_EQ(writeFile(kShared, "new").error(), Error::kSharingViolation);
    EXPECT_EQ(renameFile(kShared, "S:\\data\\MOVED").error(), Error::kSharingViolation);
    File file = must(File::open(kShared, kUpdate));
    EXPECT_EQ(file.tryLock({109, 1}).error(), Error::kLockViolation);
    EXPECT_OK(file.tryLock({110, 1}));

    // Learnt by trying, which leaves nothing behind.
    emulateFileServer(kFileServer);
    EXPECT_TRUE(must(file.isLockedByOther({105, 1})));
    EXPECT_FALSE(must(File::open(kShared)).isLockedByOther({111, 1}).valueOr(true));
    EXPECT_OK(must(File::open(kShared, kUpdate)).tryLock({111, 1}));

    EXPECT_EQ(other.kill(), kKilled);
    EXPECT_OK(file.tryLock(kLocked));
    file.close();
    EXPECT_OK(deleteFile(kShared));
}

TEST_F(FileTest, TheLocksOfAnOpenOutliveTheTriesAndTheOpensOfOthersOnItsMachine) {
    constexpr ByteRange kHeld{100, 10};
    ChildProcess holder([&] {
        File file = must(File::open(kShared, kUpdate));
        must(file.tryLock(kHeld));
        ChildProcess::pause();
        return 0;
    });
    ASSERT_TRUE(holder.waitUntilPaused());
    // Another program of the machine tries, looks and gives up, as waiters do.
    EXPECT_EQ(runInChild([&] {
                  File file = must(File::open(kShared, kUpdate));
                  const bool refused =
                      file.tryLock({105, 1}).error() == Error::kLockViolation &&
                      file.tryLock(kHeld, LockKind::kShared).error() == Error::kLockViolation &&
                      must(file.isLockedByOther(kHeld));
                  return refused ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(isHeldForOtherClients(kShared, kHeld)) << "after another program's tries";

    // A second open of this program's comes and goes while the first holds a lock.
    File file = must(File::open(kShared, kUpdate));
    ASSERT_OK(file.tryLock({200, 1}));
    EXPECT_TRUE(must(must(File::open(kShared, kUpdate)).isLockedByOther({200, 1})));
    EXPECT_TRUE(isHeldForOtherClients(kShared, {200, 1})) << "after a second open closed";
    EXPECT_TRUE(isHeldForOtherClients(kShared, kHeld));

    EXPECT_EQ(holder.kill(), kKilled);
    EXPECT_FALSE(isHeldForOtherClients(kShared, kHeld));
}

/// The file at `path` through the other mount that `variable` names ("MOUNT=OTHER"), as a path of drive Z:;
/// empty where it names none for the file.
std::string throughOtherMount(std::string_view path, const char* variable) {
    const std::string mapping(textOf(std::getenv(variable)));
    const std::size_t equals = mapping.find('=');
    const std::string host = must(toHostPath(path)).native;
    if (equals == std::string::npos || !host.starts_with(mapping.substr(0, equals) + "/")) return {};
    std::string other = "Z:" + mapping.substr(equals + 1) + host.substr(equals);
    std::ranges::replace(other, '/', '\\');
    return other;
}

TEST_F(FileTest, TheProgramsOfOneMachineThatReachAFileThroughTwoMountsOfItsShareAreKeptApart) {
    // The file shows under two devices, and so with two lock files of the machine's: the server keeps the
    // opens through the two mounts apart, even where they have the same flags. One mount of the share has a
    // connection of its own, the other was made without and with other options.
    bool tried = false;
    for (const char* variable : {"TAMREL_TEST_OTHER_CLIENT", "TAMREL_TEST_SECOND_MOUNT"}) {
        const std::string other = throughOtherMount(kShared, variable);
        if (other.empty()) continue;
        tried = true;
        SCOPED_TRACE(other);
        File file = must(File::open(kShared, kUpdate));
        ASSERT_OK(file.tryLock({300, 1}));
        ASSERT_OK(file.tryLock({310, 1}, LockKind::kShared));
        File beside = must(File::open(other, kUpdate));
        EXPECT_EQ(beside.tryLock({300, 1}).error(), Error::kLockViolation) << "in the same program";
        EXPECT_EQ(beside.tryLock({310, 1}).error(), Error::kLockViolation);
        ASSERT_OK(beside.tryLock({320, 1}));
        EXPECT_EQ(runInChild([&] {
                      File mine = must(File::open(kShared, kUpdate));
                      File theirs = must(File::open(other, kUpdate));
                      const bool refused = mine.tryLock({320, 1}).error() == Error::kLockViolation &&
                                           theirs.tryLock({300, 1}).error() == Error::kLockViolation;
                      return refused ? 0 : 1;
                  }),
                  0)
            << "in another program";
        beside.close();
        EXPECT_OK(file.tryLock({320, 1})) << "its close ended its lock";
    }
    if (!tried) GTEST_SKIP() << "no other mount of the site's share";
}

TEST_F(FileTest, AnUnlockEndsWholeLocksAndAServerNeitherConvertsNorSplitsOne) {
    File file = must(File::open(kShared, kUpdate));
    File other = must(File::open(kShared, kUpdate));
    ASSERT_OK(file.tryLock({0, 1}));
    ASSERT_OK(file.tryLock({1, 1}));
    ASSERT_OK(file.tryLock({1, 1})) << "a lock held already";
    ASSERT_OK(file.tryLock({5, 1}));
    ASSERT_OK(file.unlock({0, 4}));
    EXPECT_OK(other.tryLock({0, 2}));
    EXPECT_TRUE(must(other.isLockedByOther({5, 1}))) << "a lock beyond the range";
    ASSERT_OK(other.unlock({0, 2}));
    ASSERT_OK(file.unlock({5, 1}));

    emulateFileServer(kFileServer);
    ASSERT_OK(file.tryLock({0, 4}, LockKind::kShared));
    EXPECT_EQ(file.tryLock({0, 4}).error(), Error::kLockViolation);
    EXPECT_EQ(file.unlock({0, 2}).error(), Error::kLockViolation);
    EXPECT_TRUE(must(other.isLockedByOther({3, 1})));
    EXPECT_EQ(file.writeAt(2, asBytes("x")).error(), Error::kAccessDenied) << "over its own shared lock";
    ASSERT_OK(file.unlock({0, 4}));
    EXPECT_OK(other.tryLock({0, 4}));
}

TEST_F(FileTest, ALockThatTheServerGrantedButTheClientRefusedDoesNotStay) {
    emulateFileServer({.refusedLocksStay = true});
    File holder = must(File::open(kShared, kUpdate));
    File file = must(File::open(kShared, kUpdate));
    File third = must(File::open(kShared, kUpdate));
    ASSERT_OK(holder.tryLock({10, 1}));
    ASSERT_OK(holder.tryLock({20, 4}));
    ASSERT_OK(file.tryLock({30, 1}));
    EXPECT_EQ(file.tryLock({10, 1}).error(), Error::kLockViolation);
    EXPECT_EQ(file.tryLock({10, 1}, LockKind::kShared).error(), Error::kLockViolation);
    EXPECT_TRUE(must(file.isLockedByOther({20, 4})));
    ASSERT_OK(holder.unlock({10, 1}));
    ASSERT_OK(holder.unlock({20, 4}));

    EXPECT_OK(third.tryLock({10, 1})) << "the refused tries left nothing";
    EXPECT_OK(third.tryLock({20, 4}));
    EXPECT_EQ(third.tryLock({30, 1}).error(), Error::kLockViolation) << "the open keeps its own lock";
    ASSERT_OK(third.unlock({10, 1}));
    EXPECT_OK(file.tryLock({10, 1}));
}

TEST_F(FileTest, ALookAtARangePartlyHeldTriesTheRestAndLeavesTheOwnLockAsItWas) {
    // The server's own lock test sees nothing here, so only a try can find the other open's lock.
    emulateFileServer(kFileServer);
    File file = must(File::open(kShared, kUpdate));
    File other = must(File::open(kShared, kUpdate));
    ASSERT_OK(file.tryLock({10, 1}));
    ASSERT_OK(file.tryLock({14, 2}, LockKind::kShared));
    ASSERT_OK(other.tryLock({12, 1}, LockKind::kShared));
    EXPECT_TRUE(must(file.isLockedByOther({10, 4})));
    EXPECT_FALSE(must(file.isLockedByOther({10, 6}, LockKind::kShared)));
    EXPECT_FALSE(must(file.isLockedByOther({8, 3}))) << "nobody but itself there";
    EXPECT_EQ(other.tryLock({10, 1}, LockKind::kShared).error(), Error::kLockViolation) << "still exclusive";
    EXPECT_EQ(other.tryLock({15, 1}).error(), Error::kLockViolation) << "still held";
    ASSERT_OK(other.unlock({12, 1}));
    EXPECT_FALSE(must(file.isLockedByOther({9, 8})));
    EXPECT_OK(other.tryLock({11, 3})) << "the looks left nothing behind";
    EXPECT_OK(other.tryLock({16, 1}));
}

TEST_F(FileTest, OnAFileServerAReplacementStillTakesOneStepAndWaitsForNobody) {
    emulateFileServer(kFileServer);
    ASSERT_OK(writeFile(kShared, "new"));
    ASSERT_OK(writeFile("S:\\data\\OTHER", "other"));
    EXPECT_EQ(contents(), "new");
    {
        const File holder = must(File::open(kShared));
        EXPECT_EQ(writeFile(kShared, "newer").error(), Error::kSharingViolation);
        EXPECT_EQ(renameFile("S:\\data\\OTHER", kShared, IfExists::kReplace).error(),
                  Error::kSharingViolation);
        EXPECT_EQ(deleteFile(kShared).error(), Error::kSharingViolation);
        EXPECT_EQ(contents(), "new");
    }
    ASSERT_OK(renameFile("S:\\data\\OTHER", kShared, IfExists::kReplace));
    EXPECT_EQ(contents(), "other");
    EXPECT_EQ(filesInDirectory(), 1u);
}

TEST_F(FileTest, AReplacementFollowsOneWhoseOldFileAReaderStillHasOpen) {
    ASSERT_OK(writeFile(kShared, "first"));
    // As a program that reads a file without claiming a sharing mode; a file server may keep the name of the
    // old file, deleted under it, until it closes it.
    const Descriptor reader(::open(must(toHostPath(kShared)).c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(reader.isOpen());
    for (const char* const next : {"second", "third", "fourth"}) {
        ASSERT_OK(writeFile(kShared, next));
        EXPECT_EQ(contents(), next);
    }
    char first[5];
    EXPECT_EQ(pread(reader.number(), first, sizeof first, 0), 5);
    EXPECT_EQ(std::string_view(first, sizeof first), "first");
}

// Where the old file is moved aside, a replacer that died may have left it, or the new one, under a name
// beside the file.
TEST_F(FileTest, WhatADeadReplacerLeftBesideAFileGoesWithTheNextReplacement) {
    emulateFileServer(kFileServer);
    for (const char* const suffix : {"~NEW", "~OLD", "~DEL"})
        ASSERT_OK(writeFile(std::string(kShared) + suffix, "left"));
    ASSERT_OK(writeFile(kShared, "new"));
    EXPECT_EQ(contents(), "new");
    EXPECT_EQ(filesInDirectory(), 1u);
}

TEST_F(FileTest, SharingModesDecideWhoElseMayOpen) {
    const struct {
        OpenMode first;
        OpenMode second;
        bool allowed;
    } cases[] = {
        {{Access::kReadWrite, Deny::kNone}, {Access::kReadWrite, Deny::kNone}, true},
        {{Access::kRead, Deny::kWrite}, {Access::kRead, Deny::kWrite}, true},
        {{Access::kRead, Deny::kWrite}, {Access::kRead, Deny::kNone}, true},
        {{Access::kReadWrite, Deny::kNone}, {Access::kRead, Deny::kWrite}, false},
        {{Access::kRead, Deny::kWrite}, {Access::kWrite, Deny::kNone}, false},
        {{Access::kWrite, Deny::kNone}, {Access::kRead, Deny::kWrite}, false},
        {{Access::kWrite, Deny::kRead}, {Access::kWrite, Deny::kNone}, true},
        {{Access::kRead, Deny::kAll}, {Access::kRead, Deny::kNone}, false},
        {{Access::kRead, Deny::kWrite}, {Access::kWrite, Deny::kNone, Creation::kCreateAlways}, false},
    };
    // Also where the host's lock test sees nothing, as over a network.
    for (const FileServerQuirks& server : {FileServerQuirks{}, kFileServer}) {
        emulateFileServer(server);
        for (const auto& each : cases) {
            const File first = must(File::open(kShared, each.first));
            EXPECT_EQ(File::open(kShared, each.second).error(),
                      each.allowed ? Error::kNone : Error::kSharingViolation)
                << "case " << &each - cases << (server.any() ? " on a file server" : "");
        }
    }
    EXPECT_EQ(contents(), "old") << "a refused create must not empty the file";
}

TEST_F(FileTest, AnOpenWaitsItsTurnBehindSlowOpens) {
    // Every open passes a gate beyond the end of the file. Where many come at once over a slow link, the
    // ones in front hold it for seconds between them: the next waits, and is not told the file is in use.
    constexpr ByteRange kGate{(std::uint64_t{1} << 62) + 8, 1};
    constexpr std::int64_t kHeldMicroseconds = 6'000'000;
    ChildProcess others([&] {
        File file = must(File::open(kShared, kUpdate));
        must(file.tryLock(kGate));
        ChildProcess::pause();
        sleepRealMicroseconds(kHeldMicroseconds);
        return 0;
    });
    ASSERT_TRUE(others.waitUntilPaused());
    const std::int64_t started = realMicroseconds();
    others.resume();
    EXPECT_OK(File::open(kShared, kUpdate).status());
    EXPECT_GE(realMicroseconds() - started, kHeldMicroseconds);
}

TEST_F(FileTest, AStartedProgramInheritsNoLock) {
    File file = must(File::open(kShared, kUpdate));
    ASSERT_OK(file.tryLock({0, 1}));
    Process sleeper = must(Process::start({must(findProgram("sleep")), {"60"}}));
    file.close();
    // The host reports the start a moment before it closes the descriptors of the new program.
    file = must(File::open(kShared, kUpdate));
    for (Backoff backoff(10'000); must(file.isLockedByOther({0, 1})) && backoff.wait();) continue;
    EXPECT_OK(file.tryLock({0, 1}));
    sleeper.kill();
    EXPECT_EQ(sleeper.wait(), kKilled);
}

TEST_F(FileTest, AReplacementIsAllOrNothing) {
    // Also where the old file has to be moved aside first, since renaming onto it would delete it; whoever
    // finds its name missing then finishes the work.
    for (const FileServerQuirks& server : {FileServerQuirks{}, kFileServer}) {
        emulateFileServer(server);
        const char* const where = server.any() ? "on a file server" : "on a disk";
        must(writeFile(kShared, "old"));
        const std::size_t files = filesInDirectory();  // With the drafts of those killed on a disk.
        for (std::uint64_t nth = 1;; ++nth) {
            injectFault(Fault::kDiskFull, nth);
            const Status status = writeFile(kShared, "new");
            if (!clearFault()) break;
            EXPECT_EQ(status.error(), Error::kDiskFull) << where << ", write " << nth;
            EXPECT_EQ(contents(), "old") << where << ", write " << nth;
            EXPECT_EQ(filesInDirectory(), files) << where << ", write " << nth;
        }
        const auto dieAt = [](std::uint64_t nth) {
            injectFault(Fault::kKill, nth);
            return writeFile(kShared, "newer").ok() ? 0 : 1;
        };
        for (std::uint64_t nth = 1; runInChild([&] { return dieAt(nth); }) == kKilled; ++nth) {
            // The first to look, here a copy that finds its target, finishes the work.
            EXPECT_TRUE(FoundFile::find(kShared).info().ok()) << where << ", write " << nth;
            const std::string seen = contents();
            EXPECT_TRUE(seen == "new" || seen == "newer") << where << ", write " << nth << ": " << seen;
        }
        EXPECT_EQ(contents(), "newer") << where;
    }
}

TEST_F(FileTest, AReplacementWithADraftOfAFixedNameFollowsOneThatDiedAtAnyWrite) {
    // Where the old file is moved aside, the draft is first linked into its place: one that died after that
    // left the draft's name on the new file, which the next must neither keep nor take for the file.
    for (const FileServerQuirks& server : {FileServerQuirks{}, kFileServer}) {
        emulateFileServer(server);
        const char* const where = server.any() ? "on a file server" : "on a disk";
        const auto replace = [](std::string_view text) {
            Result<FileReplacement> replacement = FileReplacement::begin(kShared, "$$$");
            return replacement && replacement->file().write(asBytes(text)).ok() && replacement->commit().ok()
                       ? 0
                       : 1;
        };
        const auto dieAt = [&](std::uint64_t nth) {
            injectFault(Fault::kKill, nth);
            return replace("new");
        };
        for (std::uint64_t nth = 1; runInChild([&] { return dieAt(nth); }) == kKilled; ++nth) {
            EXPECT_EQ(replace("next"), 0) << where << ", write " << nth;
            EXPECT_EQ(contents(), "next") << where << ", write " << nth;
            EXPECT_EQ(filesInDirectory(), 1u) << where << ", write " << nth;
        }
        EXPECT_EQ(contents(), "new") << where;
    }
}

TEST_F(FileTest, AReplacementKeepsNameModeAndLinks) {
    const HostPath hostPath = must(toHostPath(kShared));
    ASSERT_EQ(chmod(hostPath.c_str(), 0750), 0);
    ASSERT_EQ(symlink(hostPath.c_str(), must(toHostPath("S:\\LINK")).c_str()), 0);
    ASSERT_OK(writeFile("s:\\DATA\\shared.dat", "second"));
    ASSERT_OK(writeFile("S:\\LINK", "third"));

    EXPECT_EQ(contents(), "third");
    EXPECT_EQ(filesInDirectory(), 1u);
    EXPECT_TRUE(must(fileInfo(kShared)).isExecutable);
    EXPECT_TRUE(must(fileInfo("S:\\LINK")).isLink);

    FileReplacement rival = must(FileReplacement::begin(kShared));
    EXPECT_EQ(rival.commitAsNew().error(), Error::kAlreadyExists);
}

TEST_F(FileTest, AReplacementBegunWhereItsFileWasFoundPutsItThere) {
    const HostPath hostPath = must(toHostPath(kShared));
    ASSERT_EQ(symlink(hostPath.c_str(), must(toHostPath("S:\\LINK")).c_str()), 0);
    for (const std::string_view path : {"s:\\DATA\\shared.dat", "S:\\LINK"}) {
        const FoundFile found = FoundFile::find(path);
        EXPECT_EQ(must(found.info()).size, contents().size());
        FileReplacement replacement = must(FileReplacement::begin(found));
        const std::string text = "by " + std::string(path);
        ASSERT_OK(replacement.file().write(asBytes(text)));
        ASSERT_OK(replacement.commit());
        EXPECT_EQ(contents(), text);
        EXPECT_EQ(filesInDirectory(), 1u);
    }
    EXPECT_TRUE(must(fileInfo("S:\\LINK")).isLink);

    // A name that only its case tells apart has come in since the look-up.
    const FoundFile missing = FoundFile::find("S:\\data\\NEW.DAT");
    EXPECT_EQ(missing.info().error(), Error::kFileNotFound);
    {
        FileReplacement late = must(FileReplacement::begin(missing));
        ASSERT_OK(writeFile("S:\\data\\new.dat", "rival"));
        ASSERT_EQ(access((must(toHostPath("S:\\data")) / "new.dat").c_str(), F_OK), 0);
        EXPECT_EQ(late.commitAsNew().error(), Error::kAlreadyExists);
    }
    EXPECT_EQ(must(readTextFile("S:\\data\\NEW.DAT")), "rival");
    EXPECT_EQ(filesInDirectory(), 2u);
}

TEST_F(FileTest, AReadOnlyFileIsSafeEvenFromRoot) {
    ASSERT_OK(setReadOnly(kShared, true));
    EXPECT_EQ(must(fileInfo(kShared)).attributes, attribute::kArchive | attribute::kReadOnly);
    EXPECT_EQ(File::open(kShared, kUpdate).error(), Error::kAccessDenied);
    EXPECT_EQ(writeFile(kShared, "new").error(), Error::kAccessDenied);
    EXPECT_EQ(deleteFile(kShared).error(), Error::kAccessDenied);
}

TEST_F(FileTest, OnlyRegularFilesOpen) {
    ASSERT_EQ(mkfifo(must(toHostPath("C:\\PIPE")).c_str(), 0600), 0);
    EXPECT_EQ(File::open("C:\\PIPE").error(), Error::kAccessDenied);
    EXPECT_EQ(readFile("C:\\PIPE").error(), Error::kAccessDenied);
    EXPECT_EQ(File::open("C:\\TEMP").error(), Error::kAccessDenied);
    EXPECT_EQ(File::open("C:\\TEMP\\NONE").error(), Error::kFileNotFound);
    EXPECT_EQ(File::open("C:\\NONE\\NONE").error(), Error::kPathNotFound);
}

TEST_F(FileTest, ACopyKeepsTheTimeAndCanBeCancelled) {
    const DateTime when{1996, 7, 4, 10, 20, 30};
    ASSERT_OK(setModifiedTime(kShared, fromLocalTime(when)));
    ASSERT_OK(copyFile(kShared, "C:\\COPY"));
    EXPECT_EQ(must(readTextFile("C:\\COPY")), "old");
    EXPECT_EQ(must(fileInfo("C:\\COPY")).dosTime().toDateTime(), when);

    const CopyOptions cancelled{.progress = [](std::uint64_t copied) { return copied < 2; }, .pieceSize = 1};
    EXPECT_EQ(copyFile("C:\\COPY", "S:\\data\\HALF", cancelled).error(), Error::kCancelled);
    EXPECT_EQ(filesInDirectory(), 1u);
}

TEST_F(FileTest, RemovingATreeFollowsNoLinkAndSparesARoot) {
    ASSERT_OK(createDirectories("C:\\A\\B"));
    ASSERT_EQ(symlink(must(toHostPath("S:\\data")).c_str(), must(toHostPath("C:\\A\\B\\LINK")).c_str()), 0);
    EXPECT_EQ(removeDirectory("C:\\A").error(), Error::kNotEmpty);
    EXPECT_OK(removeTree("C:\\A"));
    EXPECT_EQ(removeTree("S:\\data\\..").error(), Error::kAccessDenied);
    EXPECT_EQ(contents(), "old");
}

}  // namespace
}  // namespace tamrel
