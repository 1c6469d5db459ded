// The record that describes an application: stored by the software inventory, read by metering, and embedded
// in the actions of distribution jobs.
#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "base/text.h"
#include "tautil/program_info.h"
#include "velkrnl/calendar.h"

namespace tamrel {

/// What the current and the older layout have in common.
struct ApplicationFields {
    static constexpr int kYearBase = 1980;  ///< Of firstDate and lastDate.
    static constexpr std::uint8_t kMainFile = 0x01;

    Le32 id;
    FixedText<9> key;
    FixedText<65> title;
    FixedText<65> fileName;  ///< Without a directory.
    Le32 publisherId;
    AppMatchKind matchKind = AppMatchKind::kNone;
    FixedText<65> association;
    CalendarDate firstDate, lastDate;
    TimeOfDay firstTime, lastTime;
    Le32 smallestSize, largestSize;
    Le32 checksum;
    FixedText<81> notes;
    std::uint8_t category = 0;
    std::uint8_t platform = 0;
    std::uint8_t flags = 0;
    FixedText<65> sortKey;
    FixedText<66> mainFirstKey;
};
static_assert(sizeof(ApplicationFields) == 452);

struct SWINV_APPREC : ApplicationFields {
    FixedText<5> fileType, fileCreator;  ///< Macintosh only.
    Le32 version;

    /// For TaUtil_MatchAppFile.
    AppMatchRule matchRule() const {
        const auto from1900 = [](CalendarDate date) {
            date.year = static_cast<std::uint8_t>(date.year + kYearBase - kYearByteBase);
            return date;
        };
        return {matchKind,          association.str(), smallestSize, largestSize, from1900(firstDate),
                from1900(lastDate), firstTime,         lastTime,     checksum,    version};
    }
};
static_assert(sizeof(SWINV_APPREC) == 466);

}  // namespace tamrel
