#include "tautil/item_list.h"

#include "base/bytes.h"
#include "tautil/codec.h"
#include "testing/test.h"

namespace tamrel {
namespace {

ItemList sample() {
    ItemList list;
    list.set(18, 0xFFFF, asBytes("z"));
    list.set(1, 0, asBytes("notes"));
    list.set(18, 0, {});
    list.set(19, 0, asBytes("log"));
    return list;
}

TEST(ItemListTest, AddressesItemsByTagAndIndex) {
    ItemList list = sample();
    EXPECT_FALSE(list.add(1, 0, asBytes("other")));
    Bytes record(7, 0xEE);
    EXPECT_TRUE(list.get(1, 0, record));
    EXPECT_EQ(asText(record), std::string_view("notes\0\0", 7));
    EXPECT_EQ(list.find(1, 1), nullptr);
    EXPECT_EQ(list.count(18), 2u);

    ItemList joined = list.withTags(0, 17);
    joined.set(19, 0, asBytes("stale"));
    joined.merge(list.withTags(18, 0xFFFF));
    EXPECT_EQ(joined, list);

    list.eraseTag(18);
    EXPECT_EQ(list.size(), 2u);
}

TEST(ItemListTest, HasAFixedImage) {
    ItemList list;
    list.set(0x0102, 3, asBytes("ab"));
    EXPECT_EQ(list.image(), (Bytes{'I', 'L', 1, 0, 0, 0, 2, 1, 3, 0, 2, 0, 0, 0, 'a', 'b'}));
    EXPECT_EQ(ItemList::fromImage(sample().image()), sample());
    EXPECT_EQ(ItemList::fromImage({}), ItemList());
}

TEST(ItemListTest, RefusesAMalformedImageAsAWhole) {
    Bytes image = sample().image();
    for (std::size_t length = 1; length < image.size(); ++length)
        EXPECT_FALSE(ItemList::fromImage(ByteView(image).first(length))) << length;
    image.push_back(0);
    EXPECT_FALSE(ItemList::fromImage(image));
    EXPECT_FALSE(ItemList::fromImage(ByteWriter().text("IL").u32(2).zeros(16).view()));  // one address twice
    EXPECT_FALSE(ItemList::fromImage(ByteWriter().text("IL").u32(1).u32(0).u32(0xFFFFFFFF).view()));
}

TEST(CodecTest, ExpandsOnlySoundDataThatFits) {
    for (const Bytes& data : {Bytes(), Bytes(61'440, 'x')}) {
        for (const std::uint16_t type : {kCompressionNone, kCompressionDeflate})
            EXPECT_EQ(TaUtil_CodecExpand(type, TaUtil_CodecCompress(type, data).value(), data.size()), data);
    }
    Bytes packed = TaUtil_CodecCompress(kCompressionDeflate, Bytes(1000, 'x')).value();
    EXPECT_LT(packed.size(), 100u);
    EXPECT_FALSE(TaUtil_CodecExpand(kCompressionDeflate, packed, 999));
    EXPECT_FALSE(TaUtil_CodecExpand(7, packed, 1000));
    packed.pop_back();
    EXPECT_FALSE(TaUtil_CodecExpand(kCompressionDeflate, packed, 1000));
}

TEST(CodecTest, TheChecksumIsTheDocumentedOne) {
    EXPECT_EQ(TaUtil_MemoryGetCRC16(asBytes("123456789")), 0xBB3D);
}

}  // namespace
}  // namespace tamrel
