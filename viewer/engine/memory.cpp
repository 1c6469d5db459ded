// Memory that one library allocates and another frees.

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "viewer/file_services.h"

namespace tamrel {
namespace {

// Precedes each block, so that what it grows by can be zeroed.
struct alignas(std::max_align_t) BlockHead {
    std::uint32_t size;
};

BlockHead* headOf(void* block) {
    return block ? static_cast<BlockHead*>(block) - 1 : nullptr;
}

}  // namespace

void* VWR_MEMALLOC(std::uint32_t size) {
    return VWR_MEMREALLOC(nullptr, size);
}

void* VWR_MEMREALLOC(void* block, std::uint32_t size) {
    const std::uint32_t oldSize = block ? headOf(block)->size : 0;
    auto* head = static_cast<BlockHead*>(std::realloc(headOf(block), sizeof(BlockHead) + size));
    if (!head) return nullptr;
    head->size = size;
    auto* bytes = reinterpret_cast<std::byte*>(head + 1);
    if (size > oldSize) std::memset(bytes + oldSize, 0, size - oldSize);
    return bytes;
}

int VWR_MEMFREE(void* block) {
    std::free(headOf(block));
    return 0;
}

}  // namespace tamrel
