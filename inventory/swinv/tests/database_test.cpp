/*
 * Checks the application database from its opening to the merging of another file into it. Most
 * tests change records through the public calls or the store and then compare the three counts, in
 * the order publishers, applications, main applications. The merge tests share a fixture with a
 * second database whose records partly match the site's own. Some tests inject a full disk to see
 * what a failed write leaves behind.
 */
#include "base/faults.h"
#include "base/file_system.h"
#include "field_text.h"
#include "fixture.h"
#include "matching.h"
#include "publisher_cache.h"

namespace tamrel::swinv {
namespace {

using enum AppMatchKind;
using OpenTest = SiteTest;

TEST_F(OpenTest, AMissingFileIsCreatedAndOpensAreCounted) {
    SWINVCLOSE();  // one too many does no harm
    ASSERT_EQ(SWINVOPEN(false), kSwinvOk);
    PSP psp;
    ASSERT_EQ(SWINVOPENEX(&psp), kSwinvOk);
    // Two opens are counted, so the first close leaves the file open and the copied handle usable.
    // After the second one the same handle gives -1.
    SWINVCLOSE();
    EXPECT_EQ(countsOf(&psp), (Counts{0, 0, 0}));
    // The information record is the one record of a new file.
    EXPECT_EQ(DBRECORDCOUNT(&psp), 1);
    SWINVCLOSE();
    EXPECT_EQ(DBRECORDCOUNT(&psp), -1);

    const Bytes file = must(readFile(siteDatabasePath()));
    EXPECT_TRUE(asText(file).starts_with("Tamrel Administrator Application Database v2.00\r\n"));
    EXPECT_EQ(ByteReader(file).seek(188).text(4), "TAPP");
    EXPECT_EQ(ByteReader(file).seek(192).u16(), 0x0200);
}

TEST_F(OpenTest, AnOldFileIsLeftAloneUnlessTheUserAgrees) {
    UiDriver ui;
    {
        // The braces end the session before the file's bytes are read below.
        const DbSession session;
        ASSERT_TRUE(Database().create(session, siteDatabasePath(), 0, {dbTag("TAPP"), 0x0150, 3072}, "old"));
    }
    const Bytes before = must(readFile(siteDatabasePath()));
    // Prepared beforehand, because the question is asked and answered inside the next call.
    ui.answer(IDNO);
    EXPECT_FALSE(SWINVAPPLICATIONSEDIT(0));
    const ShownMessage question = ui.takeMessage();
    EXPECT_EQ(question.caption, "Software Inventory");
    EXPECT_TRUE(contains(question.text, "old format"));
    EXPECT_EQ(must(readFile(siteDatabasePath())), before);
}

TEST(VersionTest, TextsAndNumbersCorrespondByPlatform) {
    const struct {
        appdb::Platform platform;
        const char* text;
        std::optional<std::uint32_t> number;
    } cases[] = {
        {appdb::kWindows, "3.10", 0x0003000A},
        {appdb::kWindows, "3.1", 0x00030001},
        {appdb::kWindows, "3", {}},
        {appdb::kWindows, "3.", {}},
        {appdb::kWindows, "65536.0", {}},
        {appdb::kMacintosh, "7.1.2b3", 0x07126003},
        {appdb::kMacintosh, "7.1.2", 0x07120000},
        {appdb::kMacintosh, "12.0.0d9", 0x0C002009},
        {appdb::kMacintosh, "7.10.2", {}},
        {appdb::kMacintosh, "7.1.2b", {}},
        {appdb::kMacintosh, "7.1.23", {}},
        {appdb::kDos, "3.1", {}},
    };
    // Windows keeps major and minor in 16 bits each: "3.10" is 3 and 10, 0x0003000A, and 65536
    // does not fit. Macintosh has a byte for the major number, one hex digit each for the next
    // two, a byte for the stage and one for its number: "7.1.2b3" is 07, 1, 2, 60, 03. This is why
    // "7.10.2" has no number.
    for (const auto& [platform, text, number] : cases) {
        EXPECT_EQ(parseVersion(text, platform), number) << text;
        // The way back is checked only for texts that have a number.
        EXPECT_TRUE(!number || formatVersion(*number, platform) == text) << text;
    }
}

TEST(MatchingTest, TheFirstRecordsRuleHoldsUnlessItHasNoneOrTheOtherGoesByVersion) {
    const auto record = [](AppMatchKind kind, std::uint32_t checksum, std::uint32_t version) {
        SWINV_APPREC made;
        made.platform = appdb::kWindows;
        made.matchKind = kind;
        made.checksum = checksum;
        made.version = version;
        return made;
    };
    // Neither record has a rule, so different checksums and versions do not matter.
    EXPECT_TRUE(isSameApplication(record(kNone, 1, 1), record(kNone, 2, 2)));
    // The first has no rule, so the other's checksum rule decides: 1 against 2.
    EXPECT_FALSE(isSameApplication(record(kNone, 1, 1), record(kChecksum, 2, 1)));
    // The first one's size range holds and the checksums are not compared. With the two exchanged,
    // as in the next line, the checksum rule comes first and fails, so the order of the arguments
    // matters.
    EXPECT_TRUE(isSameApplication(record(kSizeRange, 1, 1), record(kChecksum, 2, 1)));
    EXPECT_FALSE(isSameApplication(record(kChecksum, 2, 1), record(kSizeRange, 1, 1)));
    // The checksums agree, but the other record goes by version, and 1 is not 2.
    EXPECT_FALSE(isSameApplication(record(kChecksum, 1, 1), record(kVersion, 1, 2)));
    EXPECT_FALSE(isSameApplication(record(kNone, 0, 0), SWINV_APPREC{}));  // another platform
}

TEST_F(SwinvTest, FindOrAddAddsOnceAndKeepsAllThreeCounts) {
    const SWINV_PUBREC maker = publisher("Alderney");
    SWINV_APPREC first = application("Writer 1", "w.exe");
    first.matchKind = kChecksum;
    SWINV_APPREC second = application("Writer 2", "w.exe", false);
    // Both programs are called "w.exe", and the checksum keeps them two records.
    second.checksum = 2;

    // The elements of a braced list are evaluated in order, so the publisher is added first and
    // "Writer 2" last.
    const std::uint32_t ids[] = {SWINVGETPUBID(own, &maker, nullptr), SWINVGETAPPID(own, &first, nullptr),
                                 SWINVGETAPPID(own, &second, nullptr)};
    SWINV_APPREC stored;
    // Asking again must find the records and give the same ids, without raising the counts.
    EXPECT_EQ(SWINVGETPUBID(own, &maker, nullptr), ids[0]);
    EXPECT_EQ(SWINVGETAPPID(own, &second, &stored), ids[2]);
    EXPECT_EQ(stored.key.str(), formatText("%08x", ids[2]));
    EXPECT_EQ(countsOf(own), (Counts{1, 2, 1}));

    SWINV_INFOREC info;
    // `info` is blank: the record deleted is the one that the skip has reached. The rebuild must
    // then count afresh and add a new one.
    ASSERT_TRUE(DBRECORDSKIP(own, appdb::kInfo, kDbFirst) &&
                DBRECORDDELETE(own, appdb::describe(info).data()));
    EXPECT_EQ(SWINVREBUILD(), kSwinvOk);
    EXPECT_EQ(countsOf(own), (Counts{1, 2, 1}));

    const SWINV_PUBREC lost = publisher("Lost");
    injectFault(Fault::kDiskFull, 1);
    // An id of 0 reports that the publisher could not be added.
    EXPECT_EQ(SWINVGETPUBID(own, &lost, nullptr), 0U);
    EXPECT_TRUE(clearFault());
}

TEST_F(SwinvTest, TheCacheFollowsTheCountOfPublishers) {
    // An unknown id still loads the cache, with a count of 0. The publisher added next makes the
    // count 1, which has the cache read again.
    EXPECT_EQ(swinvPublisherName(77), "(Unknown)");
    const std::uint32_t zed = add(own, publisher("Zed"));
    EXPECT_EQ(swinvPublisherName(zed), "Zed");
    add(own, publisher("acme"));
    // This call brings "acme" into the cache. cachedPublishers() loads nothing itself and would
    // still give the older list.
    EXPECT_EQ(swinvPublisherName(zed), "Zed");
    Texts names;
    for (const PublisherName& entry : cachedPublishers()) names.push_back(entry.name);
    // Sorted without regard to case, which puts "acme" before "Zed".
    EXPECT_EQ(names, (Texts{"(Unknown)", "acme", "Zed"}));

    SWINV_PUBREC renamed = publisher("Zulu");
    ASSERT_TRUE(store.replace(zed, renamed));
    // The count is still 2 after the rename, so the old name stays until the cache is discarded.
    EXPECT_EQ(swinvPublisherName(zed), "Zed");
    SWINVDISCARDPUBLISHERS();
    EXPECT_EQ(swinvPublisherName(zed), "Zulu");
}

class MergeTest : public SwinvTest {
protected:
    static constexpr const char* kOtherPath = "C:\\OTHER.DAT";

