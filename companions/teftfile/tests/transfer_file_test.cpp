/*
 * Runs TransferFile against a file with three known records: moving about, changing in place,
 * damage, failed writes and two processes appending at once. Most checks of contents go through a
 * separate reader, so they see what is in the file and not the state of the object that wrote it.
 */
#include "teftfile/transfer_file.h"

#include "base/faults.h"
#include "base/text.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel {
namespace {

using Texts = std::vector<std::string>;

constexpr std::string_view kPath = "S:\\LOG.TRF";

class TransferFileTest : public SiteTest {
protected:
    // The records lie at 174, 193 and 212, and the file ends at 233: each takes 16 bytes besides
    // its text. The object then stands at the first one.
    TransferFileTest() {
        EXPECT_EQ(file.create(kPath, "MLD"), kTFileOk);
        for (const char* text : {"one", "two", "three"})
            EXPECT_EQ(file.writeRecord(3, 1, asBytes(text), &positions.emplace_back()), kTFileOk);
        file.rewind();
    }

    // What a new reader finds, and the status that ends its reading.
    static std::pair<Texts, TFileStatus> readAll(std::string_view path = kPath) {
        TransferFile reader;
        Texts texts;
        TFileRecordHeader header;
        Bytes data;
        // If opening fails, the loop is not entered and the result is no texts with that status.
        TFileStatus status = reader.open(path, "MLD", Access::kRead);
        while (status == kTFileOk && (status = reader.readWholeRecord(header, data)) == kTFileOk)
            texts.emplace_back(asText(data));
        return {texts, status};
    }

    TransferFile file;
    std::vector<std::uint32_t> positions;
    TFileRecordHeader header;
};

TEST_F(TransferFileTest, PeeksReadsSkipsAndStepsBack) {
    EXPECT_EQ(positions[0], 174u);
    EXPECT_EQ(file.previousRecord(), kTFileEnd);
    ASSERT_EQ(file.readHeader(header), kTFileOk);
    EXPECT_EQ(std::tuple(header.type, header.subtype, header.length), std::tuple(3, 1, 3));

    // Four bytes are more than "one" needs and fewer than "three" needs, so the same buffer serves
    // for success and for kTFileBufferTooSmall.
    Bytes buffer(4);
    ASSERT_EQ(file.readRecord(header, buffer), kTFileOk);
    EXPECT_EQ(asText(buffer).substr(0, 3), "one");
    ASSERT_EQ(file.skipRecord(), kTFileOk);
    // The statuses are compared as plain numbers here because callers pass them on as such;
    // renumbering the enum must fail this test.
    EXPECT_EQ(file.readRecord(header, buffer), 258);
    EXPECT_EQ(header.length, 5u);
    EXPECT_EQ(file.position(), positions[2]);

    // The failed read has consumed nothing, so it takes this skip to reach the end.
    ASSERT_EQ(file.skipRecord(), kTFileOk);
    EXPECT_EQ(file.readHeader(header), 262);
    EXPECT_EQ(header.type, 0xFF02);
    ASSERT_EQ(file.previousRecord(), kTFileOk);
    EXPECT_EQ(file.position(), positions[2]);
    // A position inside a record is refused, not rounded to the nearest one.
    EXPECT_NE(file.setPosition(positions[0] + 1), kTFileOk);
    EXPECT_NE(file.setPosition(0), kTFileOk);
}

TEST_F(TransferFileTest, RewritesAndDeletesInPlace) {
    // Six bytes do not go into a record of three; the length is fixed once written.
    EXPECT_EQ(file.rewriteRecord(positions[0], 4, 2, asBytes("longer")), kTFileBadArgument);
    EXPECT_EQ(file.rewriteRecord(positions[0], 4, 2, asBytes("ONE")), kTFileOk);
    EXPECT_EQ(file.deleteRecord(positions[1]), kTFileOk);
    EXPECT_EQ(file.rewriteRecord(positions[1], 4, 2, asBytes("TWO")), kTFileBadArgument);
    EXPECT_EQ(file.writeRecord(kTFileEndOfFile, 0, {}), kTFileBadArgument);
    EXPECT_EQ(readAll(), std::pair(Texts{"ONE", "three"}, kTFileEnd));

    ASSERT_EQ(file.setPosition(positions[2]), kTFileOk);
    // From the third record this passes over the deleted second one and lands on the first.
    ASSERT_EQ(file.previousRecord(), kTFileOk);
    ASSERT_EQ(file.readHeader(header), kTFileOk);
    EXPECT_EQ(std::tuple(header.type, header.subtype, header.position), std::tuple(4, 2, positions[0]));
}

TEST_F(TransferFileTest, RefusesForeignCutAndDamagedFiles) {
    TransferFile other;
    EXPECT_EQ(other.open(kPath, "DLC"), kTFileBadFormat);
    EXPECT_EQ(other.open("S:\\NONE.TRF", "MLD"), kTFileCannotOpen);
    EXPECT_EQ(other.readHeader(header), kTFileBadArgument);

    const Bytes sound = must(readFile(kPath));
    // Below 174 bytes the header is incomplete; above, its end of 233 lies beyond the file. Either
    // way opening fails, so no cut file yields even its first, complete records.
    for (std::size_t length = 0; length < sound.size(); ++length) {
        must(writeFile("C:\\BAD", ByteView(sound).first(length)));
        ASSERT_EQ(readAll("C:\\BAD"), std::pair(Texts{}, kTFileBadFormat)) << length;
    }
    // Starts behind the header, whose unused bytes are not checked. Records before the damage may
    // still be read, so only the final status is compared.
    for (std::size_t place = kTFileFirstRecord; place < sound.size(); ++place) {
        Bytes damaged = sound;
        damaged[place] ^= 0x10;
        must(writeFile("C:\\BAD", damaged));
        ASSERT_EQ(readAll("C:\\BAD").second, kTFileBadFormat) << place;
    }
}

TEST_F(TransferFileTest, AnInterruptedAppendLeavesNoTrace) {
    // An append writes twice, first the record and then the new end. Losing either must leave the
    // old end in force.
    for (const int nth : {1, 2}) {
        injectFault(Fault::kFailOnce, nth);
        EXPECT_EQ(file.writeRecord(3, 0, asBytes("a record that is lost")), kTFileWriteFailed);
        ASSERT_TRUE(clearFault());
    }
    EXPECT_EQ(file.writeRecord(3, 0, asBytes("four")), kTFileOk);
    EXPECT_EQ(readAll(), std::pair(Texts{"one", "two", "three", "four"}, kTFileEnd));
}

TEST_F(TransferFileTest, WritersDoNotOverwriteEachOther) {
    constexpr int kEach = 200;
    file.close();
    const auto writer = [] {
        TransferFile own;
        TFileStatus status = own.open(kPath, "MLD");
        for (int i = 0; i < kEach && status == kTFileOk; ++i)
            status = own.writeRecord(4, 0, asBytes("entry"));
        // True becomes a nonzero result on failure, so a sum of 0 means that both writers
        // succeeded.
        return status != kTFileOk;
    };
    ChildProcess first(writer);
    ChildProcess second(writer);
    EXPECT_EQ(first.wait() + second.wait(), 0);
    // 3 + 2 * 200 = 403. Two appends at the same place would leave fewer records.
    EXPECT_EQ(readAll().first.size(), 3u + 2 * kEach);
}

}  // namespace
}  // namespace tamrel
