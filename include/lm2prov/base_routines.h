#pragma once

// The memory, string and double-byte routines that VELLM27O exports for other OS/2 components. No double-byte
// character set is ever installed, so every character is one byte long. Truth values are 1 and 0.

#include <cstdint>

#include "base/export.h"
#include "lm2prov/memory_handles.h"

namespace tamrel::lm2prov {

inline constexpr std::uint32_t kZeroGrownPart = 0x40;

TAMREL_EXPORT MemHandle MEMREALLOC(MemHandle handle, std::uint32_t size, std::uint32_t flags);
/// No figures are kept: both become 0.
TAMREL_EXPORT void MEMAVAIL(std::uint32_t* total, std::uint32_t* largest);
TAMREL_EXPORT void* MEMORYHUGECOPY(void* destination, const void* source, std::uint32_t count);
TAMREL_EXPORT void* MEMORYHUGEMOVE(void* destination, const void* source, std::uint32_t count);
TAMREL_EXPORT int MEMORYSEARCH(const void* block, std::uint32_t blockLength, const void* pattern,
                               std::uint32_t patternLength);
/// Physical memory is out of reach here: answers 0 and copies nothing.
TAMREL_EXPORT int MEMCOPYPHYSICAL(void* destination, std::uint32_t address, std::uint16_t length,
                                  std::uint32_t);

/// Asked for 0, these two find the terminator.
TAMREL_EXPORT const char* VELSTRCHR(const char* text, int character);
TAMREL_EXPORT const char* VELSTRRCHR(const char* text, int character);
TAMREL_EXPORT const char* VELSTRPBRK(const char* text, const char* characters);
TAMREL_EXPORT char* VELSTRREV(char* text);

enum ByteType : int { kSingleByte = 0, kLeadByte = 1, kTrailByte = 2 };

TAMREL_EXPORT int DBCSINSTALLED();
TAMREL_EXPORT void DBCSSETINTERNALTABLE();
TAMREL_EXPORT int DBCSISLEADBYTE(std::uint8_t byte);
/// Whether the byte could be the second of a Shift-JIS character.
TAMREL_EXPORT int DBCSISTRAILBYTE(std::uint8_t byte);
/// Half-width katakana.
TAMREL_EXPORT int DBCS_ISKANA(std::uint8_t byte);
TAMREL_EXPORT ByteType DBCSGETBYTETYPE(const char* text, const char* byte);
/// The type of the last of the first `count` bytes.
TAMREL_EXPORT ByteType ISKANJISEC(const char* text, int count);
/// These two never find the terminator. Without an `end` the whole text is searched.
TAMREL_EXPORT const char* DBCS_SEARCHFIRSTCHAR(const char* text, int character);
TAMREL_EXPORT const char* DBCS_SEARCHLASTCHAR(const char* text, const char* end, int character);
TAMREL_EXPORT int ISJAPSTRING(const char* text);
/// Whether two two-byte codes are the full-width and the half-width spelling of one voiced katakana.
TAMREL_EXPORT int JAPACCENTCOMPARE(const char* first, const char* second);
/// With single-byte characters no "&" hides in a character, so both leave the text as it is.
TAMREL_EXPORT void DBCS_REPLACEAND(char* text);
TAMREL_EXPORT void DBCS_PUTBACKAND(char* text);

}  // namespace tamrel::lm2prov
