#include "lm2prov/memory_handles.h"

#include <algorithm>
#include <functional>
#include <new>
#include <vector>

namespace tamrel::lm2prov {
namespace {

using Block = std::vector<std::uint8_t>;  // empty in an empty slot

std::vector<Block> slots;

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

bool MemHandleTableInit(std::size_t count) {
    MemHandleTableFree();
    slots.resize(std::min(count, kMaxHandleSlots));
    return !slots.empty();
}

void MemHandleTableFree() {
    slots.clear();
}

MemHandle MemHandleAlloc(std::size_t size) {
    const MemHandle handle = firstSlotWhere(&Block::empty);
    return handle != 0 && resize(*slotOf(handle), size) ? handle : 0;
}

MemHandle MemHandleRealloc(MemHandle handle, std::size_t size) {
    Block* slot = slotOf(handle);
    if (slot == nullptr) return 0;
    if (slot->empty()) return MemHandleAlloc(size);
    return resize(*slot, size) ? handle : 0;
}

void MemHandleFree(MemHandle* handle) {
    if (Block* block = handle != nullptr ? blockOf(*handle) : nullptr) {
        *block = Block();
        *handle = 0;
    }
}

void* MemHandleLock(MemHandle handle) {
    Block* block = blockOf(handle);
    return block != nullptr ? block->data() : nullptr;
}

std::uint16_t MemHandleSize(MemHandle handle) {
    const Block* block = blockOf(handle);
    return block != nullptr ? static_cast<std::uint16_t>(block->size() - kBlockSlack) : 0;
}

MemHandle MemHandleFromPointer(const void* address) {
    return firstSlotWhere([address](const Block& block) {
        const std::less<const void*> below;
        return !block.empty() && !below(address, block.data()) && below(address, block.data() + kBlockSlack);
    });
}

}  // namespace tamrel::lm2prov
