/*
 * Steps cursors through small databases and checks the entry that each step reaches, the status it
 * returns and, where it matters, the bytes on disk. Entries go in through one helper and come back
 * through another as "key/record/data", so that a failure shows as its status in the same text.
 * The handle keeps its cursor and the arguments of its last operation between calls, so the order
 * of the lines within a test is part of what it checks. A second handle on the same file plays the
 * other user where locks are concerned.
 */
#include "fixture.h"

namespace tamrel {
namespace {

class CursorTest : public EngineTest {
protected:
    void SetUp() override { ASSERT_EQ(BCREATE(db, kPath.c_str(), 0, kDbIntelOrder, nullptr), 0); }

    DbStatus add(const std::string& key, int record, std::string_view data = "", int index = 1) {
        return CDUPADD(db, index, key.c_str(), record, data.data(), static_cast<int>(data.size()));
    }
    /// "key/record/data" of the entry that a step reaches, or its status.
    std::string reach(DbStatus (*step)(PSP*, int, void*, int), int index = 1) {
        // The status stands in for the entry, so that what an earlier step left in the key and
        // buffer is not taken for a result.
        if (step(db, index, buffer_, sizeof buffer_) != kDbOk) return std::to_string(db.status());
        const PSP& psp = *db.psp();
        // The length comes from dataLength because the buffer still holds the tail of longer
        // entries read before.
        return formatText("%s/%d/%s", reinterpret_cast<const char*>(psp.key), psp.recordPointer,
                          std::string_view(buffer_, psp.dataLength));
    }

