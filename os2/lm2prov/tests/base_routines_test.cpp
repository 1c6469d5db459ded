/*
 * Checks the handle table through its own functions and MEMREALLOC, then the memory, text and kana
 * helpers. The table is shared by the whole process, so each test that uses it sets it up anew and
 * can then count on exact handle numbers. Time comes from a test clock, which keeps the tick count
 * predictable.
 */
#include "lm2prov/base_routines.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "base/clock.h"
#include "testing/test.h"
#include "testing/test_clock.h"

namespace tamrel::lm2prov {
namespace {

// The view points into the block itself and takes its length from the caller, so it can also cover
// the slack.
std::string_view blockOf(MemHandle handle, std::size_t size) {
    return {static_cast<const char*>(MemHandleLock(handle)), size};
}

TEST(MemoryHandlesTest, HandsOutTheFirstEmptySlot) {
    ASSERT_TRUE(MemHandleTableFree());  // a registration of the provider may have made one
    EXPECT_EQ(MemHandleAlloc(1), 0);
    EXPECT_FALSE(MemHandleTableInit(0));
    ASSERT_TRUE(MemHandleTableInit(3));
    // One byte over the limit. The refusal must leave slot 1 free, which the next allocation
    // proves by getting handle 1.
    EXPECT_EQ(MemHandleAlloc(65503), 0);
    EXPECT_EQ(MemHandleAlloc(65502), 1);
    // 65518 is 65502 plus 16 bytes of slack, and the slack has to be zero as well.
    EXPECT_EQ(blockOf(1, 65518), std::string(65518, '\0'));
    // A block of size 0 still takes up a slot, so the table of three is full after the next one.
    EXPECT_EQ(MemHandleAlloc(0), 2);
    EXPECT_EQ(MemHandleAlloc(5), 3);
    EXPECT_EQ(MemHandleAlloc(5), 0);

    // Offset 15 is the last that still leads back to the handle, since the slack is 16 bytes.
    EXPECT_EQ(MemHandleFromPointer(blockOf(1, 0).data() + 15), 1);
    EXPECT_EQ(MemHandleFromPointer(blockOf(1, 0).data() + 16), 0);

    // 0 and 4 lie outside the table of three and must be ignored; only slot 2 is emptied.
    for (MemHandle handle : {0, 4, 2}) MemHandleFree(&handle);
    EXPECT_EQ(MemHandleLock(2), nullptr);
    EXPECT_EQ(MemHandleSize(3), 5);
    EXPECT_EQ(MemHandleRealloc(2, 9), 2);
}

TEST(MemoryHandlesTest, ResizingKeepsTheContentsAndZeroesWhatIsNew) {
    ASSERT_TRUE(MemHandleTableInit(1));
    const MemHandle handle = MemHandleAlloc(4);
    // Fills the slack too. Without the clearing in MEMREALLOC, bytes 4 to 19 would still be 'x'
    // after growing.
    std::memset(MemHandleLock(handle), 'x', 4 + kBlockSlack);
    EXPECT_EQ(MEMREALLOC(handle, 65503, 0), 0);
    // Cut to 16 bits this size would be 4 and would succeed, so the refusal shows that the full
    // value is checked.
    EXPECT_EQ(MEMREALLOC(handle, 0x10004, 0), 0);
    EXPECT_EQ(MEMREALLOC(handle, 100, kZeroGrownPart), handle);
    EXPECT_EQ(blockOf(handle, MemHandleSize(handle)), "xxxx" + std::string(96, '\0'));
}

TEST(MemoryHandlesTest, TheSecondFormsWorkOnTheSameTable) {
    ASSERT_TRUE(MemHandleTableInit(1));
    // 7 and 8 are arbitrary, as both are dropped.
    const MemHandle handle = MemHandleAlloc(7, 8, 4);
    EXPECT_EQ(MemHandleSize(MemHandleRealloc(7, 8, handle, 9)), 9);
    EXPECT_EQ(MemHandleFromPointer(7, 8, MemHandleLock(7, 8, handle)), 1);
    // The handle goes in by value and keeps its number, so the next line can ask about the emptied
    // slot.
    MemHandleFree(7, 8, handle);
    EXPECT_EQ(MemHandleLock(handle), nullptr);
}

TEST(MemoryHandlesTest, PlainBlocksAreZeroedAndHaveTheSameLimit) {
    EXPECT_EQ(MemBlockAlloc(65503), nullptr);
    void* block = MemBlockAlloc(65502);
    EXPECT_EQ(std::string_view(static_cast<char*>(block), 65502), std::string(65502, '\0'));
    MemBlockFreeAt(&block);
    EXPECT_EQ(block, nullptr);
}

TEST(BaseRoutinesTest, CountsTimerTicks) {
    const TestClock clock;
    const std::uint32_t before = TickCount();
    Clock::sleep(5500);
    // 5500 ms are exactly 100 ticks of 55 ms, so the difference holds wherever the clock starts.
    EXPECT_EQ(TickCount() - before, 100U);
}

TEST(BaseRoutinesTest, MovesAndSearchesMemory) {
    // More than 16 bits can count, so a shortened length would show.
    constexpr std::uint32_t kCount = 70'000;
    std::vector<std::uint8_t> bytes(kCount + 10);
    std::iota(bytes.begin(), bytes.end(), 0);
    const auto before = bytes;
    // The ranges overlap with the destination ahead by 10; a plain forward copy would repeat the
    // first ten bytes.
    MEMORYHUGEMOVE(&bytes[10], &bytes[0], kCount);
    EXPECT_TRUE(std::equal(bytes.begin() + 10, bytes.end(), before.begin()));

    // The match starts at offset 3, behind a zero byte, and needs all six bytes; with five the
    // pattern is cut off.
    EXPECT_EQ(MEMORYSEARCH("ab\0abc", 6, "abc", 3), 1);
    EXPECT_EQ(MEMORYSEARCH("ab\0abc", 5, "abc", 3), 0);
    EXPECT_EQ(MEMORYSEARCH("ab", 2, "abc", 3), 0);
    EXPECT_EQ(MEMCOPYPHYSICAL(bytes.data(), 0xF0000, 16, 0), 0);
}

TEST(BaseRoutinesTest, SearchesText) {
    // An array rather than a pointer to a literal, because the last check reverses it in place.
    char text[] = "banana";
    EXPECT_EQ(VELSTRCHR(text, 0), text + 6);
    EXPECT_EQ(DBCS_SEARCHFIRSTCHAR(text, 0), nullptr);
    EXPECT_EQ(VELSTRRCHR(text, 'n'), text + 4);
    EXPECT_EQ(VELSTRPBRK(text, "xn"), text + 2);
    // The end at offset 5 shuts out the final 'a', so the one at 3 is found.
    EXPECT_EQ(DBCS_SEARCHLASTCHAR(text, text + 5, 'a'), text + 3);
    EXPECT_EQ(DBCS_SEARCHLASTCHAR(text, nullptr, 'a'), text + 5);
    EXPECT_STREQ(VELSTRREV(text), "ananab");
}

TEST(BaseRoutinesTest, KnowsKana) {
    EXPECT_EQ(JAPACCENTCOMPARE("\x83\x4B", "\xB6\xDE"), 1);
    EXPECT_EQ(JAPACCENTCOMPARE("\xCE\xDF", "\x83\x7C"), 1);
    // 0x837B belongs with 0xCEDE; 0xCEDF is the partner of 0x837C.
    EXPECT_EQ(JAPACCENTCOMPARE("\x83\x7B", "\xCE\xDF"), 0);
    EXPECT_EQ(JAPACCENTCOMPARE("\x83\x4B", "\x83\x4B"), 0);
    EXPECT_EQ(ISJAPSTRING("abc\x8F"), 1);
    // 0xED is the first value above the range that ends at 0xEC.
    EXPECT_EQ(ISJAPSTRING("abc\xED"), 0);
    EXPECT_EQ(DBCSISTRAILBYTE(0x7F), 0);
}

}  // namespace
}  // namespace tamrel::lm2prov
