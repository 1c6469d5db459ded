/*
 * Checks drag packets through their public calls: comparing types and formats with a given list,
 * adding up item counts, and storing and reading item properties. The fixture gives each test a
 * fresh packet with two items of type A and one of type B, and destroys it afterwards. No drag is
 * running, so the calls that need one are expected to fail.
 */
#include "draglib/packet.h"

#include "testing/test.h"

namespace tamrel {
namespace {

class PacketTest : public ::testing::Test {
protected:
    PacketTest() {
        DDPACKETADDTYPE(packet, "A", 2);
        DDPACKETADDTYPE(packet, "B", 1);
    }
    ~PacketTest() override { DDPACKETDESTROY(packet); }

    // The buffer starts full of '#', so the check proves that the bytes after a short value are
    // zeroed. A value that fills the buffer gets no terminator: "second" read into 3 bytes gives
    // "sec" and length 3.
    std::string property(std::uint16_t index, const char* name, std::uint16_t size = 8) const {
        std::string buffer(size, '#');
        const std::uint16_t length = DDPACKETGETITEMPROPERTY(packet, "a", index, name, buffer.data(), size);
        EXPECT_EQ(buffer.substr(length), std::string(size - length, '\0'));
        return buffer.substr(0, length);
    }

    const HPACKET packet = DDPACKETCREATE(7);
};

TEST_F(PacketTest, ComparesTypes) {
    // Against a packet of A and B, 5 means the same set, 2 that the packet holds everything asked
    // for and more, 3 the reverse, 4 a partial overlap and 1 nothing in common. Case does not
    // matter.
    EXPECT_EQ(_DDPACKETCONTAINSTYPES(packet, 1, "a"), 2);
    EXPECT_EQ(_DDPACKETCONTAINSTYPES(packet, 2, "A", "B"), 5);
    EXPECT_EQ(_DDPACKETCONTAINSTYPES(packet, 2, "A", "C"), 4);
    EXPECT_EQ(_DDPACKETCONTAINSTYPES(packet, 1, "C"), 1);
    EXPECT_EQ(_DDPACKETCONTAINSTYPES(packet, 3, "A", "B", "C"), 3);
}

TEST_F(PacketTest, AFormatAddedTwiceIsListedTwiceAndCountsOnce) {
    EXPECT_EQ(_DDPACKETADDFORMATS(packet, "A", 3, "TEXT", "a", "text"), 0);
    std::string listed;
    const auto append = [](HPACKET, const char* format, LPARAM user) {
        fromParam<std::string>(user)->append(format).append(" ");
        return 1;
    };
    DDPACKETENUMFORMATS(packet, "A", append, toParam(&listed));
    // A type has its own name as its first format, so adding "a" to A lists nothing new, while
    // "text" is listed beside "TEXT".
    EXPECT_EQ(listed, "A TEXT text ");
    EXPECT_EQ(_DDPACKETCONTAINSFORMATS(packet, 3, "A", "B", "TEXT"), kDragEqual);
    EXPECT_EQ(_DDPACKETTYPECONTAINSFORMATS(packet, "B", 1, "TEXT"), kDragDisjoint);
    EXPECT_EQ(_DDPACKETTYPECONTAINSFORMATS(packet, "C", 1, "TEXT"), -1);
    EXPECT_EQ(_DDPACKETADDFORMATS(packet, std::string(256, 'x').c_str(), 1, "TEXT"), -1);
}

TEST_F(PacketTest, ItemsAddUpAndAnEnumerationSurvivesThePacketsEnd) {
    DDPACKETADDTYPE(packet, "a", 3);
    std::string seen;
    // The first call notes A with 2 + 3 = 5 items and destroys the packet. The enumeration still
    // goes on to B, now with count 0, and the 0 returned there stops it before C. Destroying the
    // handle again must be harmless.
    const auto noteAndDestroy = [](HPACKET handle, const char* type, std::uint16_t count, void* user) {
        static_cast<std::string*>(user)->append(type).append(std::to_string(count));
        DDPACKETDESTROY(handle);
        return count == 0 ? 0 : 1;
    };
    DDPACKETADDTYPE(packet, "C", 1);
    DDPACKETENUMTYPES(packet, noteAndDestroy, &seen);
    EXPECT_EQ(seen, "A5B0");
    HWND source = 0;
    EXPECT_EQ(DDPACKETGETSOURCEWND(packet, &source), -1);
}

TEST_F(PacketTest, PropertiesFallBackToThoseOfEveryItem) {
    DDPACKETSETITEMPROPERTY(packet, "A", kEveryDragItem, "Owner", "all");
    DDPACKETSETITEMPROPERTY(packet, "A", 1, "OWNER", "second");
    // Too large for a signed 32-bit number, so this shows that the value stays unsigned.
    DDPACKETSETITEMDWORDPROPERTY(packet, "A", 0, "size", 4000000000);
    // Read as a number, a text property counts by its leading digits, here 12.
    DDPACKETSETITEMPROPERTY(packet, "A", 1, "size", ("12" + std::string(40, 'x')).c_str());
    EXPECT_EQ(property(0, "owner"), "all");
    EXPECT_EQ(property(1, "owner"), "second");
    EXPECT_EQ(property(1, "owner", 3), "sec");
    EXPECT_EQ(property(1, "colour"), "");

    std::uint32_t value = 0;
    EXPECT_EQ(DDPACKETGETITEMDWORDPROPERTY(packet, "A", 0, "SIZE", &value), 1);
    EXPECT_EQ(value, 4000000000);
    EXPECT_EQ(DDPACKETGETITEMDWORDPROPERTY(packet, "A", 1, "SIZE", &value), 1);
    EXPECT_EQ(value, 12U);
    EXPECT_EQ(DDPACKETGETITEMDWORDPROPERTY(packet, "B", 0, "SIZE", &value), 0);
}

TEST_F(PacketTest, OutsideADragThereIsASourceButNoData) {
    HWND source = 0;
    EXPECT_EQ(DDPACKETGETSOURCEWND(packet, &source), 0);
    EXPECT_EQ(source, 7);
    EXPECT_EQ(DDPACKETGETDROPPOINT(packet, nullptr), -1);
    char buffer[4];
    EXPECT_EQ(DDPACKETGETITEMOFTYPE(packet, "A", nullptr, 0, buffer, sizeof buffer), 0U);
}

}  // namespace
}  // namespace tamrel
