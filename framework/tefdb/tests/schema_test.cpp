/*
 * Tests the life of a database file through the exported calls and the tdb classes: creating it,
 * describing its fields and value lists, refusing bad definitions, locking, and surviving creators
 * that fail or die. SchemaTest starts from the finished library, while NewFileTest starts without
 * the file. Several tests repeat a creation with a fault at the first, second and later writes
 * until one runs through. Others alter stored items through SystemRecord and then load the table
 * again.
 */
#include <cstdlib>
#include <functional>

#include "base/faults.h"
#include "base/file_system.h"
#include "base/format.h"
#include "library_test.h"
#include "system_record.h"
#include "testing/child_process.h"

namespace tamrel::library {
namespace {

using SchemaTest = LibraryTest;
using NewFileTest = SiteTest;

// Lists the tables as "name=number " in the order of the enumeration, or gives the status as text
// if it fails, so that a failed comparison shows the reason.
std::string tablesIn(TEFDB* handle) {
    std::string tables;
    const auto note = [](HWND, TEFDB* at, void* text) {
        *static_cast<std::string*>(text) += formatText("%s=%u ", at->lpszInternalTblName, at->dwPrimIdx);
        // Selecting a table inside the callback checks that the enumeration survives a change of
        // the handle's current table.
        return static_cast<int>(SCHMSETCURRENTTBL(at, tdbTableNamed(at->lpszInternalTblName), nullptr) ==
                                kTdbOk);
    };
    const TdbStatus status = SCHMENUMTBLS(0, handle, note, &tables);
    return status == kTdbOk ? tables : std::to_string(status);
}

/// A table defined by hand, as a caller of the exports does it.
struct HandMadeTable {
    // The fields and the entry below hold addresses of this object's own members, so a copy would
    // still point into the original.
    char key[8] = "one";
    std::uint8_t data[4] = {1, 2, 3, 4};
    SCHMFLDINFO fields[2] = {
        {.dwIndex = 1, .dwMaxBufSize = 8, .dwCurrentLen = 8, .lpValue = key, .byDataType = kFieldVarChar},
        {.dwMaxBufSize = 4, .dwCurrentLen = 4, .lpValue = data, .byDataType = kFieldVarBinary}};
    SCHMIDX indexes[2] = {{.dwIndex = 1}, {.dwIndex = 2}};
    // The names take 9 bytes: "Key" and "Data" with a zero after each. The table's number, 1, is
    // that of its first index, which the key field uses. No field uses the second index.
    SCHMTABLEENTRY entry{.dwPrimIdx = 1,
                         .lpszInternalTblName = "Notes",
                         .lpExtFldNames = "Key\0Data",
                         .dwExtFldLen = 9,
                         .dwNumFlds = 2,
                         .dwNumIdxs = 2,
                         .lpSFI = fields,
                         .lpSIDX = indexes};
};

TEST_F(NewFileTest, ANewFileDescribesItselfToAnotherProcess) {
    ASSERT_EQ(runInChild([] {
                  tdb::Database database(kPath);
                  // The handle opens before there is a file, so its first status must be
                  // kTdbCannotOpenForUpdate, and the same handle then creates the library.
                  if (database.status() != kTdbCannotOpenForUpdate || createLibrary(database) != kTdbOk)
                      return -1;
                  // The sum is the 0 that the parent expects when both records were added.
                  return tdb::Table(database, kBooks).add(makeBook("B1", "Emma")) +
                         tdb::Table(database, kLoans).add(makeLoan(4, "B1", "Ann"));
              }),
              0);
    const Bytes file = must(readFile(kPath));
    EXPECT_TRUE(asText(file).starts_with("Tamrel Enterprise Framework Database v1.00\r\n"));
    // The length is given because the expected text contains a zero byte, at which a plain literal
    // would end.
    EXPECT_EQ(asText(file).substr(188, 6), std::string_view("SCHM\0\1", 6));

    const tdb::Database database(kPath);
    TEFDB* handle = database.handle();
    EXPECT_EQ(tablesIn(handle), "Book_Table=10 Loan_Table=14 ");
    // Each table is selected once by number and once by name. The first visible field is the title
    // of a book and the reader of a loan.
    for (const auto& [table, first] : {std::pair{TdbTableId{10}, "Emma"},
                                       {tdbTableNamed("Book_Table"), "Emma"},
                                       {14, "Ann"},
                                       {tdbTableNamed("Loan_Table"), "Ann"}}) {
        ASSERT_EQ(SCHMSETCURRENTTBL(handle, table, nullptr), kTdbOk);
        ASSERT_EQ(TDBRECORDSKIP(handle, handle->dwPrimIdx, kDbFirst), kTdbOk);
        ASSERT_EQ(TDBRECORDREAD(handle), kTdbOk);
        EXPECT_EQ(shown(handle, detailsOf(handle, 0).field), first);
    }
    // Zero, an unknown number and the mere beginning of a name all fail. After a failed selection
    // no table is current, so the read has nothing to work on.
    EXPECT_EQ(SCHMSETCURRENTTBL(handle, 0, nullptr), kTdbNoTableGiven);
    EXPECT_EQ(SCHMSETCURRENTTBL(handle, 1, nullptr), kTdbNotFound);
    EXPECT_EQ(SCHMSETCURRENTTBL(handle, tdbTableNamed("Book"), nullptr), kTdbNotFound);
    EXPECT_EQ(TDBRECORDREAD(handle), kTdbNoTable);
}

TEST_F(SchemaTest, DescribesFieldsAndValueLists) {
    TEFDB* handle = database.handle();
    ASSERT_EQ(SCHMSETCURRENTTBL(handle, kBookById, nullptr), kTdbOk);
    // Seven fields, the seven indexes that all tables of the file share, link field 1 (the id),
    // stamp field 0 and group 1.
    EXPECT_EQ(formatText("%s %u %u %u %d %u", handle->lpszExternalTblName, handle->dwNumFlds,
                         handle->dwNumIdxs, handle->dwLinkId, handle->dwRollupFld, handle->dwTableGroup),
              "Books 7 7 1 0 1");
    SCHMFIELDDETAILS title = detailsOf(handle, 0);
    // Index 11 is kBookByTitle and 25 is the declared width. Three fields are hidden: stamp, id
    // and cover. The -16 is what a table without a colour field gives.
    EXPECT_EQ(formatText("%s|%s|%s|%s|%s|%u|%u|%u|%d", title.externalName, title.internalName, title.typeName,
                         title.valueListName, title.sample, title.index->dwIndex, title.field->dwDisplayWidth,
                         title.hiddenFieldCount, title.colorField),
              "Book Title|Title|VarChar|QInfo_Str|Emma|11|25|3|-16");
    EXPECT_EQ(detailsOf(handle, 1).field->dwDisplayWidth, std::strlen("Kind of Binding"));
    // The name "Shelf" has only 5 letters, so the least width applies.
    EXPECT_EQ(detailsOf(handle, 2).field->dwDisplayWidth, 8U);
    // For a field with a value list the user data is the list's name with its closing zero, 11
    // bytes. For the custom price field it is the 2-byte format number.
    EXPECT_EQ(SCHMGETUSERDATALEN(handle, detailsOf(handle, 1).field), sizeof "QInfo_Bind");
    EXPECT_EQ(SCHMGETUSERDATALEN(handle, detailsOf(handle, 3).field), 2U);
    // Four fields are visible, so 4 is one too many. With hidden fields included there are seven,
    // which makes 6 the cover and 7 too many.
    EXPECT_EQ(SCHMGETFIELDINFO(handle, 4, &title, title.kSize), kTdbBadFieldNumber);
    EXPECT_EQ(SCHMGETFIELDINFOEX(handle, 7, &title, title.kSize, true), kTdbBadFieldNumber);
    EXPECT_EQ(SCHMGETFIELDINFO(handle, 0, nullptr, title.kSize), kTdbNoInfoBuffer);
    ASSERT_EQ(SCHMGETFIELDINFOEX(handle, 6, &title, title.kSize, true), kTdbOk);
    EXPECT_STREQ(title.internalName, "Cover");
    // The place counts visible fields only: Urgency is field 5 of the loan table but comes after
    // four visible ones.
    EXPECT_EQ(detailsOf(loans.handle(), 0).colorField, 4);

    ASSERT_EQ(TDBRECORDSKIP(handle, kBookById, kDbLast), kTdbOk);
    // Kept to show that looking up a value list does not move the current record.
    const std::int32_t position = TDBRECORDGET(handle);
    SCHMQUERYINFO info;
    ASSERT_EQ(SCHMGETQUERYINFO(handle, "QInfo_Bind", 2, &info, info.kSize), kTdbOk);
    // Three entries, the operators of the list, and for entry 2, counted from zero, the value 3
    // with its text.
    EXPECT_EQ(formatText("%u %u %u %s", info.entryCount, info.operators, info.value, info.text),
              "3 97 3 Leather");
    EXPECT_EQ(TDBRECORDGET(handle), position);
    // The same struct is used again, so the empty text also shows that "Leather" has been cleared.
    ASSERT_EQ(SCHMGETQUERYINFO(handle, "QInfo_Str", 0, &info, info.kSize), kTdbOk);
    EXPECT_EQ(formatText("%u %u %s", info.entryCount, info.operators, info.text), "0 127 ");
    // The first name is already taken. The second is too long to be added, yet looking it up gives
    // a plain "not found".
    EXPECT_EQ(SCHMADDQUERYINFO(handle, "QInfo_Bind", 1, 0, nullptr, 0, nullptr), kTdbAddFailed);
    EXPECT_EQ(SCHMADDQUERYINFO(handle, "FourteenLetter", 1, 0, nullptr, 0, nullptr), kTdbBadArgument);
    EXPECT_EQ(SCHMGETQUERYINFO(handle, "FourteenLetter", 0, &info, info.kSize), kTdbNotFound);
}

TEST_F(NewFileTest, ABadDefinitionIsRefusedWithoutCreatingTheFile) {
    using Table = HandMadeTable;
    const std::pair<std::function<void(Table&)>, TdbStatus> cases[] = {
        {[](Table& t) { t.entry.dwSFIStrucSize = 28; }, 150},
        {[](Table& t) { t.entry.lpSFI = nullptr; }, 18},
        {[](Table& t) { t.entry.lpExtFldNames = nullptr; }, 23},
        {[](Table& t) { t.entry.lpSIDX = nullptr; }, 149},
        {[](Table& t) { t.entry.dwNumIdxs = 0; }, 24},
        {[](Table& t) { t.entry.lpszInternalTblName = "A name of more than 31 characters"; }, 147},
        {[](Table& t) { t.indexes[1].byDataType = kIndexSegmented; }, 25},
        {[](Table& t) { t.indexes[1].dwIndex = 23; }, 152},
        {[](Table& t) { t.fields[1].byDataType = 17; }, 19},
        {[](Table& t) { t.fields[1].dwIndex = 3; }, 21},
        {[](Table& t) { t.fields[1].byDataType = kFieldCustom; }, 29},
        {[](Table& t) { t.fields[1] = {.lpUserData = "x", .byDataType = kFieldCustom}; }, 30},
    };
    // Every case spoils one thing in a fresh table, so faults cannot add up. The last two differ
    // by the pointer: without user data the answer is 29, and with it, but with its length left at
    // 0, the answer is 30.
    for (const auto& [spoil, expected] : cases) {
        Table table;
        spoil(table);
        EXPECT_EQ(SCHMADDTABLEENTRY(tdb::Database(kPath).handle(), &table.entry), expected);
    }
    EXPECT_EQ(tdb::Database(kPath, kDbReadOnly).add(kBooks), kTdbCannotOpenForReading);
    EXPECT_EQ(tdb::Database("C:\\NOWHERE\\BOOKS.DAT").add(kBooks), kTdbCannotCreate);
    // Checked after all the refusals, so none of them may have left a file behind.
    EXPECT_FALSE(fileExists(kPath));
}

TEST_F(SchemaTest, ATableThatDoesNotSuitTheFileChangesNothing) {
    const std::int32_t records = TDBRECORDCOUNT(database.handle());
    HandMadeTable table;
    // The file already has indexes, and a table that brings different ones of its own is refused.
    EXPECT_EQ(SCHMADDTABLEENTRY(database.handle(), &table.entry), kTdbIndexesDiffer);
    EXPECT_EQ(database.add(kBooks), kTdbAddFailed);
    // An unchanged record count shows that neither refusal left any items in the file.
    EXPECT_EQ(TDBRECORDCOUNT(database.handle()), records);
}

TEST_F(NewFileTest, CreationThatMeetsAFullDiskSaysSo) {
    for (std::uint64_t nth = 1;; ++nth) {
        // Each round has a path of its own, so what a failed creation left cannot affect the next.
        const std::string path = formatText("C:\\%u.DAT", nth);
        tdb::Database database(path);
        injectFault(Fault::kFailOnce, nth);
        const TdbStatus status = createLibrary(database);
        const bool struck = clearFault();
        // A creation may succeed although a write failed, but then both tables must be there. The
        // loop ends with the first round that the fault did not reach.
        if (status == kTdbOk) {
            EXPECT_EQ(tablesIn(tdb::Database(path).handle()), "Book_Table=10 Loan_Table=14 ") << nth;
        }
        if (!struck) return SUCCEED();
    }
}

TEST_F(SchemaTest, BadCallsGetTheirStatus) {
    EXPECT_EQ(TDBINIT(nullptr, nullptr, 0, kTdbObjectKind), nullptr);
    EXPECT_EQ(TDBINIT(nullptr, kPath, 0, 2), nullptr);
    // A wildcard, an empty path and one of 256 characters, 3 for the drive and 253 letters.
    for (const std::string& path : {std::string("C:\\A*.DAT"), std::string(), "C:\\" + std::string(253, 'A')})
        EXPECT_EQ(SCHMSETCURRENTTBL(tdb::Database(path).handle(), 1, nullptr), kTdbBadPath) << path;
    for (const auto call : {TDBRECORDREAD, TDBRECORDADD, TDBFILELOCK, TDBDONE})
        EXPECT_EQ(call(nullptr), kTdbNoObject);
    EXPECT_EQ(TDBUNIQUEIDGET(nullptr), 0);

    TEFDB* handle = books.handle();
    EXPECT_EQ(SCHMOPENTABLE(handle, 0, nullptr, nullptr), kTdbNoTableToOpen);
    EXPECT_EQ(TDBRECORDFIND(handle, kBookById, nullptr, kDbEqual, 0), kTdbNoKey);
    EXPECT_EQ(TDBRECORDFIND(handle, kBookById, "B1", 6, 0), kTdbBadFindMode);
    EXPECT_EQ(TDBRECORDFIND(handle, 23, "99", kDbGreater, 0), kTdbNotFound);
    // With no current record the read gives the library's status 61, and the handle keeps the
    // engine's own error beside it.
    TDBRECORDSET(handle, kDbNoRecord);
    EXPECT_EQ(TDBRECORDREAD(handle), 61);
    EXPECT_EQ(handle->engineError, kDbNoCurrentRecord);
    EXPECT_NE(TDBRECORDUNLOCK(handle), kTdbOk);

    // Long enough to be read as a database, but without a valid header.
    ASSERT_OK(writeFile("C:\\JUNK.DAT", std::string(9000, 'x')));
    tdb::Database junk("C:\\JUNK.DAT");
    EXPECT_EQ(junk.engineError(), kDbBadHeader);
    EXPECT_EQ(junk.add(kBooks), 40);
}

// B1 is the first book by id, so the skip lands on the deleted record. The skip succeeds in all
// three cases, and only the read depends on the flags.
TEST_F(SchemaTest, APlainSkipReachesADeletedRecordAndTheReadSaysSo) {
    markDeleted(books, "B1");
    for (const auto& [flags, expected] :
         {std::pair{0U, kTdbRecordDeleted}, {kDbRawStamps, kTdbOk}, {0x8000U, kTdbOk}}) {
        const tdb::Database other(kPath, flags);
        ASSERT_EQ(SCHMSETCURRENTTBL(other.handle(), kBookById, nullptr), kTdbOk);
        ASSERT_EQ(TDBRECORDSKIP(other.handle(), kBookById, kDbFirst), kTdbOk);
        EXPECT_EQ(TDBRECORDREAD(other.handle()), expected);
    }
}

// The current length in the descriptor says how many bytes are stored. 0x11223344 begins with the
// byte 0x44, so a length of 1 must read back as 0x44. Any higher byte that came back would be left
// over from the row buffer.
TEST_F(SchemaTest, AValueStoredShortOrNotAtAllTakesNothingFromTheRecordBefore) {
    SCHMFLDINFO& price = *detailsOf(books.handle(), 3).field;
    for (const auto& [stored, expected] : {std::pair{0U, 0U}, {1U, 0x44U}}) {
        ASSERT_EQ(books.find(kBookById, "B1"), kTdbOk);
        books.row().priceInCents = 0x11223344;
        price.dwCurrentLen = stored;
        ASSERT_EQ(TDBRECORDUPDATE(books.handle()), kTdbOk);
        ASSERT_EQ(TDBRECORDREAD(books.handle()), kTdbOk);
        EXPECT_EQ(books.row().priceInCents.value(), expected);
    }
}

TEST_F(SchemaTest, RecordLocksAndSemaphoresShowToOtherHandles) {
    tdb::Database other(kPath);
    tdb::Table otherBooks(other, kBooks);
    ASSERT_EQ(books.first(kBookById), kTdbOk);
    // Both handles stand on the same first record, so the lock of one is what the other tests.
    ASSERT_EQ(otherBooks.first(kBookById), kTdbOk);
    ASSERT_EQ(TDBRECORDLOCK(books.handle()), kTdbOk);
    ASSERT_EQ(TDBSEMAPHORELOCK(books.handle(), 5), kTdbOk);
    EXPECT_EQ(TDBRECORDTEST(otherBooks.handle()), kDbLockedByOther);
    EXPECT_EQ(TDBSEMAPHORELOCK(other.handle(), 5), 103);
    ASSERT_EQ(TDBRECORDUNLOCK(books.handle()), kTdbOk);
    ASSERT_EQ(TDBSEMAPHOREUNLOCK(books.handle(), 5), kTdbOk);
    EXPECT_EQ(TDBSEMAPHORETEST(other.handle(), 5), kDbUnlocked);
}

TEST_F(NewFileTest, OnlyALiveCreatorKeepsOthersOut) {
    // The child enters the critical section and never leaves it, so its creation is still under
    // way when it pauses with both tables made.
    ChildProcess creator([] {
        tdb::Database database(kPath);
        SCHMCRITICALSECTION(database.handle(), true);
        if (database.add(kBooks) != kTdbOk || database.add(kLoans) != kTdbOk) return 1;
        ChildProcess::pause();
        return 0;
    });
    ASSERT_TRUE(creator.waitUntilPaused());
    tdb::Database early(kPath);
    // While the creator lives, other handles can neither use the file nor add to it.
    EXPECT_EQ(early.status(), kTdbBeingCreated);
    EXPECT_EQ(early.add(kBooks), kTdbBeingCreated);
    tdb::Database waiting(kPath);

    creator.kill();
    // The dead creator's marker remains, and the next handles must cope with it.
    EXPECT_TRUE(fileExists("C:\\BOOKS.DA~"));
    // What the dead one made lacks the value lists, and is not taken for the whole file.
    EXPECT_EQ(createLibrary(waiting), kTdbAddFailed);
    // A handle opened during the creation recovers by itself and finds the loan table without
    // being opened again.
    EXPECT_EQ(SCHMSETCURRENTTBL(early.handle(), kLoanById, nullptr), kTdbOk);
    EXPECT_EQ(early.status(), kTdbOk);

    tdb::Database another("C:\\MORE.DAT");
    ASSERT_EQ(createLibrary(another), kTdbOk);
    // A creation that runs to its end removes its marker.
    EXPECT_FALSE(fileExists("C:\\MORE.DA~"));
}

// A creator that dies at any write leaves no file under the name, or a whole one: a journal or list that is
// made when it is first needed would otherwise fail for every later user. The next creator tidies up.
TEST_F(NewFileTest, ACreatorThatDiesAtAnyWriteLeavesNoHalfMadeFile) {
    tdb::Database sample("C:\\SAMPLE.DAT");
    ASSERT_EQ(createLibrary(sample), kTdbOk);
    // The listing of an undisturbed creation is the measure for every file found below.
    const std::string whole = tablesIn(sample.handle());
    // What the dead one built aside is gone; its marker and the file's pre-images are harmless.
    const auto leftAside = [] {
        std::vector<std::string> names;
        for (const FileInfo& file : must(listDirectory("C:\\")))
            if (file.name.starts_with("BOOKS.DAT~")) names.push_back(file.name);
        return names;
    };

    std::uint64_t nth = 1;
    for (;; ++nth) {
        SCOPED_TRACE(nth);
        // The child is killed at its nth write. A status of 0 means that it finished before
        // reaching that write, which ends the search.
        const int status = runInChild([nth] {
            injectFault(Fault::kKill, nth);
            tdb::Database database(kPath);
            return createLibrary(database) == kTdbOk ? 0 : 1;
        });
        if (status == 0) break;
        // Any other status would mean that the creation failed by itself instead of being killed.
        ASSERT_EQ(status, kKilled);
        {
            tdb::Database found(kPath);
            // Creates only if no file is there. A file that does exist has to be whole already,
            // which the listing and the added record then check.
            if (!fileExists(kPath)) {
                ASSERT_EQ(createLibrary(found), kTdbOk);
            }
            EXPECT_EQ(tablesIn(found.handle()), whole);
            EXPECT_EQ(tdb::Table(found, kBooks).add(makeBook("B1", "Emma")), kTdbOk);
        }
        EXPECT_EQ(leftAside(), std::vector<std::string>{});
        // The next round needs a path without a file again.
        ASSERT_OK(deleteFile(kPath));
    }
    // Guards against a fault that is never met, which would end the loop at once and test nothing.
    EXPECT_GT(nth, 10U) << "the kills missed the creation";
}

// Workstations that first need one file at the same time all get it whole.
TEST_F(NewFileTest, CreatorsAtOnceAllGetTheFileWhole) {
    const std::string whole = [] {
        tdb::Database sample("C:\\SAMPLE.DAT");
        return createLibrary(sample) == kTdbOk ? tablesIn(sample.handle()) : "";
    }();
    ASSERT_FALSE(whole.empty());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        deleteFile(kPath).ignore();
        // Each found the file missing, as a caller that creates it only then does.
        std::vector<ChildProcess> creators;
        for (int creator = 0; creator < 3; ++creator) {
            creators.emplace_back([] {
                tdb::Database database(kPath);
                // Every child waits here with its handle already open, so none can find a file
                // that another has made.
                ChildProcess::pause();
                if (const TdbStatus status = createLibrary(database)) return static_cast<int>(status);
                // The process number gives each child a loan id of its own, as the index on the id
                // is unique.
                return tdb::Table(database, kLoans).add(makeLoan(getpid(), "B1", "Ann")) == kTdbOk ? 0 : 1;
            });
            ASSERT_TRUE(creators.back().waitUntilPaused());
        }
        // All are resumed before the first is waited for; otherwise they would run one after
        // another and never compete.
        for (ChildProcess& creator : creators) creator.resume();
        for (ChildProcess& creator : creators) EXPECT_EQ(creator.wait(), 0);
        tdb::Database found(kPath);
        EXPECT_EQ(tablesIn(found.handle()), whole);
        // One loan from each of the three creators shows that nobody's file was replaced by
        // another's.
        EXPECT_EQ(tdb::Table(found, kLoans).count(), 3U);
    }
}

TEST_F(SchemaTest, AppendsIndexesOrLeavesThemAsTheyWere) {
    // The first of the two would be acceptable and the second has no segments. Adding index 1 by
    // itself afterwards works only if the failed call left nothing behind.
    const SCHMIDX bad[] = {{.dwIndex = 1}, {.dwIndex = 2, .byDataType = kIndexSegmented}};
    const SCHMIDX good{.dwIndex = 1, .byDataType = kIndexStringNoCase};
    // The handle of a table object shares the database with others, and indexes cannot be added
    // through it.
    EXPECT_EQ(SCHMADDSIDXENTRIES(books.handle(), &good, 1), kTdbSharedHandle);
    EXPECT_EQ(SCHMADDSIDXENTRIES(database.handle(), bad, 2), kTdbNoSegments);
    ASSERT_EQ(SCHMADDSIDXENTRIES(database.handle(), &good, 1), kTdbOk);
    EXPECT_EQ(loans.add(makeLoan(1, "B1", "Ann")), kTdbOk) << "the segmented index still works";

    const tdb::Database other(kPath);
    HandMadeTable table;
    // Without indexes of its own the table uses those of the file: the seven of the library and
    // the one just appended.
    table.entry.dwNumIdxs = 0;
    ASSERT_EQ(SCHMADDTABLEENTRY(other.handle(), &table.entry), kTdbOk);
    EXPECT_EQ(other.handle()->dwNumIdxs, 8U);
    ASSERT_EQ(TDBRECORDADD(other.handle()), kTdbOk);
    // The stored key is "one". It is found as "ONE" because index 1 ignores case.
    EXPECT_EQ(TDBRECORDFIND(other.handle(), 1, "ONE", kDbEqual, 0), kTdbOk);
}

TEST_F(SchemaTest, StoresDescriptorsWithoutPointersAndChecksThemOnLoading) {
    SystemRecord item(kPath);
    // The index definitions stand under 99, not under a table's number. The last one is
    // kLoanByReader, whose number 17 shows in the bytes.
    ASSERT_TRUE(item.find("9916lpSIDX"));
    EXPECT_EQ(toBytes(item.value().last(20)),
              (Bytes{20, 0, 17, 0, 0, 0, 6, 0, 0, 0, 1, 9, 0, 0, 0, 0, 2, 0, 0, 0}));
    // The key is the table's number 10 followed by the property. The sixth descriptor is the
    // price: no index, width 8, maximum and current size 4, eight zero bytes in place of the two
    // pointers, and type 14. The 26 bytes stop before the filling.
    ASSERT_TRUE(item.find("1015lpSFI"));
    EXPECT_EQ(toBytes(item.value().subspan(5 * 32, 26)),
              (Bytes{0, 0, 0, 0, 8, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 0}));

    // Multiplied by 32 in 32 bits, 0x08000007 would wrap to 224, exactly the size of the seven
    // descriptors that are there. The loader divides instead, finds room for 7 and refuses the
    // count.
    ASSERT_TRUE(item.find("1005dwNumFlds") && item.setValue(bytesOf(Le32(0x08000007))));
    EXPECT_EQ(SCHMSETCURRENTTBL(database.handle(), kBookById, nullptr), kTdbInvalidFields);
    ASSERT_TRUE(item.find("9917lpSSF") && item.setValue({}));
    EXPECT_EQ(SCHMSETCURRENTTBL(database.handle(), kLoanById, nullptr), kTdbInvalidSegments);
}

TEST_F(SchemaTest, FindsIndexDefinitionsThatStandUnderTheTable) {
    SystemRecord item(kPath);
    // Moves the five index items from 99 to table 10. The books must still find them, while the
    // loan table has no definitions left to find.
    for (const std::string property : {"04dwNumIdxs", "09dwSIDXLen", "10dwSSFLen", "16lpSIDX", "17lpSSF"})
        ASSERT_TRUE(item.find("99" + property) && item.setKey("10" + property));
    EXPECT_EQ(tdb::Table(database, kBooks).find(kBookByTitle, "EMMA"), kTdbOk);
    EXPECT_EQ(tdb::Table(database, kLoans).status(), kTdbNotFound);
}

TEST_F(SchemaTest, WorksOnADatabaseThatTheCallerHasOpen) {
    const DbSession session;
    Database file;
    // The caller opens the file with its own session, and the borrowing handle below receives only
    // the two handles.
    ASSERT_TRUE(file.open(session, kPath, 0, {kSchemaTag, kSchemaVersion, 0x8000}));
    const TDBSHAREDDB shared{session.get(), file.psp()};
    {
        // This path has no file, so the three books can come only from the shared database.
        tdb::Database borrower("C:\\NONE.DAT");
        ASSERT_EQ(TDBSHAREDB(borrower.handle(), &shared), kTdbOk);
        EXPECT_EQ(tdb::Table(borrower, kBooks).count(), 3U);
    }
    // The end of the borrower must not close what it was lent.
    EXPECT_TRUE(file.isOpen());
}

TEST_F(NewFileTest, CopiesRecordsWithinTheirBuffers) {
    const tdb::Database database(kPath);
    TEFDB* handle = database.handle();
    HandMadeTable table, other;
    ASSERT_EQ(SCHMADDTABLEENTRY(handle, &table.entry), kTdbOk);
    ASSERT_EQ(TDBRECORDADD(handle), kTdbOk);
    // The read must respect the smaller buffer of the descriptor and not the stored length.
    table.fields[1].dwMaxBufSize = 2;
    ASSERT_EQ(TDBRECORDREAD(handle), kTdbOk);
    EXPECT_EQ(table.fields[1].dwCurrentLen, 2U) << "although four bytes are stored";

    std::string flat(11, '.');
    EXPECT_EQ(TDBCOPYRECORD(handle, nullptr, table.fields, 11), kTdbBadRecordBuffer);
    // The first field alone needs 8 bytes, so with 7 nothing is copied and the dots stay, yet the
    // call succeeds.
    EXPECT_EQ(TDBCOPYRECORD(handle, flat.data(), table.fields, 7), kTdbOk);
    EXPECT_EQ(flat, "...........");
    EXPECT_EQ(TDBCOPYRECORD(handle, flat.data(), table.fields, 11), kTdbOk);
    // The fields take 8 and 2 bytes, so the eleventh byte keeps its dot. The bytes after the key's
    // closing zero are left out of the comparison.
    EXPECT_EQ(flat.substr(0, 4) + flat.substr(8), std::string("one\0\1\2.", 7));
    flat[0] = 'O';
    // With false the copy goes the other way, from the flat record into the fields.
    EXPECT_EQ(TDBCOPYRECORDEX(handle, flat.data(), table.fields, 11, false), kTdbOk);
    EXPECT_STREQ(table.key, "One");

    // The first list is the target. Four bytes do not fit the field that was cut to 2, while the
    // reverse copy fits and carries the length 2 along.
    EXPECT_EQ(TDBCOPYRECORDVIAFIELDS(handle, table.fields, other.fields), kTdbFailed);
    EXPECT_EQ(TDBCOPYRECORDVIAFIELDS(handle, other.fields, table.fields), kTdbOk);
    EXPECT_EQ(other.fields[1].dwCurrentLen, 2U);
}

TEST(StringListTest, JoinsTextsOfATableOrOfResources) {
    const char* const texts[] = {"\x81", "bc", ""};
    constexpr StringEntry kEntries[] = {{7, "\xFC"}, {8, "bc"}};
    const StringTable resources(kEntries);
    // Both sources must give the same block. The table's byte 0x81 arrives as 0xFC, which the
    // resources already hold, and number 9, missing from the resources, counts as an empty text.
    // The three texts with their zeros take 6 bytes, and two more zeros close the block.
    for (const auto& [source, first] :
         {std::pair<const StringTable*, std::uint16_t>{nullptr, 0}, {&resources, 7}}) {
        char* block = nullptr;
        std::uint32_t size = 0;
        ASSERT_EQ(SCHMLOADSTRINGS(source, &block, &size, texts, first, 3), kTdbOk);
        EXPECT_EQ(std::string_view(block, size), std::string_view("\xFC\0bc\0\0\0\0", 8));
        // The block belongs to the caller, who releases it with free.
        std::free(block);
        EXPECT_EQ(SCHMLOADSTRINGS(source, nullptr, &size, texts, first, 0), kTdbBadArgument);
    }
}

}  // namespace
}  // namespace tamrel::library
