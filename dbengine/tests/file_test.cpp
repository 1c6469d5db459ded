/*
 * Checks what creating, opening, sharing and closing a database do to its file and to the handles
 * on it. Most tests make the file with create(), act through the handle, and then compare the
 * status or the bytes on disk, which the fixture's helpers read past the engine. Some patch the
 * file first to bring about a state that is hard to reach otherwise. Opening a handle again closes
 * its earlier file, and several tests rely on this to flush, unlock or invalidate it.
 */
#include "base/faults.h"
#include "base/file_system.h"
#include "fixture.h"

namespace tamrel {
namespace {

using FileTest = EngineTest;

TEST_F(FileTest, StoresARecordByteForByte) {
    create();
    char text[2] = "A";
    DATALIST fields[] = {{'S', kDbKeyString, 'U', sizeof text, 1, text}, {}};
    // The field is unique, so the same record is refused the second time.
    ASSERT_TRUE(db.add(fields));
    EXPECT_FALSE(db.add(fields));
    EXPECT_EQ(db.status(), -1);

    db.close();  // and its lock area with it, which is zero
    const Bytes file = must(readFile(kPath));
    const auto part = [&](std::size_t offset, std::size_t size) {
        return toBytes(ByteView(file).subspan(offset, size));
    };
    EXPECT_EQ(part(4096, 47), (Bytes{0,    0,    0,    0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0,    0, 2,    0,    0xD2, 3,        //
                                     0x08, 0x01, 0x80, 1, 0,    0,    0,    0x41, 0,  //
                                     0x12, 0x1D, 0x80, 1, 0,    0,    0,    0,    0x86, 0x06,
                                     0x0A, 0x04, 0,    0, 0,    0x41, 0,    0xFF, 0xFF, 0}));
    // The tag at 188 and the two bytes of version put the update counter at 194, which is
    // kCounterOffset.
    ByteWriter header;
    header.text("Test").padTo(188).text("TEST").u16(0x0100).u32(3);
    // These start at 198, four bytes each. So the 1 after 'I' is the level count at 222, '2' the
    // format at kFormatOffset, the 1 after it the first free node at 254, and the next 1 the
    // record count at 262.
    for (const int number :
         std::initializer_list<int>{'V', 1, 0, 'A', 'L', 'I', 1, 'D', 19, 'A', 3, 'T', 19, '2', 1, 0, 1, 194})
        header.i32(number);
    // Byte 286 + n holds the key type of index n, so this one belongs to index 30. The padding up
    // to 4096 also takes in the marker, which must be zero after a close.
    header.padTo(286 + 30).u8(2).padTo(504).i32(-1).i32(-1).padTo(4096);
    EXPECT_EQ(part(0, 4096), header.take());
    // The file grows by a step, and the nodes that it does not need yet are free ones, in a chain.
    EXPECT_EQ(file.size(), nodeOffset(19));
    // Bytes 4 to 7 of a free node give the next one: 2 in node 1, and -1 in node 18, the last of
    // the 19 nodes, where the chain ends.
    EXPECT_EQ(part(nodeOffset(1), 19), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                              0xFF, 0xFF, 0, 0, 0xEE, 3, 0}));
    EXPECT_EQ(part(nodeOffset(18) + 4, 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(FileTest, CreateNeverTouchesAFileThatExists) {
    create(kDbExclusive);
    ASSERT_TRUE(db.add(Item("kept")));
    Database other;
    EXPECT_FALSE(other.create(session, kPath, 0, kKind, "Other"));
    // Not the -1 that an open gets from a file held exclusively: that the file exists is what
    // counts here.
    EXPECT_EQ(other.status(), -29);
    EXPECT_TRUE(db.find(Item::kByName, "kept"));
}

TEST_F(FileTest, AFailedCreateLeavesNothing) {
    const std::size_t filesBefore = must(listDirectory("C:\\")).size();
    // The first list has an index number that is refused, the second a key type; the empty entry
    // ends each list.
    for (const auto& [entry, expected] : {std::pair{INDEXLIST{26}, -27}, {INDEXLIST{1, 21}, -35}}) {
        const INDEXLIST indexes[] = {entry, {}};
        EXPECT_FALSE(db.create(session, kPath, 0, {.indexes = indexes}, ""));
        EXPECT_EQ(db.status(), expected);
    }
    injectFault(Fault::kDiskFull, 1);
    EXPECT_FALSE(db.create(session, kPath, 0, kKind, ""));
    // True only if the fault struck, so the -8 below comes from the failed write.
    EXPECT_TRUE(clearFault());
    EXPECT_EQ(db.status(), -8);
    EXPECT_EQ(must(listDirectory("C:\\")).size(), filesBefore);
}

TEST_F(FileTest, OpenSaysWhatIsWrong) {
    EXPECT_EQ(open(), -1);
    create();
    EXPECT_EQ(open(kDbTestLocks | kDbRetryLocked), 0);
    EXPECT_EQ(open(kDbTestLocks | kDbExclusive), 0);
    // Tag and version must both match; either difference gives -501, and the handle is left
    // closed.
    EXPECT_EQ(open(0, {dbTag("ELSE"), kKind.version}), -501);
    EXPECT_EQ(open(0, {kKind.tag, 0x0200}), -501);
    EXPECT_FALSE(db.isOpen());
    patchFile(kFormatOffset, asBytes("3"));
    EXPECT_EQ(open(kDbAllowUpgrade), -44);
    // The 'V' at the start of the fixed header fields. The format is still '3' from the step
    // before, so -5 shows that this letter is checked first.
    patchFile(198, asBytes("W"));
    EXPECT_EQ(open(), -5);
}

TEST_F(FileTest, ExclusiveAndSharedOpensRefuseEachOther) {
    create();
    Database other;
    EXPECT_FALSE(other.open(session, kPath, kDbExclusive, kKind));
    EXPECT_EQ(other.status(), -1);
    EXPECT_FALSE(deleteFile(kPath).ok());
    // Exclusive holds for readers as well: two read-only opens still refuse each other.
    ASSERT_EQ(open(kDbExclusive | kDbReadOnly), 0);
    EXPECT_FALSE(other.open(session, kPath, kDbReadOnly, kKind));
}

TEST_F(FileTest, OpeningAHandleThatIsOpenClosesItsEarlierFile) {
    const std::string kOther = "C:\\OTHER.DB";
    create();
    // Each exclusive open succeeds only if nothing of the open before it is left, its locks included.
    ASSERT_EQ(CCREATE(db, kOther.c_str()), 0);
    ASSERT_EQ(COPEN(db, kPath.c_str()), 0);
    ASSERT_EQ(BOPEN(db, kOther.c_str(), kDbExclusive, nullptr), 0);
    ASSERT_TRUE(DBOPEN(session.get(), db, nullptr, 0, kPath.c_str(), kDbExclusive, kKind.tag, kKind.version));
    ASSERT_EQ(BCREATE(db, "C:\\THIRD.DB", 0, kDbIntelOrder, nullptr), 0);
    const DBCUSTOMINFO signature = dbSignature("Fourth", kKind.tag, kKind.version);
    ASSERT_TRUE(DBCREATE(session.get(), db, nullptr, 0, "C:\\FOURTH.DB", 0, &signature));
    db.close();
    // An open file cannot be deleted, so each success shows that the handle has let go of that
    // file.
    for (const std::string& path : {kPath, kOther, std::string("C:\\THIRD.DB"), std::string("C:\\FOURTH.DB")})
        EXPECT_TRUE(deleteFile(path).ok()) << path << " is still open";
}

TEST_F(FileTest, ACopyOfAHandleWorksUntilEitherIsClosed) {
    create();
    PSP copy = *db.psp();
    // Both handles work on one open file, so the record is found through either, but each keeps
    // its own position: the add moves the copy and leaves db without a current record.
    ASSERT_TRUE(DBRECORDADD(&copy, Item("one")));
    EXPECT_EQ(copy.nextRecordNumber, 2);
    EXPECT_EQ(db.current(), kDbNoRecord);
    EXPECT_TRUE(db.find(Item::kByName, "one"));

    // Closes the file that the copy was using too, and what db opens instead is not the copy's.
    ASSERT_EQ(open(), 0);
    EXPECT_FALSE(DBRECORDSKIP(&copy, Item::kByName, kDbFirst));
    EXPECT_EQ(copy.status, -3);
    EXPECT_FALSE(DBFILELOCK(&copy));
    EXPECT_EQ(copy.status, 73);
}

TEST_F(FileTest, TheSignatureCanBeReadAndReplaced) {
    create();
    DBCUSTOMINFO signature = dbSignature("New", dbTag("ELSE"), 7);
    // Lies behind the end of the text, and must not reach the file: what is read back equals a
    // signature made without it.
    signature.text[100] = 'x';
    ASSERT_EQ(DBWRITECUSTOMINFORMATION(db, &signature), 0);
    DBCUSTOMINFO stored;
    ASSERT_TRUE(DBGETHEADERINFORMATION(kPath.c_str(), &stored));
    EXPECT_EQ(toBytes(bytesOf(stored)), toBytes(bytesOf(dbSignature("New", dbTag("ELSE"), 7))));
}

TEST_F(FileTest, TheUpdateCounterSkipsZero) {
    create();
    // The next change would count on to 0, so it goes to 1 instead.
    patchFile(kCounterOffset, bytesOf(0xFFFFFFFF));
    ASSERT_TRUE(db.add(Item("one")));
    EXPECT_EQ(peekFile<std::uint32_t>(kCounterOffset), 1u);
}

TEST_F(FileTest, TheSettingsFileIsReadOncePerSession) {
    must(writeFile("C:\\TEFDATA.DAT", "[VELDB]\r\nMaxLockWait=7\r\n"));
    DBSESSION* raw = session.get();
    create();
    EXPECT_EQ(DBLOCKINGTIMEOUTGET(&raw), 60);
    // Only an open with this flag reads the file, which is why the create above left the timeout
    // at 60. The second such open must not read it again, or the 9 set by the program would fall
    // back to 7.
    ASSERT_EQ(open(kDbReadSettings), 0);
    EXPECT_EQ(DBLOCKINGTIMEOUTGET(&raw), 7);
    session.setLockTimeout(9);
    ASSERT_EQ(open(kDbReadSettings), 0);
    EXPECT_EQ(DBLOCKINGTIMEOUTGET(&raw), 9);
}

TEST_F(FileTest, AnExclusiveFileAtLevelZeroIsWrittenAtClose) {
    session.setSecurityLevel(0);
    create(kDbExclusive);
    const Items items = fill(20);
    // Read from the disk while the 20 records are still in memory only. The open below closes the
    // handle first, and that writes them.
    EXPECT_EQ(peekFile<std::int32_t>(262), 0) << "the record count";
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(itemsOf(db), items);
}

// Beside a shared file the pre-image file stays for the next writer, who then need not make it anew; an
// exclusive open, mostly of a draft, leaves nothing behind.
TEST_F(FileTest, OnlyAnExclusiveOpenTakesThePreImageFileAwayAtItsClose) {
    for (const auto& [flags, kept] : {std::pair<std::uint16_t, bool>{0, true}, {kDbExclusive, false}}) {
        // Neither file exists in the first pass, so a failure is ignored; in the second the shared
        // pass has left both.
        deleteFile(kPath).ignore();
        deleteFile(kPath + ".pre").ignore();
        create(flags);
        fill(3);
        ASSERT_TRUE(fileExists(kPath + ".pre"));
        db.close();
        EXPECT_EQ(fileExists(kPath + ".pre"), kept) << "flags " << flags;
    }
}

TEST_F(FileTest, OnlyAnEmptyIndexCanChangeItsType) {
    create();
    fill(1);
    const DBSEGMENT none[] = {{}};
    // The one record has an entry in index 1, which therefore cannot become a long (-36) but may
    // be given the string type it has. Index 3 is empty and takes a new type, though not a
    // segmented one without segments (-37).
    const std::pair<INDEXLIST, int> cases[] = {{{1, kDbKeyLong}, -36},
                                               {{3, kDbKeySegmented, none}, -37},
                                               {{26}, -27},
                                               {{3, 21}, -35},
                                               {{1, kDbKeyString}, 0},
                                               {{3, kDbKeyLong}, 0}};
    for (const auto& [entry, expected] : cases) {
        const INDEXLIST indexes[] = {entry, {}};
        DBINDEXDUPDATE(db, indexes);
        EXPECT_EQ(db.status(), expected);
    }
    EXPECT_EQ(peekFile<std::uint8_t>(286 + 3), kDbKeyLong);
}

}  // namespace
}  // namespace tamrel
