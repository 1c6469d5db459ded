// The exports by which the console replicates the usage log and hands over licences from other sites.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "tnl/replication.h"
#include "window/types.h"

namespace tamrel {

/// Gives the tag of the module's transfer files, and answers its size.
TAMREL_EXPORT std::uint32_t MET_DESPOOLERSUPPORT(HWND console, char* tag, std::uint16_t size);

/// Applies a transfer file to the site's licence database, and answers 1. It answers 0 when the database
/// cannot be opened or the file is damaged, which changes nothing, and when any record could not be applied.
TAMREL_EXPORT std::int16_t MET_DESPOOLTFILE(HWND console, TCON_DESPOOL_FILE* despool);

/// Describes the log (0) or its summaries, and answers whether their file exists.
TAMREL_EXPORT std::int16_t MET_GETREPTABLEINFO(HWND console, std::uint16_t number, TCON_REPTABLE* table);
TAMREL_EXPORT std::int16_t MET_REPTABLECALLBACK(HWND console, std::uint16_t type,
                                                TCON_REPTABLECALLBACK* call);
/// Brings the summaries that arrive into this site's time zone, if the site manager is running.
TAMREL_EXPORT std::int16_t MET_DESPOOLTABLECALLBACK(HWND console, std::uint16_t type,
                                                    TCON_REPTABLECALLBACK* call);

}  // namespace tamrel