    char buffer_[100] = {};
};

TEST_F(CursorTest, AddsFindsAndChangesByKeyAndRecordPointer) {
    ASSERT_EQ(add("b", 5, "five"), 0);
    // Key and record pointer together make an entry, so b/5 is refused a second time; CUNQADD goes
    // by the key alone and refuses b/6 too.
    EXPECT_EQ(add("b", 5), -1);
    EXPECT_EQ(CUNQADD(db, 1, "b", 6, nullptr, 0), -1);
    EXPECT_EQ(add("z", 1, "", 2), 0);
    EXPECT_EQ(add("b", 1, "", 31), -2);
    EXPECT_EQ(add("b", 1, std::string(128 * 242 + 1, 'x')), -2);

    // With only b/5 in index 1, the find tells an exact match (0) from the same key with another
    // record (1), a greater key (2) and nothing at or behind the key (-1). The last leaves the
    // cursor behind the end, from where CPREV comes back to b/5.
    EXPECT_EQ(CFIND(db, 1, "b", 5, nullptr, 0), 0);
    EXPECT_EQ(CFIND(db, 1, "b", 0, nullptr, 0), 1);
    EXPECT_EQ(CFIND(db, 1, "a", 0, nullptr, 0), 2);
    EXPECT_EQ(CFIND(db, 1, "c", 0, nullptr, 0), -1);
    EXPECT_EQ(reach(CPREV), "b/5/five");

    EXPECT_EQ(CCHANGE(db, 1, "b", 6, "six", 3), -1);
    // CCHANGE needs an entry that exists; CSAVE adds b/6, and then replaces the data of b/5.
    EXPECT_EQ(CSAVE(db, 1, "b", 6, "six", 3), 0);
    EXPECT_EQ(CSAVE(db, 1, "b", 5, "FIVE", 4), 0);
    EXPECT_EQ(reach(CFIRST), "b/5/FIVE");
    EXPECT_EQ(reach(CLAST), "b/6/six");
    EXPECT_EQ(reach(CNEXT), "-1");
    EXPECT_EQ(CDELETE(db, 1, "b", 7), -1);
    EXPECT_EQ(CDELETE(db, 1, "b", 6), 0);
    EXPECT_EQ(reach(CGETCUR), "-1");
    EXPECT_EQ(reach(CPREV), "b/5/FIVE");
}

TEST_F(CursorTest, LongDataIsCopiedAsFarAsItFits) {
    ASSERT_EQ(add("long", 1, std::string(128 * 239, 'x')), 0);
    ASSERT_EQ(add("next", 1, "y"), 0);
    const auto freeChain = peekFile<std::int32_t>(254);
    EXPECT_EQ(reach(CNEXT), "-1") << "an add leaves the cursor on its entry";
    EXPECT_EQ(reach(CFIRST), "long/1/" + std::string(100, 'x'));
    // dataLength counts the 100 bytes that were copied, returnedLength the full 30592 of the
    // entry.
    EXPECT_EQ(db.psp()->returnedLength, 128 * 239);
    EXPECT_EQ(reach(CNEXT), "next/1/y");

    ASSERT_EQ(CDELETE(db, 1, "long", 1), 0);
    EXPECT_EQ(reach(CFIRST), "next/1/y") << "emptied leaves are passed over";
    EXPECT_EQ(reach(CPREV), "-1");
    EXPECT_EQ(peekFile<std::int32_t>(254), freeChain) << "and are not freed";
    EXPECT_EQ(BCHECK(db), 0);
}

TEST_F(CursorTest, ChangesUnderTheCursorNeedTheKeyLock) {
    ASSERT_EQ(add("a", 1, "old"), 0);
    ASSERT_EQ(add("b", 1), 0);
    Database other;
    ASSERT_EQ(BOPEN(other, kPath.c_str(), 0, nullptr), 0);
    ASSERT_EQ(CFIRST(other, 1, nullptr, 0), 0);
    // Nothing has set a cursor in index 2, so there is no entry to lock.
    EXPECT_EQ(MSETLOCK(db, 2), -16);
    EXPECT_EQ(reach(CFIRST), "a/1/old");
    EXPECT_EQ(CCHGCUR(db, 1, "new", 3), -107);
    EXPECT_EQ(CDELCUR(db, 1), -107);

    ASSERT_EQ(MSETLOCK(db, 1), 0);
    EXPECT_EQ(MTSTLOCK(other, 1), -104);
    EXPECT_EQ(MCLRLOCK(other, 1), -104);
    EXPECT_EQ(CDELETE(other, 1, "a", 1), -104);
    EXPECT_EQ(CCHANGE(other, 1, "a", 1, "", 0), -104);
    EXPECT_EQ(CCHGCUR(db, 1, "new", 3), 0);
    EXPECT_EQ(reach(CGETCUR), "a/1/new");
    EXPECT_EQ(MTSTLOCK(other, 1), -106) << "reading unlocks";

    // The other cursor has stood on a/1 since its CFIRST, and can lock and delete it now that the
    // read has let go. The first handle then finds its current entry gone (-16), but its place is
    // kept and CNEXT goes on to b/1.
    ASSERT_EQ(MSETLOCK(other, 1), 0);
    ASSERT_EQ(CDELCUR(other, 1), 0);
    EXPECT_EQ(reach(CGETCUR), "-16");
    EXPECT_EQ(reach(CNEXT), "b/1/");
}

TEST_F(CursorTest, RepeatedNextStopsWhenTheCallerSaysSo) {
    for (const char* key : {"a", "b", "c"}) ASSERT_EQ(add(key, 1, key), 0);
    // True means go on. From "a" the first run stops at "b" with 0; the second meets only "c" and
    // runs off the end with -1.
    const auto untilB = [](PSP*, int, void* data, int) { return *static_cast<char*>(data) != 'b'; };
    ASSERT_EQ(CFIRST(db, 1, nullptr, 0), 0);
    EXPECT_EQ(CNEXTREP(db, 1, buffer_, sizeof buffer_, untilB), 0);
    EXPECT_EQ(reach(CGETCUR), "b/1/b");
    EXPECT_EQ(CNEXTREP(db, 1, buffer_, sizeof buffer_, untilB), -1);

    ASSERT_EQ(CFIRST(db, 1, nullptr, 0), 0);
    // The callback runs an operation of its own, with no buffer. _CNEXTREP must still find the
    // callback and buffer of the outer call, or "c" would not arrive in buffer_.
    const auto once = [](PSP* psp, int, void*, int) { return CGETCUR(psp, 1, nullptr, 0) != kDbOk; };
    EXPECT_EQ(_CNEXTREP(db), -2) << "the last operation had no callback";
    EXPECT_EQ(CNEXTREP(db, 1, buffer_, sizeof buffer_, once), 0);
    EXPECT_EQ(_CNEXTREP(db), 0);
    EXPECT_EQ(buffer_[0], 'c');

    ASSERT_EQ(CFIRST(db, 1, nullptr, 0), 0);
    // It asks to go on, but has closed the handle that the loop runs on, so the loop has to notice
    // this and end with -3.
    const auto close = [](PSP* psp, int, void*, int) { return MCLOSE(psp) == kDbOk; };
    EXPECT_EQ(CNEXTREP(db, 1, buffer_, sizeof buffer_, close), -3);
    EXPECT_EQ(CHECKPSP(db), 'C');
}

TEST_F(CursorTest, OperationsRunOnTheArgumentsOfTheLastOne) {
    EXPECT_EQ(_CNEXT(db), -2);
    // Refused, but its arguments stay in the handle, and _CDUPADD adds a/1/one from them.
    EXPECT_EQ(__CADD(db, 2, "a", 1, "one", 3, 6), -2);
    ASSERT_EQ(_CDUPADD(db), 0);
    db.psp()->recordPointer = 2;
    EXPECT_EQ(_CUNQADD(db), -1);
    ASSERT_EQ(_CSAVE(db), 0);

    // Lands on a/1 and makes buffer_ the data buffer. _CNEXT reads "one" of a/2 into it, _CCHANGE
    // writes it back as "One", and _CPREV returns to a/1 for the delete, which leaves a/2/One.
    ASSERT_EQ(CFIND(db, 2, "a", 0, buffer_, sizeof buffer_), 1);
    ASSERT_EQ(_CNEXT(db), 0);
    buffer_[0] = 'O';
    EXPECT_EQ(_CCHANGE(db), 0);
    ASSERT_EQ(_CPREV(db), 0);
    EXPECT_EQ(_CDELETE(db), 0);
    EXPECT_EQ(reach(CFIRST, 2), "a/2/One");

    EXPECT_EQ(FPUTCURSEG(db, 2, 7), 0);
    EXPECT_EQ(GETCURSEG(db, 2), 7);
    EXPECT_EQ(GETCURSEG(db, 1), 0);
}

TEST_F(CursorTest, TheHeaderCanBeWrittenAheadOfTheUnlock) {
    ASSERT_EQ(CSETFILE(db, 4), 0);
    const FileLock lock(db);
    ASSERT_EQ(CSETCNT(db, 42), 0);
    DbHeaderImage image;
    ASSERT_EQ(SETHDR(db, &image), 0);
    EXPECT_NE(peekFile<DbHeaderImage>(0), image);
    ASSERT_EQ(HDRUPDTE(db), 0);
    EXPECT_EQ(peekFile<DbHeaderImage>(0), image);
    // The lock is still held, so the marker stays set although the header is already written.
    EXPECT_EQ(peekFile<std::uint16_t>(kMarkerOffset), 0x33BD);
    EXPECT_EQ(CHKHDR(db, &image), 0);
    image[kFormatOffset] = '3';
    EXPECT_EQ(CHKHDR(db, &image), -44);
}

TEST_F(CursorTest, CustomInformationHasAtMost194Bytes) {
    const std::string text(195, 'x');
    EXPECT_EQ(CSETCUST(db, text.data(), 195), -2);
    EXPECT_EQ(CSETCUST(db, text.data(), 194), 0);
    // The status reports that the text was cut, yet the first 10 bytes are delivered.
    EXPECT_EQ(CGETCUST(db, buffer_, 10), -28);
    EXPECT_STREQ(buffer_, "xxxxxxxxxx");
}

TEST_F(CursorTest, AnIndexCanHaveATreeOfItsOwn) {
    ASSERT_EQ(add("main", 1), 0);
    // Index 1 already has an entry in the main tree, so it cannot move to another.
    EXPECT_EQ(ADDROOT(db, 1, 2), -36);
    EXPECT_EQ(ADDROOT(db, 2, 31), -2);
    ASSERT_EQ(ADDROOT(db, 2, 5), 0);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(add(nameOf(i), i, "data", 2), 0);
    EXPECT_EQ(peekFile<std::uint8_t>(354 + 4), 2) << "levels of tree 5";
    EXPECT_EQ(peekFile<std::int32_t>(222), 1) << "levels of the main tree";
    db.close();

    ASSERT_EQ(CBUILD(kPath.c_str(), "C:\\COPY.DB", nullptr), 0);
    ASSERT_EQ(COPEN(db, "C:\\COPY.DB"), 0);
    EXPECT_EQ(BCHECK(db), 0);
    EXPECT_EQ(reach(CLAST, 2), nameOf(299) + "/299/data");
    // The tree goes with its entries: index 2 is empty afterwards, while index 1 in the main tree
    // keeps its own.
    ASSERT_EQ(DROPROOT(db, 5), 0);
    EXPECT_EQ(reach(CFIRST, 2), "-1");
    EXPECT_EQ(reach(CFIRST), "main/1/");
    EXPECT_EQ(BCHECK(db), 0);
}

TEST_F(CursorTest, APlainHandleLocksRecordsAndReusesTheirNumbers) {
    ASSERT_TRUE(db.add(Item("a")) && db.add(Item("b")));
    // "a" and "b" have the numbers 1 and 2. Once 1 is locked and removed, "c" takes it over, and
    // "d" gets the next unused number, 3.
    db.setCurrent(1);
    EXPECT_FALSE(db.remove(Item()));
    EXPECT_EQ(db.status(), -107);
    ASSERT_TRUE(DBRECORDLOCK(db) && db.remove(Item()));
    ASSERT_TRUE(db.add(Item("c")));
    EXPECT_EQ(db.current(), 1);
    ASSERT_TRUE(db.add(Item("d")));
    EXPECT_EQ(db.current(), 3);
}

}  // namespace
}  // namespace tamrel
