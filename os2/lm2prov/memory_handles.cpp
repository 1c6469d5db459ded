/*
 * Hands out zero-filled memory blocks by number from a table of slots whose length is fixed when
 * the table is made. Handle n stands for slot n - 1, and 0 means no block. A slot is free when its
 * vector is empty; the slack added to each block keeps even a block of size 0 from looking free.
 * The table must be made before the first allocation, and an address from a lock holds until that
 * block is resized or freed. The forms with two leading integers drop them and work on the same
 * table.
 */
#include "lm2prov/memory_handles.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "base/clock.h"

namespace tamrel::lm2prov {
namespace {

using Block = std::vector<std::uint8_t>;  // empty in an empty slot

std::vector<Block> slots;

// Gives the slot whether or not it is in use; blockOf also demands a block in it. Reallocation
// needs the first form, since it accepts an empty slot.
Block* slotOf(MemHandle handle) {
    return handle != 0 && handle <= slots.size() ? &slots[handle - 1] : nullptr;
}

Block* blockOf(MemHandle handle) {
    Block* slot = slotOf(handle);
    return slot != nullptr && !slot->empty() ? slot : nullptr;
}

template <typename Predicate>
MemHandle firstSlotWhere(Predicate predicate) {
    const auto found = std::ranges::find_if(slots, predicate);
    return found == slots.end() ? 0 : static_cast<MemHandle>(found - slots.begin() + 1);
}

// The limit is tested before the slack is added. If memory runs out the vector keeps its old size
// and contents, so the caller's block survives a failed resize.
bool resize(Block& block, std::size_t size) {
    if (size > kMaxBlockSize) return false;
    try {
        block.resize(size + kBlockSlack);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

// Drops whatever blocks an earlier table held, so handles from before must not be used again. A
// count above the limit is cut to it, and a count of 0 leaves no table and answers false.
bool MemHandleTableInit(std::size_t count) {
    MemHandleTableFree();
    slots.resize(std::min(count, kMaxHandleSlots));
    return !slots.empty();
}

bool MemHandleTableFree() {
    slots.clear();
    return true;
}

// Takes the lowest free slot. A refused size leaves that slot empty for the next call.
MemHandle MemHandleAlloc(std::size_t size) {
    const MemHandle handle = firstSlotWhere(&Block::empty);
    return handle != 0 && resize(*slotOf(handle), size) ? handle : 0;
}

MemHandle MemHandleRealloc(MemHandle handle, std::size_t size) {
    Block* slot = slotOf(handle);
    if (slot == nullptr) return 0;
    // The new block goes into the first free slot, which need not be this one: with slots 1 and 2
    // free, handle 2 yields 1. Callers have to go on with the returned handle.
    if (slot->empty()) return MemHandleAlloc(size);
    return resize(*slot, size) ? handle : 0;
}

// Assigning a fresh vector releases the memory, which clear() would keep. The caller's handle is
// set to 0 only when it named a block, and the result is 0 in each case.
MemHandle MemHandleFree(MemHandle* handle) {
    if (Block* block = handle != nullptr ? blockOf(*handle) : nullptr) {
        *block = Block();
        *handle = 0;
    }
    return 0;
}

void* MemHandleLock(MemHandle handle) {
    Block* block = blockOf(handle);
    return block != nullptr ? block->data() : nullptr;
}

bool MemHandleUnlock(MemHandle) {
    return true;
}

// The size without the slack. An answer of 0 can mean a block of size 0 or no block.
std::uint16_t MemHandleSize(MemHandle handle) {
    const Block* block = blockOf(handle);
    return block != nullptr ? static_cast<std::uint16_t>(block->size() - kBlockSlack) : 0;
}

// Recognizes addresses in the first kBlockSlack bytes of a block, not throughout it. std::less
// gives an order even for pointers into different blocks, which a plain < does not promise.
MemHandle MemHandleFromPointer(const void* address) {
    return firstSlotWhere([address](const Block& block) {
        const std::less<const void*> below;
        return !block.empty() && !below(address, block.data()) && below(address, block.data() + kBlockSlack);
    });
}

MemHandle MemHandleAlloc(int, int, std::size_t size) {
    return MemHandleAlloc(size);
}

MemHandle MemHandleRealloc(int, int, MemHandle handle, std::size_t size) {
    return MemHandleRealloc(handle, size);
}

MemHandle MemHandleFree(int, int, MemHandle* handle) {
    return MemHandleFree(handle);
}

// Frees through a local copy, so the caller's own handle keeps its number.
MemHandle MemHandleFree(int, int, MemHandle handle) {
    return MemHandleFree(&handle);
}

void* MemHandleLock(int, int, MemHandle handle) {
    return MemHandleLock(handle);
}

bool MemHandleUnlock(int, int, MemHandle handle) {
    return MemHandleUnlock(handle);
}

MemHandle MemHandleFromPointer(int, int, const void* address) {
    return MemHandleFromPointer(address);
}

// These blocks live outside the table. A size of 0 is raised to 1 so that a null result means
// failure.
void* MemBlockAlloc(std::size_t size) {
    return size <= kMaxBlockSize ? std::calloc(std::max<std::size_t>(size, 1), 1) : nullptr;
}

void MemBlockFree(void* block) {
    std::free(block);
}

// Clears the caller's pointer as it frees, so a second call frees null, which does nothing.
void MemBlockFreeAt(void** block) {
    if (block != nullptr) MemBlockFree(std::exchange(*block, nullptr));
}

void MemStatistics(std::uint32_t* first, std::uint32_t* second, std::uint32_t* third) {
    for (std::uint32_t* figure : {first, second, third})
        if (figure != nullptr) *figure = 0;
}

int MemStart() {
    return 0;
}

int MemStop() {
    return 0;
}

int MemCompact() {
    return 0;
}

int MemSetFlags(std::uint32_t) {
    return 0;
}

int MemGetFlags() {
    return 0;
}

// Whole ticks of 55 milliseconds: 5500 ms make 100. The count is cut to 32 bits, so elapsed time
// is best taken as an unsigned difference.
std::uint32_t TickCount() {
    constexpr std::int64_t kMillisecondsPerTick = 55;
    return static_cast<std::uint32_t>(Clock::ticks() / kMillisecondsPerTick);
}

}  // namespace tamrel::lm2prov
