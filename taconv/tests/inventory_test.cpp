/*
 * Converts old inventory databases and reads the results back through the store, the packed item
 * lists and the console. Most tests write an old file at the fixture's path, convert it in this
 * process or through the real program, and then call converted(), which opens the new database for
 * all later lookups in the store. Answers to dialogs are set up before the conversion starts,
 * because the call does not return until it is over. The reshaping of single items is tested
 * without a database.
 */
#include "console_frame/console_frame.h"
#include "conversion.h"
#include "converter_test.h"
#include "invdb/items.h"
#include "invdb/store.h"
#include "inventory_items.h"
#include "testing/child_process.h"
#include "tinv/tinv.h"

namespace tamrel::taconv {
namespace {

using namespace invdb;

class InventoryTest : public ConverterTest {
protected:
    // Call it once, after the conversion: it opens the database and loads the info row, and the
    // tests then use the store directly. A failure is recorded, but the store is still returned.
    Store& converted() {
        EXPECT_TRUE(database.open(session, path, kSharedOpenFlags, kInventoryFile) &&
                    store.info.find(kInfoKey));
        return store;
    }

    /// Adds a workstation whose blob is no item list, a second one of a key, and one that is sound.
    void writeFaultyInventory() const {
        writeInventory(path, [](OldFile& file) {
            addWorkstation(file, 0, {1, 2, 3});
            addWorkstation(file, 2, {});
            // An empty blob passes as a list without items. With the two workstations that are
            // there anyway, five are written, and 1, 2 and 3 remain, hence the count of 3 in the
            // tests.
            addWorkstation(file, 3, {});
        });
    }

