/*
 * Writes small compound files to the site's disk and checks that entries are found whatever the
 * case, that reads stop at a stream's end, and that missing or truncated files are refused.
 */
#include "compound/storage.h"

#include "base/file.h"
#include "testing/test.h"

namespace tamrel::compound {
namespace {

using StorageTest = SiteTest;
constexpr char kPath[] = "C:\\TEST.DOC";

TEST_F(StorageTest, FindsStreamsAndStoragesIgnoringCase) {
    Bytes large(10000, 'x');
    large.back() = 'z';
    ASSERT_OK(writeFile(kPath, build({{"Large", large}, {"Pool\\_1\\\x01Small", {1, 2, 3}}})));

    const auto root = Storage::open(kPath);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->streamNames(), std::vector<std::string>{"Large"});
    EXPECT_FALSE(root->stream("Pool"));
    EXPECT_FALSE(root->storage("Large"));

    Bytes buffer(8);
    // Only bytes 9998 and 9999 remain from this offset, so 2 of the 8 are filled and the second is
    // 'z'.
    EXPECT_EQ(root->stream("LARGE").value().readAt(9998, buffer), 2U);
    EXPECT_EQ(buffer[1], 'z');

    const Stream small = root->storage("pool").value().storage("_1").value().stream("\x01small").value();
    EXPECT_EQ(small.size(), 3U);
    EXPECT_EQ(small.readAt(1, buffer), 2U);
    EXPECT_EQ(buffer[0], 2);
    EXPECT_EQ(small.readAt(4, buffer), 0U);
}

TEST_F(StorageTest, RefusesWhatIsNoCompoundFile) {
    // No file has been written yet.
    EXPECT_FALSE(Storage::open(kPath));
    Bytes headerOnly = build({{"Stream", {1}}});
    // The stream's data and directory lie behind these bytes.
    headerOnly.resize(512);
    ASSERT_OK(writeFile(kPath, headerOnly));
    EXPECT_FALSE(Storage::open(kPath));
}

}  // namespace
}  // namespace tamrel::compound
