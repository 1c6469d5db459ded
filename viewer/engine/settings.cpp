/*
 * Keeps the viewer's settings in one fixed-layout record. Reading hands the record out only if its
 * version matches, and gives zeros otherwise. Writing starts from what is stored, lets one table
 * translate the caller's mask into byte ranges and bits, copies just those, and writes the whole
 * record back.
 */
#include "viewer/settings.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "velkrnl/settings.h"

namespace tamrel {
namespace {

constexpr std::uint16_t kSettingsRecord = 3008;
constexpr std::uint8_t kSettingsVersion = 3;

// The bits of some bytes of the record, and the bit of the mask that selects them.
struct Field {
    std::uint16_t selector;
    std::size_t offset;
    std::size_t size;
    std::uint8_t bits = 0xFF;
};

using Settings = VWRSETTINGS;
constexpr std::size_t kValueSize = sizeof Settings::Face::value;
constexpr std::size_t kFlags = offsetof(Settings, flags);
constexpr std::size_t kMoreFlags = offsetof(Settings, moreFlags);

// Several rows share the flags byte or the moreFlags byte and differ only in their bits, so one of
// those settings can be stored without disturbing its neighbours.
constexpr Field kFields[] = {
    {kStoreFixedFont, offsetof(Settings, fixed.font), sizeof(Font)},
    {kStoreFixedValue, offsetof(Settings, fixed.value), kValueSize},
    {kStoreTableFont, offsetof(Settings, table.font), sizeof(Font)},
    {kStoreTableValue, offsetof(Settings, table.value), kValueSize},
    {kStoreTextFont, offsetof(Settings, text.font), sizeof(Font)},
    {kStoreTextValue, offsetof(Settings, text.value), kValueSize},
    {kStoreHostWords, offsetof(Settings, hostWords), sizeof Settings::hostWords},
    {kStoreToolbarStyle, kFlags, 1, Settings::kToolbarStyleMask},
    {kStoreToolbarPosition, kFlags, 1, Settings::kToolbarPositionMask},
    {kStoreDraft, kFlags, 1, Settings::kDraft},
    {kStoreColumnSelect, kFlags, 1, Settings::kColumnSelect},
    {kStoreOemText, kMoreFlags, 1, Settings::kOemText},
    {kStoreToolbarHidden, kMoreFlags, 1, Settings::kToolbarHidden},
    {kStoreStatusBarHidden, kMoreFlags, 1, Settings::kStatusBarHidden},
    {kStoreFirstHostFlag, kMoreFlags, 1, Settings::kFirstHostFlag},
    {kStoreSecondHostFlag, kMoreFlags, 1, Settings::kSecondHostFlag},
};

void copyField(const Field& field, ByteView from, ByteSpan to) {
    // Bits outside the mask stay as they were: with bits 0x40, a stored 0x1B and a new 0x40 give
    // 0x5B. With 0xFF the whole byte is replaced.
    for (std::size_t at = field.offset; at < field.offset + field.size; ++at)
        to[at] = static_cast<std::uint8_t>((to[at] & ~field.bits) | (from[at] & field.bits));
}

}  // namespace

ViewerStatus VWRCONFIGGET(void* buffer, std::uint16_t size) {
    if (!buffer) return viewer::kOutOfMemory;
    // Cleared before the read, so that a failed read leaves zeros and not what the caller had
    // there.
    std::memset(buffer, 0, size);
    Settings stored;
    if (!Krnl_SettingsRead(kSettingsRecord, writableBytesOf(stored)).ok()) return viewer::kCannotReadFile;
    // A record of another version is no error: the caller gets kOk and zeros. A larger buffer
    // keeps zeros behind the record.
    if (stored.version == kSettingsVersion)
        std::memcpy(buffer, &stored, std::min<std::size_t>(size, sizeof stored));
    return viewer::kOk;
}

ViewerStatus VWRCONFIGSET(const VWRSETTINGS* settings, std::uint16_t, std::uint16_t fields) {
    if (!settings) return viewer::kOutOfMemory;
    Settings stored = viewer::storedSettings();
    stored.size = sizeof stored;
    stored.version = kSettingsVersion;
    std::memcpy(stored.tag, "VWR!MSTSM", sizeof stored.tag);
    for (const Field& field : kFields)
        if (fields & field.selector) copyField(field, bytesOf(*settings), writableBytesOf(stored));
    return Krnl_SettingsWrite(kSettingsRecord, bytesOf(stored)).ok() ? viewer::kOk : viewer::kCannotWriteFile;
}

}  // namespace tamrel