    const std::string path = data("TADMIN.INV");
    // The order matters: the store refers to the database, so it comes after it and is destroyed
    // before it, and the session outlasts both.
    DbSession session;
    Database database;
    Store store{database};
};

TEST_F(InventoryTest, AWorkstationKeepsAllItsRecords) {
    writeInventory(path);
    ASSERT_TRUE(convertDatabase({path}));
    EXPECT_EQ(converted().info.row.workstationCount, 2u);
    EXPECT_EQ(store.info.row.changeCount, 2u);
    EXPECT_EQ(store.info.row.labels[0].str(), "Desk");
    // New ids must start beyond the old counter, or they could meet ids taken over from the old
    // file.
    EXPECT_GT(database.uniqueId(), OldFile::kIdCounter);

    WorkstationRecords records;
    ASSERT_TRUE(store.read(workstationKey(2), records));
    EXPECT_EQ(records.main.userName.str() + records.main.siteId.str(), "BOBABC");
    const Bytes item = *store.itemsOf(workstationKey(2)).value().find(1, 0);
    EXPECT_EQ(item.size(), 1219u);
    // The site ID fills the end of the item: 1215 + 4 = 1219.
    EXPECT_EQ(ByteReader(item).seek(1215).text(4), "ABC");
    EXPECT_THAT(applicationIdsOf(records.appsFound.at(0)), ElementsAre(8, 9));
    EXPECT_EQ(records.links.size(), 1u);
    EXPECT_EQ(records.systemItems.at(0).value, 54619u);
    EXPECT_EQ(unpackItems(records.changes.at(0).blob.bytes(), 0).value().find(3, 1)->size(), 40u);

    std::string contents;
    store.readContents(records.trackedFiles.at(0).record, [&](ByteView piece) {
        contents += asText(piece);
        return true;
    });
    EXPECT_EQ(contents, trackedContents(2));
}

TEST(InventoryItems, FieldsMoveToTheirNewPlaces) {
    Bytes old(1087);
    // The values run from 5 to 255 and are never 0, so a zeroed byte cannot pass for a copied one.
    // Old byte 753, for example, is 753 % 251 + 5 = 5.
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = static_cast<std::uint8_t>(i % 251 + 5);
    constexpr int kZero = -1;
    const struct {
        std::uint16_t tag, oldSize, size;
        // The places lie at the edges of the fields. In tag 1, old byte 753 moves by 64 to 817 and
        // old byte 818 by 128 to 946, and the last one, 1086, lands at 1214, just before the site
        // ID.
        std::vector<std::pair<int, int>> places;  // new and old
    } cases[] = {
        {1, 1087, 1219, {{752, 752}, {753, kZero}, {817, 753}, {946, 818}, {1203, 1075}, {1214, 1086}}},
        {1, 20, 1219, {{19, 19}, {20, kZero}}},
        {3, 40, 40, {{24, 24}, {25, kZero}, {39, kZero}}},
        {6, 30, 70, {{1, 9}, {2, 1}, {4, kZero}, {40, 12}, {42, 8}, {54, 22}, {55, 14}, {65, 21}, {69, 29}}},
        {9, 143, 143, {{77, 77}, {78, kZero}}},
        {10,
         682,
         874,
         {{386, 386}, {387, kZero}, {451, 387}, {580, 452}, {661, 533}, {741, 613}, {745, 617}}},
        {12, 5, 5, {{4, 4}}},
    };
    for (const auto& each : cases) {
        ItemList items;
        items.set(each.tag, 0, ByteView(old).first(each.oldSize));
        reshapeItems(items, "ABC");
        const Bytes& item = *items.find(each.tag, 0);
        // Ends the test on a wrong size, since the reads below index the item unchecked.
        ASSERT_EQ(item.size(), each.size);
        for (const auto& [to, from] : each.places)
            EXPECT_EQ(item[to], from == kZero ? 0 : old[from]) << "tag " << each.tag << " at " << to;
        // Every filler byte is at least 5, so counts copied as they stood would add up to 10 or
        // more; two counts held at four give 8.
        if (each.tag == 6) {
            EXPECT_EQ(item[0] + item[53], 8) << "Counts stop at four.";
        }
    }

    ItemList items;
    // The last four bytes get the sum, 640 + 70000 = 70640, which does not fit in 16 bits.
    items.set(11, 1, ByteWriter().u16(640).u32(70000).view());
    reshapeItems(items, "ABC");
    EXPECT_EQ(*items.find(11, 1), ByteWriter().u16(640).u32(70000).padTo(41).u32(70640).take());
}

TEST_F(InventoryTest, AFaultyWorkstationIsLeftOutOnlyIfTheUserAgrees) {
    writeFaultyInventory();
    ui.expectDialog("Database Conversion Error", [](WindowDriver box) {
        EXPECT_EQ(
            box.text(Conversion::kSubjectText),
            "The workstation " + workstationKey(0) + ", which was left out, could not be converted whole.");
        box.click(Conversion::kGoOnButton);
    });
    ui.expectDialog("Database Conversion Error", [](WindowDriver box) {
        EXPECT_TRUE(contains(box.text(Conversion::kSubjectText), workstationKey(2)));
        box.click(IDCANCEL);
    });
    // The first fault was accepted and the second cancelled, yet the old file must be whole, so it
    // can be converted again below.
    EXPECT_TRUE(contains(refusalOf(path), "The file conversion was cancelled."));

    // With the box checked, one dialog has to do for both faulty workstations.
    ui.expectDialog("Database Conversion Error", [](WindowDriver box) {
        EXPECT_THAT(box.layoutFaults(), IsEmpty());
        box.check(Conversion::kIgnoreBox);
        box.screenshot("conversion_error");
        box.click(Conversion::kGoOnButton);
    });
    ASSERT_TRUE(convertDatabase({path}));
    EXPECT_EQ(converted().info.row.workstationCount, 3u);
    // Of the two records with this key the first one stays: the second had an empty blob and so no
    // user name.
    EXPECT_TRUE(store.workstations.find(workstationKey(2)) && store.workstations.row.userName == "BOB");
    EXPECT_TRUE(store.workstations.find(workstationKey(3)) && store.workstations.row.userName.empty());
}

/// A list that fills the old record, of bytes that compress as told.
Bytes fullBlob(int number, bool compresses) {
    // The fixed seed makes a second call give the same bytes, which the test needs for its
    // comparison. It runs on from item to item, so they differ from each other.
    std::uint32_t seed = 7;
    const auto filler = [&](std::size_t size) {
        Bytes bytes(size, 'x');
        if (!compresses)
            for (std::uint8_t& byte : bytes)
                byte = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
        return bytes;
    };
    ItemList items = *ItemList::fromImage(workstationBlob(number, "CAROL"));
    Bytes administrative = filler(1087);
    // The filler covers the whole item, so the name is put back at its place, with its ending
    // zero.
    std::ranges::copy(std::string_view("CAROL\0", 6), administrative.begin() + 688);
    items.set(1, 0, administrative);
    for (const std::uint16_t tag : {50, 63, 100}) items.set(tag, 0, filler(9000));
    items.set(230, 0, filler(100));  // Of no part, and kept.
    // Set empty first, so that the image's size already counts what the item costs by itself; the
    // filler then brings the image to exactly the limit.
    items.set(101, 0, filler(0));
    items.set(101, 0, filler(kMaxBlobSize - items.image().size()));
    EXPECT_EQ(items.image().size(), kMaxBlobSize);
    return items.image();
}

TEST_F(InventoryTest, AWorkstationThatOutgrowsItsRecordIsKeptWhole) {
    writeInventory(path, [](OldFile& file) {
        for (const int number : {3, 4}) {
            addWorkstation(file, number, fullBlob(number, number == 3));
            addTrackedFile(file, number);
        }
    });
    // Without IGNOREERR, so that any error would end it with 1.
    ASSERT_EQ(runProgram("taconv", {path}).exitStatus, 0);
    EXPECT_EQ(converted().info.row.workstationCount, 4u);
    for (const int number : {3, 4}) {
        SCOPED_TRACE(number);
        ItemList expected = *ItemList::fromImage(fullBlob(number, number == 3));
        reshapeItems(expected, "ABC");
        // Makes sure the test tests something: only reshaping takes the list past the limit.
        ASSERT_GT(expected.image().size(), kMaxBlobSize);
        WorkstationRecords records;
        ASSERT_TRUE(store.read(workstationKey(number), records));
        EXPECT_EQ(records.main.userName.str(), "CAROL");
        EXPECT_EQ(records.second.has_value() && records.third.has_value(), number == 4)
            << "only what does not compress needs more rows";
        ItemList items = store.itemsOf(workstationKey(number)).value();
        // The converted list has a header item that the expected one lacks.
        items.eraseTag(WorkstationHeader::kTag);
        EXPECT_EQ(items.image(), expected.image());
        ASSERT_EQ(records.trackedFiles.size(), 1u);
    }
}

TEST_F(InventoryTest, ErrorsCanBeIgnoredFromTheStart) {
    writeFaultyInventory();
    EXPECT_EQ(runProgram("taconv", {path}).exitStatus, 1) << "Nobody is there to ask.";
    // The failed run left the old file in place, so the same one can be converted now.
    EXPECT_EQ(runProgram("taconv", {path, "IGNOREERR"}).exitStatus, 0);
    EXPECT_EQ(converted().info.row.workstationCount, 3u);
}

TEST_F(InventoryTest, TheConsoleHasAnOldInventoryConvertedAndThenOpensIt) {
    writeInventory(path);
    writeApplications(data("APPLICAT.DAT"));
    ConsoleFrame console({"tinv.tnl"});
    ASSERT_EQ(runProgram("taconv", {data("APPLICAT.DAT")}).exitStatus, 0);
    // Lets a message from the converter arrive first; otherwise the check for no boxes could pass
    // too early.
    ui.settle();
    EXPECT_THAT(ui.takeMessages(), IsEmpty()) << "The applications are no document.";

    // Set before the menu is chosen, as the question comes up while the command is carried out.
    ui.answer(IDYES);
    WindowDriver(console.handle()).chooseMenu(console.commandOf("LAN &Inventory"));
    ASSERT_TRUE(ui.waitUntil([&] { return console.activeDocument() != 0; }));
    // The rows may come in after the document opens, so the count is polled.
    EXPECT_TRUE(ui.waitUntil([&] { return SendMessage(console.activeDocument(), TNL_WM_GETROWCOUNT) == 2; }));

    ItemList files;
    INV_TRACKEDFILESLOAD(console.activeDocument(), workstationKey(1).c_str(), &files);
    TrackedFile file;
    ASSERT_TRUE(files.get(0, 0, writableBytesOf(file)));
    ui.chooseFile("C:\\SAVED.SYS");
    EXPECT_TRUE(INV_SAVEASTRACKEDFILE(console.activeDocument(), &file));
    EXPECT_EQ(must(readTextFile("C:\\SAVED.SYS")), trackedContents(1));
}

}  // namespace
}  // namespace tamrel::taconv
