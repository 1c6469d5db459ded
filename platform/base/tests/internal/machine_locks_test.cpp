#include "machine_locks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>

#include "base/faults.h"
#include "base/format.h"
#include "host.h"
#include "sharing.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel::base {
namespace {

constexpr std::string_view kShared = "S:\\data\\SHARED.DAT";
constexpr OpenMode kUpdate{Access::kReadWrite};

/// Files whose locks are taken on the machine first, as on an SMB mount, in a lock folder of the test's
/// own; a child can stand for another machine with a folder of its own.
class MachineLocksTest : public SiteTest {
protected:
    MachineLocksTest() {
        setenv("TAMREL_MACHINE_LOCKS", machine_.path().c_str(), 1);
        emulateFileServer({.sharedHandles = true});
        must(writeFile(kShared, "old"));
    }
    ~MachineLocksTest() override {
        emulateFileServer(outer_);
        unsetenv("TAMREL_MACHINE_LOCKS");
    }

    static HostPath lockFile(std::string_view path = kShared) {
        struct stat status {};
        EXPECT_EQ(stat(must(toHostPath(path)).c_str(), &status), 0);
        const FileId id = idOf(status);
        return machineLockDirectory() / formatText("tamrel-%x-%x.lock", id.device, id.inode);
    }

    /// The type of a lock that another open of the lock file meets there, F_UNLCK for none.
    static short machineLockAt(ByteRange range, short type) {
        const Descriptor file(::open(lockFile().c_str(), O_RDWR | O_CLOEXEC));
        struct flock lock {
            .l_type = type, .l_whence = SEEK_SET, .l_start = static_cast<off_t>(range.offset),
            .l_len = static_cast<off_t>(range.length)
        };
        return file.isOpen() && fcntl(file.number(), F_OFD_GETLK, &lock) == 0 ? lock.l_type : -1;
    }

    static std::size_t openDescriptors() { return must(listHostDirectory(HostPath("/proc/self/fd"))).size(); }

    /// A program of this machine that holds an exclusive lock on the range until it is killed.
    static ChildProcess holder(ByteRange range) {
        return ChildProcess([range] {
            File file = must(File::open(kShared, kUpdate));
            must(file.tryLock(range));
            ChildProcess::pause();
            return 0;
        });
    }