    // Both files have an "Alderney" and a "w.exe", told apart by their notes and titles. "Sheets"
    // is found only here, "Corvid" and "Draw" only in the other file.
    void SetUp() override {
        maker = add(own, publisher("Alderney", "ours"));
        writer = add(own, application("Writer", "w.exe", false, maker));
        sheets = add(own, application("Sheets", "s.exe", true, maker));

        ASSERT_TRUE(other.create(session, kOtherPath, 0, appdb::kKind, "other"));
        const std::uint32_t corvid = add(other, publisher("Corvid"));
        otherWriter =
            add(other, application("Writer II", "w.exe", true, add(other, publisher("Alderney", "theirs"))));
        otherDraw = add(other, application("Draw", "d.exe", false, corvid));
    }

    SWINV_APPREC stored(std::uint32_t id) const { return store.byId<SWINV_APPREC>(id).value(); }

    DbSession session;
    Database other;
    // Starts with an entry that no merge gives, to show that the map is emptied first.
    SWINV_IDMAP map{{{1, 1}}};
    std::uint32_t maker = 0, writer = 0, sheets = 0, otherWriter = 0, otherDraw = 0;
};

TEST_F(MergeTest, ReplacedRecordsKeepTheirIds) {
    ASSERT_TRUE(SWINVMERGEFILE(0, kOtherPath, false, &map));
    ASSERT_EQ(map.entries.size(), 2U);
    EXPECT_EQ(map.entries[0], (SWINV_IDMAP::Entry{otherWriter, writer}));
    EXPECT_EQ(stored(writer).title.str(), "Writer II");
    // The publisher's id of the other file has been translated into the one it has here.
    EXPECT_EQ(stored(writer).publisherId, maker);
    EXPECT_EQ(store.byId<SWINV_PUBREC>(stored(sheets).publisherId).value().notes.str(), "theirs");
    EXPECT_EQ(swinvPublisherName(stored(map.find(otherDraw).value()).publisherId), "Corvid");
    // "Corvid" and "Draw" are new: 1 + 1 publishers and 2 + 1 applications. "Writer II" is a main
    // application where "Writer" was not, so there are 2 of those with "Sheets".
    EXPECT_EQ(countsOf(own), (Counts{2, 3, 2}));
}

TEST_F(MergeTest, KeptRecordsAreOnlyMapped) {
    ASSERT_TRUE(SWINVMERGEFILE(0, kOtherPath, true, &map));
    // The second merge finds everything present and adds nothing, and it may be called without a
    // map.
    ASSERT_TRUE(SWINVMERGEFILE(0, kOtherPath, true, nullptr));
    EXPECT_EQ(map.find(otherWriter), writer);
    EXPECT_EQ(stored(writer).title.str(), "Writer");
    EXPECT_EQ(store.byId<SWINV_PUBREC>(maker).value().notes.str(), "ours");
    // "Writer" stays as it was, so "Sheets" remains the one main application.
    EXPECT_EQ(countsOf(own), (Counts{2, 3, 1}));
}

TEST_F(MergeTest, AFileIsItsOwnMerge) {
    // It has the same file name as "Writer". A search for a match could map one to the other, but
    // each must be mapped to itself.
    const std::uint32_t twin = add(own, application("Writer's twin", "w.exe"));
    // The path in lower case must still be recognised as the site's own file.
    ASSERT_TRUE(SWINVMERGEFILE(0, toLower(siteDatabasePath()).c_str(), false, &map));
    EXPECT_EQ(map.entries,
              (std::vector<SWINV_IDMAP::Entry>{{writer, writer}, {sheets, sheets}, {twin, twin}}));
    EXPECT_EQ(stored(writer).title.str(), "Writer");
}

TEST_F(MergeTest, WhatCannotBeStoredIsNeitherLostNorMapped) {
    injectFault(Fault::kDiskFull, 1);
    SWINVMERGEFILE(0, kOtherPath, false, &map);
    EXPECT_TRUE(clearFault());
    // "Writer" could not be replaced but is still there to be mapped to. "Draw" could not be
    // added, so it has no entry.
    EXPECT_EQ(map.entries, (std::vector<SWINV_IDMAP::Entry>{{otherWriter, writer}}));
    EXPECT_EQ(stored(writer).title.str(), "Writer");
}

TEST_F(MergeTest, ACancelOrAMissingFileGivesNoMap) {
    EXPECT_FALSE(SWINVMERGEFILE(0, "C:\\NONE.DAT", false, &map));
    EXPECT_TRUE(map.entries.empty());

    // The progress box handles this message as it opens.
    const HWND user = CreateWindow({});
    SubclassWindow(user, [](const MSG& message) -> std::optional<LRESULT> {
        if (message.message != WM_USER) return std::nullopt;
        // Cancels the progress box, which is found by its caption.
        return SendMessage(FindWindow({}, "LAN Inventory"), WM_COMMAND, IDCANCEL);
    });
    // Posted, not sent: the box does not exist yet, and the message has to wait until it does.
    PostMessage(user, WM_USER);
    EXPECT_FALSE(SWINVMERGEFILE(0, kOtherPath, false, &map));
    EXPECT_TRUE(map.entries.empty());
    // What was merged before the cancel stays: "Alderney" has the other file's notes, while
    // "Corvid" has not been added.
    EXPECT_EQ(store.byId<SWINV_PUBREC>(maker).value().notes.str(), "theirs");
    EXPECT_EQ(countsOf(own), (Counts{1, 2, 1}));
}

}  // namespace
}  // namespace tamrel::swinv
