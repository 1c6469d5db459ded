#include "base/file_view.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include "base/faults.h"
#include "base/file_system.h"
#include "testing/test.h"

namespace tamrel {
namespace {

constexpr std::string_view kPath = "C:\\VIEWED.DAT";
constexpr std::uint64_t kPage = 4096;

Bytes filled(std::size_t size, std::uint8_t value) {
    return Bytes(size, value);
}

class FileViewTest : public SiteTest {
protected:
    FileViewTest() {
        must(writeFile(kPath, filled(3 * kPage, 1)));
        writer_ = must(File::open(kPath, {Access::kReadWrite}));
        reader_ = must(File::open(kPath));
    }
    // Back to what the process was started with, which may be a file server's rules.
    ~FileViewTest() override { emulateFileServer(outer_); }

    /// A view of a file on a file server, or under its rules, declines every read, which leaves nothing here
    /// to check.
    bool servesHere() const {
        struct statfs system {};
        return !emulatedFileServer().any() && statfs(must(toHostPath("C:\\")).c_str(), &system) == 0 &&
               (system.f_type == EXT4_SUPER_MAGIC || system.f_type == TMPFS_MAGIC);
    }

    const FileServerQuirks outer_ = emulatedFileServer();
    File writer_;
    File reader_;
};

TEST_F(FileViewTest, ReadsWhatAnyOpenWroteLastAndNothingOutsideTheFile) {
    if (!servesHere()) GTEST_SKIP() << "The sites of this run lie on a file server.";
    FileView view(reader_, kPage);
    Bytes read(100);
    Bytes untouched(100, 9);
    EXPECT_FALSE(view.read(3 * kPage - 99, untouched));  // past the end, before anything is mapped
    ASSERT_TRUE(view.read(kPage + 10, read));
    EXPECT_EQ(read, filled(100, 1));

    // What another open writes is there at once, where the file grows a little and where it grows far past
    // what was mapped before.
    must(writer_.writeAt(kPage + 10, filled(100, 2)));
    must(writer_.writeAt(5 * kPage, filled(kPage, 3)));
    ASSERT_TRUE(view.read(kPage + 10, read));
    EXPECT_EQ(read, filled(100, 2));
    ASSERT_TRUE(view.read(6 * kPage - 100, read));
    EXPECT_EQ(read, filled(100, 3));
    constexpr std::uint64_t kFar = 1000 * kPage;
    must(writer_.writeAt(kFar, filled(kPage, 4)));
    ASSERT_TRUE(view.read(kFar + kPage - 100, read));
    EXPECT_EQ(read, filled(100, 4));
    ASSERT_TRUE(view.read(6 * kPage - 100, read));
    EXPECT_EQ(read, filled(100, 3));

    EXPECT_FALSE(view.read(kPage - 1, untouched));          // before the view
    EXPECT_FALSE(view.read(kFar + kPage - 99, untouched));  // past the end
    EXPECT_EQ(untouched, filled(100, 9));

    // A file that was cut short is not read past its new end, once the view has been told to look.
    must(writer_.resize(2 * kPage));
    view.forget();
    EXPECT_FALSE(view.read(6 * kPage - 100, untouched));
    EXPECT_FALSE(view.read(2 * kPage - 99, untouched));
    ASSERT_TRUE(view.read(2 * kPage - 100, read));
    EXPECT_EQ(read, filled(100, 1));
}

TEST_F(FileViewTest, FailsAReadOfPagesThatWereCutOffUnseen) {
    if (!servesHere()) GTEST_SKIP() << "The sites of this run lie on a file server.";
    FileView view(reader_, kPage);
    Bytes read(100);
    ASSERT_TRUE(view.read(3 * kPage - 100, read));

    // Cut short by somebody who keeps to no lock, while the view still takes the old end for the file's.
    must(writer_.resize(kPage + 10));
    EXPECT_FALSE(view.read(3 * kPage - 100, read));
    EXPECT_FALSE(view.read(2 * kPage, read));
    ASSERT_TRUE(view.read(kPage, ByteSpan(read.data(), 10)));

    // The pages come back with the file's growth, and so do the reads.
    must(writer_.writeAt(3 * kPage, filled(kPage, 5)));
    ASSERT_TRUE(view.read(4 * kPage - 100, read));
    EXPECT_EQ(read, filled(100, 5));
}

TEST_F(FileViewTest, DeclinesWhereFileServerRulesAreEmulated) {
    FileView view(reader_, kPage);
    emulateFileServer({.mandatoryLocks = true});
    Bytes read(100);
    EXPECT_FALSE(view.read(kPage, read));
}

}  // namespace
}  // namespace tamrel
