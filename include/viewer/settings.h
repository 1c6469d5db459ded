#pragma once

// The viewer's stored settings. The layout is told in docs/formats/viewer-settings.md.

#include <cstddef>
#include <cstdint>

#include "base/export.h"
#include "viewer/errors.h"
#include "window/font.h"

namespace tamrel {

struct VWRSETTINGS {
    /// `flags`
    static constexpr std::uint8_t kToolbarStyleMask = 0x07;     ///< 1 text, 2 icon, 3 both
    static constexpr std::uint8_t kToolbarPositionMask = 0x38;  ///< 1 to 4: top, bottom, left, right
    static constexpr int kToolbarPositionShift = 3;
    static constexpr std::uint8_t kDraft = 0x40;
    static constexpr std::uint8_t kColumnSelect = 0x80;
    /// `moreFlags`
    static constexpr std::uint8_t kOemText = 0x01;
    static constexpr std::uint8_t kToolbarHidden = 0x02;
    static constexpr std::uint8_t kStatusBarHidden = 0x04;
    static constexpr std::uint8_t kFirstHostFlag = 0x08;
    static constexpr std::uint8_t kSecondHostFlag = 0x10;

    /// A font of height 0 has not been chosen.
    struct Face {
        Font font;
        std::uint8_t value[4] = {};
    };

    std::uint16_t size = 0;
    std::uint8_t version = 0;
    char tag[9] = {};
    Face fixed;  ///< of a text whose parser wants a fixed pitch
    Face table;
    Face text;
    std::uint16_t hostWords[4] = {};
    std::uint8_t flags = 0;
    std::uint8_t moreFlags = 0;
};
static_assert(sizeof(VWRSETTINGS) == 184 && offsetof(VWRSETTINGS, table) == 66 &&
              offsetof(VWRSETTINGS, flags) == 182);

/// What VWRCONFIGSET stores.
constexpr std::uint16_t kStoreFixedFont = 0x0001;
constexpr std::uint16_t kStoreFixedValue = 0x0002;
constexpr std::uint16_t kStoreDraft = 0x0004;
constexpr std::uint16_t kStoreColumnSelect = 0x0008;
constexpr std::uint16_t kStoreOemText = 0x0010;
constexpr std::uint16_t kStoreTableFont = 0x0020;
constexpr std::uint16_t kStoreTableValue = 0x0040;
constexpr std::uint16_t kStoreTextFont = 0x0080;
constexpr std::uint16_t kStoreTextValue = 0x0100;
constexpr std::uint16_t kStoreToolbarPosition = 0x0200;
constexpr std::uint16_t kStoreToolbarHidden = 0x0400;
constexpr std::uint16_t kStoreStatusBarHidden = 0x0800;
constexpr std::uint16_t kStoreToolbarStyle = 0x1000;
constexpr std::uint16_t kStoreFirstHostFlag = 0x2000;
constexpr std::uint16_t kStoreHostWords = 0x4000;
constexpr std::uint16_t kStoreSecondHostFlag = 0x8000;

/// Fills `size` bytes. Without a stored record of this version they are zero, and the answer is not 0 when
/// nothing is stored at all.
TAMREL_EXPORT ViewerStatus VWRCONFIGGET(void* buffer, std::uint16_t size);
TAMREL_EXPORT ViewerStatus VWRCONFIGSET(const VWRSETTINGS* settings, std::uint16_t unused,
                                        std::uint16_t fields);

namespace viewer {

inline VWRSETTINGS storedSettings() {
    VWRSETTINGS settings;
    VWRCONFIGGET(&settings, sizeof settings);
    return settings;
}

}  // namespace viewer
}  // namespace tamrel
