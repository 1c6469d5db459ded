#pragma once

// The table of memory handles in VELLM27O, which also holds the provider's result buffers. No lock guards it.

#include <cstddef>
#include <cstdint>

#include "base/export.h"

namespace tamrel::lm2prov {

using MemHandle = std::uint16_t;  ///< 0 is none

inline constexpr std::size_t kMaxHandleSlots = 16375;
inline constexpr std::size_t kMaxBlockSize = 65502;
inline constexpr std::size_t kBlockSlack = 16;  ///< every block is this much longer than was asked

/// Frees the table that exists and makes a new one. False when there is none afterwards.
TAMREL_API bool MemHandleTableInit(std::size_t slots);
TAMREL_API void MemHandleTableFree();

/// A block of zeros in the first empty slot; 0 when it is too large or no slot is empty.
TAMREL_API MemHandle MemHandleAlloc(std::size_t size);
/// Keeps the contents. The handle of an empty slot gets a new block, perhaps under another handle.
TAMREL_API MemHandle MemHandleRealloc(MemHandle handle, std::size_t size);
/// Sets the caller's handle to 0, if it was valid.
TAMREL_API void MemHandleFree(MemHandle* handle);

/// A block's address, or null. Only resizing moves a block, so there is nothing to unlock.
TAMREL_API void* MemHandleLock(MemHandle handle);
/// The size that was asked for; 0 for an invalid handle.
TAMREL_API std::uint16_t MemHandleSize(MemHandle handle);
/// The block whose first 16 bytes hold the address, or 0.
TAMREL_API MemHandle MemHandleFromPointer(const void* address);

}  // namespace tamrel::lm2prov
