#include "base/file_system.h"
#include "invdb/builder.h"
#include "tautil/codec.h"
#include "tefdb/table.h"
#include "testing/test.h"

namespace tamrel::invdb {
namespace {

constexpr const char* kPath = "C:\\TEST.INV";
const SampleApplication kApplications[] = {{7, "C:\\A"}, {8, "C:\\A"}, {9, "C:\\B"}};

Bytes noise(std::size_t size) {
    Bytes bytes(size);
    std::uint32_t state = 1;
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>((state = state * 1664525 + 1013904223) >> 24);
    return bytes;
}

class StoreTest : public SiteTest {
protected:
    StoreTest() {
        EXPECT_TRUE(createInventory(kPath));
        EXPECT_TRUE(database.open(session, kPath, kSharedOpenFlags, kInventoryFile));
    }

    void addSamples(int count) { must(addSampleWorkstations(kPath, count, "ABC", kApplications)); }
    InfoRecord info() {
        EXPECT_TRUE(store.loadInfo());
        return store.info.row;
    }
    std::string contentsOf(const TrackedFile& file) {
        std::string text;
        store.readContents(file, [&](ByteView piece) { return !(text += asText(piece)).empty(); });
        return text;
    }

    DbSession session;
    Database database;
    Store store{database};
};

TEST_F(StoreTest, TheSchemaLayerReadsWhatTheEngineWrote) {
    EXPECT_EQ(CreateInventoryTables("C:\\NOWHERE\\X.INV"), kDatabaseFailure);
    addSamples(1);
    tdb::Database schema(kPath);
    tdb::Table workstations(schema, kWorkstations);
    ASSERT_EQ(workstations.find(kWorkstationByUser, "ALICE"), kTdbOk);
    EXPECT_EQ(workstations.row().key.str(), sampleKey(0));
    tdb::Table applications(schema, kAppsFound);
    ASSERT_EQ(applications.first(kAppFoundByStamp), kTdbOk);
    EXPECT_EQ(applicationIdsOf(applications.row()), (std::vector<std::uint32_t>{7, 8}));
    applications.row().count = 60000;
    EXPECT_EQ(applicationIdsOf(applications.row()).size(), 2U);
}

TEST_F(StoreTest, RemovingAWorkstationLeavesNothingOfItAndAllOfItsNeighbours) {
    const std::int32_t whenEmpty = database.count();
    addSamples(7);
    EXPECT_EQ(info().changeCount, 3U);
    const auto third = store.itemsOf(sampleKey(2));
    ASSERT_TRUE(third && store.removeWorkstation(sampleKey(3)));
    EXPECT_EQ(info().workstationCount, 6U);
    EXPECT_EQ(store.itemsOf(sampleKey(2)), third);
    for (int number = 0; number < 7; ++number) EXPECT_TRUE(store.removeWorkstation(sampleKey(number)));
    EXPECT_EQ(database.count(), whenEmpty);
    EXPECT_EQ(info().workstationCount + info().changeCount, 0U);
}

TEST_F(StoreTest, AReplicatedWorkstationThatIsMarkedDeletedDoesNotStandForTheNext) {
    addSamples(2);
    database.psp()->flags |= kDbRawStamps;
    ASSERT_TRUE(store.workstations.find(sampleKey(0)));
    store.workstations.row.stamp.status = kTdbStampCopied;
    ASSERT_TRUE(store.workstations.update());
    database.psp()->flags &= ~kDbRawStamps;

    const ItemList gone = *store.itemsOf(sampleKey(0));
    const auto next = store.itemsOf(sampleKey(1));
    for (int time = 0; time < 2; ++time) EXPECT_TRUE(store.removeWorkstation(sampleKey(0)));
    EXPECT_FALSE(store.itemsOf(sampleKey(0)));
    EXPECT_FALSE(store.saveItems(gone));
    EXPECT_EQ(store.itemsOf(sampleKey(1)), next);
    EXPECT_EQ(info().workstationCount, 1U);
    addSamples(1);
    EXPECT_TRUE(store.itemsOf(sampleKey(0)));
    EXPECT_EQ(info().workstationCount, 2U);
}

TEST_F(StoreTest, ItemsWhoseRowIsMissingAreSavedInTheMainRow) {
    ASSERT_OK(WorkstationBuilder(sampleKey(0), "ABC", kCompressionDeflate).item(MemoryItem{}).addTo(store));
    ItemList items = *store.itemsOf(sampleKey(0));
    for (const std::uint16_t tag : {63, 64, 199, 221}) items.set(tag, 2, asBytes("kept"));
    ASSERT_TRUE(store.saveItems(items));
    const ItemList saved = *store.itemsOf(sampleKey(0));
    EXPECT_EQ(saved.withTags(1, 999), items.withTags(1, 999));
    EXPECT_EQ(itemOf<WorkstationHeader>(saved)->compressionSize, items.withTags(1, 999).image().size());
    EXPECT_FALSE(store.secondParts.first() || store.thirdParts.first());
}

TEST_F(StoreTest, AListThatDoesNotFitChangesNoRow) {
    addSamples(2);
    for (const int number : {0, 1}) {
        const ItemList before = *store.itemsOf(sampleKey(number));
        for (const Bytes& large : {noise(kMaxBlobSize), Bytes(kMaxImageSize)}) {
            ItemList items = before;
            items.eraseTag(MemoryItem::kTag);
            items.set(100, 0, large);
            EXPECT_FALSE(store.saveItems(items));
            EXPECT_EQ(store.itemsOf(sampleKey(number)), before);
        }
    }
}

TEST_F(StoreTest, TrackedContentsComeBackWholeOrStopAtTheDamage) {
    const std::string contents(asText(noise(3 * kChunkSize)));
    for (const std::uint16_t compression : {kCompressionNone, kCompressionDeflate}) {
        ASSERT_OK(WorkstationBuilder(sampleKey(0), "ABC", compression)
                      .trackedFile("C:\\A.BIN", contents, {})
                      .addTo(store));
        ASSERT_TRUE(store.trackedFiles.first());
        const TrackedFile file = store.trackedFiles.row;
        EXPECT_EQ(contentsOf(file), contents);

        ASSERT_TRUE(store.contents.find(contentKey(file.id, 1)));
        store.contents.row.length = kChunkSize + 1;
        ASSERT_TRUE(store.contents.update());
        EXPECT_LE(contentsOf(file).size(), kChunkSize);
        EXPECT_TRUE(store.removeTrackedFile(file));
        EXPECT_FALSE(store.removeTrackedFile(file) || store.contents.first());
    }
}

TEST_F(StoreTest, AMissingInfoRecordIsCountedUpWithTheDefaultLabels) {
    addSamples(4);
    ASSERT_TRUE(store.info.find(kInfoKey) && store.info.remove());
    store.info.row.labels[4].assignCut("Stale");
    EXPECT_EQ(info().workstationCount, 4U);
    EXPECT_EQ(info().changeCount, 2U);
    EXPECT_EQ(info().labels[4].str(), "Custom Field #5");
}

}  // namespace
}  // namespace tamrel::invdb
