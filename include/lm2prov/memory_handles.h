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
/// Always true.
TAMREL_API bool MemHandleTableFree();

/// A block of zeros in the first empty slot; 0 when it is too large or no slot is empty.
TAMREL_API MemHandle MemHandleAlloc(std::size_t size);
/// Keeps the contents. The handle of an empty slot gets a new block, perhaps under another handle.
TAMREL_API MemHandle MemHandleRealloc(MemHandle handle, std::size_t size);
/// Sets the caller's handle to 0, if it was valid. Answers 0.
TAMREL_API MemHandle MemHandleFree(MemHandle* handle);

/// A block's address, or null. Only resizing moves a block, so unlocking has nothing to do and answers true.
TAMREL_API void* MemHandleLock(MemHandle handle);
TAMREL_API bool MemHandleUnlock(MemHandle handle);
/// The size that was asked for; 0 for an invalid handle.
TAMREL_API std::uint16_t MemHandleSize(MemHandle handle);
/// The block whose first 16 bytes hold the address, or 0.
TAMREL_API MemHandle MemHandleFromPointer(const void* address);

// The second entry forms, for callers that put two values of no meaning first.

TAMREL_API MemHandle MemHandleAlloc(int, int, std::size_t size);
TAMREL_API MemHandle MemHandleRealloc(int, int, MemHandle handle, std::size_t size);
TAMREL_API MemHandle MemHandleFree(int, int, MemHandle* handle);
TAMREL_API MemHandle MemHandleFree(int, int, MemHandle handle);
TAMREL_API void* MemHandleLock(int, int, MemHandle handle);
TAMREL_API bool MemHandleUnlock(int, int, MemHandle handle);
TAMREL_API MemHandle MemHandleFromPointer(int, int, const void* address);

/// A block of zeros outside the table; null when it is too large or cannot be had.
TAMREL_API void* MemBlockAlloc(std::size_t size);
/// Both ignore null. The second also clears the caller's pointer.
TAMREL_API void MemBlockFree(void* block);
TAMREL_API void MemBlockFreeAt(void** block);

/// No figures are kept: all three become 0.
TAMREL_API void MemStatistics(std::uint32_t* first, std::uint32_t* second, std::uint32_t* third);

// The system manages the memory, so these controls do nothing and answer 0.

TAMREL_API int MemStart();
TAMREL_API int MemStop();
TAMREL_API int MemCompact();
TAMREL_API int MemSetFlags(std::uint32_t flags);
TAMREL_API int MemGetFlags();

/// The system's running time in timer ticks of 55 milliseconds.
TAMREL_API std::uint32_t TickCount();

}  // namespace tamrel::lm2prov