    // On the machine's own disk, as its lock folder is, not on the site's server.
    TempDirectory machine_{"TAMREL_TEST_WORKSTATIONS"};
    TempDirectory otherMachine_{"TAMREL_TEST_WORKSTATIONS"};
    const FileServerQuirks outer_ = emulatedFileServer();
};

TEST_F(MachineLocksTest, TheProgramsOfOneMachineMeetInItsLockFileFirstAndTheLastOneOutDeletesIt) {
    ChildProcess other = holder({100, 10});
    ASSERT_TRUE(other.waitUntilPaused());
    EXPECT_EQ(machineLockAt({105, 1}, F_RDLCK), F_WRLCK);

    File file = must(File::open(kShared, kUpdate));
    EXPECT_EQ(file.tryLock({109, 2}).error(), Error::kLockViolation);
    EXPECT_TRUE(must(file.isLockedByOther({100, 1})));
    ASSERT_OK(file.tryLock({110, 1}));
    EXPECT_EQ(machineLockAt({110, 1}, F_RDLCK), F_WRLCK);

    EXPECT_EQ(other.kill(), kKilled);
    EXPECT_OK(file.tryLock({100, 10}));
    file.close();
    EXPECT_NE(access(lockFile().c_str(), F_OK), 0);
}

TEST_F(MachineLocksTest, ALockThatAnotherMachineRefusesLeavesThisMachinesLockFileAsItWas) {
    ChildProcess other([&] {
        setenv("TAMREL_MACHINE_LOCKS", otherMachine_.path().c_str(), 1);
        File file = must(File::open(kShared, kUpdate));
        must(file.tryLock({10, 1}));
        must(file.tryLock({20, 1}, LockKind::kShared));
        ChildProcess::pause();
        return 0;
    });
    ASSERT_TRUE(other.waitUntilPaused());

    File file = must(File::open(kShared, kUpdate));
    ASSERT_OK(file.tryLock({12, 1}));
    ASSERT_OK(file.tryLock({20, 1}, LockKind::kShared));
    EXPECT_EQ(file.tryLock({8, 6}).error(), Error::kLockViolation);
    EXPECT_EQ(file.tryLock({20, 1}).error(), Error::kLockViolation);

    EXPECT_EQ(machineLockAt({8, 4}, F_WRLCK), F_UNLCK) << "what it did not hold is free again";
    EXPECT_EQ(machineLockAt({12, 1}, F_RDLCK), F_WRLCK) << "what it held stays";
    EXPECT_EQ(machineLockAt({13, 1}, F_WRLCK), F_UNLCK);
    EXPECT_EQ(machineLockAt({20, 1}, F_RDLCK), F_UNLCK) << "still a shared lock";
    EXPECT_EQ(machineLockAt({20, 1}, F_WRLCK), F_RDLCK);
    EXPECT_EQ(other.kill(), kKilled);
}

TEST_F(MachineLocksTest, AProgramsOpensOfOneFileEndNoneOfTheOthersLocksAndLeaveNothingOpen) {
    // Past the end of what is read, as an SMB server refuses a read of bytes that another open has locked.
    constexpr ByteRange kLocked{100, 1};
    File first = must(File::open(kShared, kUpdate));
    ASSERT_OK(first.tryLock(kLocked));
    {
        // More than the variations of flags, so that some must wait for the others to close.
        std::vector<File> others;
        for (int count = 0; count < 6; ++count) others.push_back(must(File::open(kShared, kUpdate)));
        ASSERT_OK(others[1].writeAt(1, asBytes("n"))) << "written in its place, not appended";
        EXPECT_TRUE(must(others[5].isLockedByOther(kLocked)));
    }
    EXPECT_EQ(must(readTextFile(kShared)), "ond");
    const std::size_t descriptors = openDescriptors();
    for (int count = 0; count < 100; ++count) must(File::open(kShared, kUpdate)).close();
    EXPECT_EQ(openDescriptors(), descriptors) << "a second open that comes and goes leaves nothing open";
    EXPECT_EQ(runInChild([] { return must(File::open(kShared, kUpdate)).tryLock(kLocked).ok() ? 1 : 0; }), 0)
        << "the first open's lock outlived the others";

    first.close();
    EXPECT_OK(File::open(kShared, {Access::kReadWrite, Deny::kAll})) << "nothing left open";
    EXPECT_NE(access(lockFile().c_str(), F_OK), 0);
}

TEST_F(MachineLocksTest, ALockFileThatAKilledProgramLeftIsDeletedByTheNextProgram) {
    EXPECT_EQ(runInChild([] {
                  File file = must(File::open(kShared, kUpdate));
                  must(file.tryLock({0, 1}));
                  return kill(getpid(), SIGKILL);
              }),
              kKilled);
    const HostPath left = lockFile();
    ASSERT_EQ(access(left.c_str(), F_OK), 0);
    constexpr std::string_view kOther = "S:\\data\\OTHER.DAT";
    must(writeFile(kOther, "other"));
    EXPECT_EQ(runInChild([&] {
                  File file = must(File::open(kOther, kUpdate));
                  return file.tryLock({0, 1}).ok() && access(left.c_str(), F_OK) != 0 ? 0 : 1;
              }),
              0);
}

TEST_F(MachineLocksTest, ASweepSparesTheLockFileThatWasMadeAfterItsOpenUnderTheSameName) {
    File file = must(File::open(kShared, kUpdate));
    ASSERT_OK(file.tryLock({0, 1}));
    const HostPath path = lockFile();
    // Another program's sweep has opened the lock file; its last user deletes it and a new one is made.
    const Descriptor swept(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    file.close();
    ChildProcess other = holder({0, 1});
    ASSERT_TRUE(other.waitUntilPaused());

    deleteUnusedLockFile(swept.number(), path);
    EXPECT_EQ(machineLockAt({0, 1}, F_RDLCK), F_WRLCK) << "the holder's lock file is still found";
    EXPECT_EQ(other.kill(), kKilled);
}

TEST_F(MachineLocksTest, ReadersThatCannotWriteShareAFileWithTheOtherProgramsOfTheirMachine) {
    // As a user opens it who may not write to it; such an open looks for claims with the host's lock test.
    const HostPath path = must(toHostPath(kShared));
    constexpr int kReading = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    const Descriptor reader = openHostFile(path, kReading);
    ASSERT_EQ(claimSharing(reader.number(), Access::kRead, Deny::kNone, false), Error::kNone);
    EXPECT_EQ(runInChild([&] {
                  const Descriptor other = openHostFile(path, kReading);
                  if (claimSharing(other.number(), Access::kRead, Deny::kNone, false) != Error::kNone)
                      return 1;
                  return findLock(other.number(), {0, 0}, F_WRLCK).valueOr(ByteRange{}) ? 2 : 0;
              }),
              0);
}

TEST_F(MachineLocksTest, OpeningAndClosingAFileThatTheProgramKeepsOpenLeavesNothingOpen) {
    const auto openCount = [] { return must(listHostDirectory(HostPath("/proc/self/fd"))).size(); };
    File kept = must(File::open(kShared, kUpdate));
    ASSERT_OK(kept.tryLock({0, 1}));
    must(File::open(kShared, kUpdate)).close();
    const std::size_t before = openCount();
    for (int count = 0; count < 10; ++count) {
        File other = must(File::open(kShared, kUpdate));
        ASSERT_OK(other.tryLock({1, 1}));
        EXPECT_TRUE(must(other.isLockedByOther({0, 1})));
    }
    EXPECT_EQ(openCount(), before);
}

TEST_F(MachineLocksTest, ALockFileThatAnotherUserMadeServesThisOneToo) {
    // In a folder that all users may write to, as the machine's own is; where the machine guards the files
    // of such folders, it refuses to open another user's with O_CREAT.
    ASSERT_EQ(chmod(machine_.path().c_str(), 01777), 0);
    {
        const Descriptor made(::open(lockFile().c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        ASSERT_TRUE(made.isOpen());
        ASSERT_EQ(fchmod(made.number(), 0666), 0);
        ASSERT_EQ(fchown(made.number(), 65534, 65534), 0);
    }
    File file = must(File::open(kShared, kUpdate));
    ASSERT_OK(file.tryLock({0, 1}));
    EXPECT_EQ(machineLockAt({0, 1}, F_RDLCK), F_WRLCK);
}

TEST_F(MachineLocksTest, NoLockIsTakenAtTheServerWhileTheMachinesLockFileCannotBeHad) {
    // Its last user stopped while it deleted it, holding the presence byte that every user holds.
    Descriptor deleter(::open(lockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    ASSERT_TRUE(deleter.isOpen());
    struct flock presence {
        .l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = LLONG_MAX - 1, .l_len = 1
    };
    ASSERT_EQ(fcntl(deleter.number(), F_OFD_SETLK, &presence), 0);

    const HostPath path = must(toHostPath(kShared));
    const Descriptor open = openHostFile(path, O_RDWR | O_CLOEXEC);
    EXPECT_EQ(setLock(open.number(), {10, 1}, F_WRLCK), Error::kLockViolation);
    const Descriptor server(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    struct flock atServer {
        .l_type = F_WRLCK, .l_whence = SEEK_SET, .l_start = 0, .l_len = 0
    };
    ASSERT_EQ(fcntl(server.number(), F_OFD_GETLK, &atServer), 0);
    EXPECT_EQ(atServer.l_type, F_UNLCK) << "nothing was taken past the machine";

    deleter = Descriptor();
    EXPECT_EQ(setLock(open.number(), {10, 1}, F_WRLCK), Error::kNone);
    EXPECT_EQ(machineLockAt({10, 1}, F_RDLCK), F_WRLCK);
}

TEST_F(MachineLocksTest, AChildThatClosesTheOpensItInheritedLeavesTheLockFileToItsParent) {
    File file = must(File::open(kShared, kUpdate));
    ASSERT_OK(file.tryLock({0, 1}));
    EXPECT_EQ(runInChild([&] {
                  file.close();
                  return 0;
              }),
              0);
    EXPECT_EQ(machineLockAt({0, 1}, F_RDLCK), F_WRLCK);
    EXPECT_EQ(runInChild([] { return must(File::open(kShared, kUpdate)).tryLock({0, 1}).ok() ? 1 : 0; }), 0);
    file.close();
    EXPECT_NE(access(lockFile().c_str(), F_OK), 0);
}

TEST_F(MachineLocksTest, AnOpenKeptForOthersWithItsHandleGivesUpItsSharingModeAndLocksAtItsClose) {
    // More opens than variations of flags: the last shares its handle with the one before.
    std::vector<File> readers;
    for (int count = 0; count < 4; ++count) readers.push_back(must(File::open(kShared, {Access::kRead})));
    ASSERT_OK(readers.back().tryLock({0, 2}, LockKind::kShared));
    {
        File denying = must(File::open(kShared, {Access::kRead, Deny::kWrite}));
        ASSERT_OK(denying.tryLock({1, 2}, LockKind::kShared));
        ASSERT_OK(denying.tryLock({5, 1}, LockKind::kShared));
    }
    EXPECT_EQ(runInChild([] {
                  Result<File> file = File::open(kShared, kUpdate);
                  if (!file) return 1;  // Its denial stayed.
                  return file->tryLock({5, 1}).ok() && !file->tryLock({0, 1}).ok() ? 0 : 2;
              }),
              0);
}

TEST_F(MachineLocksTest, ALockThatOnlyTheClientsTableRefusedIsGivenUpAtTheServerUnlessThatEndsAnothers) {
    // The server keeps what it granted though the client refused it.
    emulateFileServer({.refusedLocksStay = true, .sharedHandles = true});
    File file = must(File::open(kShared, kUpdate));
    // Code of this program's that locks past this library, with the open's flags and so over SMB its handle:
    // the server grants a shared lock over that one's, and only the client's table refuses it.
    const Descriptor outside(
        ::open(must(toHostPath(kShared)).c_str(), fcntl(file.descriptor(), F_GETFL) | O_CLOEXEC));
    const auto lockOutside = [&](off_t offset, off_t length, short type) {
        struct flock lock {
            .l_type = type, .l_whence = SEEK_SET, .l_start = offset, .l_len = length
        };
        return fcntl(outside.number(), F_OFD_SETLK, &lock);
    };
    const auto lockInside = [&](off_t offset, short type) {
        struct flock lock {
            .l_type = type, .l_whence = SEEK_SET, .l_start = offset, .l_len = 1
        };
        return fcntl(file.descriptor(), F_OFD_SETLK, &lock) == 0 ? 0 : errno;
    };
    // A real client may have given the outside open a handle of its own, whose locks the server refuses.
    ASSERT_EQ(lockOutside(50, 1, F_WRLCK), 0);
    const int shared = lockInside(50, F_RDLCK);
    ASSERT_EQ(lockInside(50, F_UNLCK), 0);
    ASSERT_EQ(lockOutside(50, 1, F_UNLCK), 0);
    if (shared != EAGAIN) GTEST_SKIP() << "the client gave the outside open a handle of its own";
    ASSERT_EQ(lockOutside(10, 2, F_WRLCK), 0);
    ASSERT_EQ(lockOutside(31, 1, F_WRLCK), 0);

    EXPECT_EQ(file.tryLock({8, 3}, LockKind::kShared).error(), Error::kLockViolation);
    // An unlock at the server would end the other open's lock too.
    EXPECT_EQ(file.tryLock({30, 2}, LockKind::kShared).error(), Error::kLockViolation);
    EXPECT_EQ(machineLockAt({8, 24}, F_WRLCK), F_UNLCK) << "nothing left on the machine";
    ASSERT_EQ(lockOutside(10, 2, F_UNLCK), 0);
    ASSERT_EQ(lockOutside(31, 1, F_UNLCK), 0);

    File other = must(File::open(kShared, kUpdate));  // With other flags, and so a handle of its own.
    EXPECT_OK(other.tryLock({9, 1})) << "nothing left at the server";
    EXPECT_EQ(other.tryLock({31, 1}).error(), Error::kLockViolation) << "kept at the server";
}

}  // namespace
}  // namespace tamrel::base
