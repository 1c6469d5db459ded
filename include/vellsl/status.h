// The one vocabulary of results of licence metering.
#pragma once

#include <cstdint>

#include "tefdb/definition.h"

namespace tamrel {

enum LsStatus : std::uint32_t {
    kLsSuccess = 0,
    kLsBadHandle = 0xC0001001,
    kLsInsufficientUnits = 0xC0001002,  ///< Also: too few log records wait for an unforced flush.
    kLsSystemUnavailable = 0xC0001003,
    kLsLicenseTerminated = 0xC0001004,
    kLsNotAuthorized = 0xC0001005,
    kLsNoLicensesAvailable = 0xC0001006,
    kLsResourcesUnavailable = 0xC0001007,
    kLsNetworkUnavailable = 0xC0001008,
    kLsTextUnavailable = 0x80001009,
    kLsUnknownStatus = 0xC000100A,  ///< Also: an end without a start.
    kLsBadIndex = 0xC000100B,
    kLsNoMoreRecords = 0xC000100C,
    kLsLicenseExpired = 0x8000100D,
    kLsBadArgument = 0xC000100D,  ///< Of the management library; it has no text.
    kLsBufferTooSmall = 0xC000100E,
    kLsRequestNotUnique = 0xC000100F,
    kLsNotMetered = 0x00001080,
    kLsNotImplemented = 0x80001081,
    kLsSystemFailure = 0xC0001082,
    kLsNoLicenseInUse = 0xC0001083,
    kLsUnknownPolicy = 0xC0001084,
    kLsOverflow = 0x40001085,
    kLsQueued = 0xC0001086,
    kLsReserved = 0x40001087,
};

/// As the usage log shows them. A message to the user adds a full stop.
inline constexpr tdb::NamedValue kLsStatusTexts[] = {
    {kLsSuccess, "Successful"},
    {kLsBadHandle, "Invalid license handle"},
    {kLsInsufficientUnits, "Insufficient licenses available"},
    {kLsSystemUnavailable, "Licensing system is not available"},
    {kLsLicenseTerminated, "License terminated"},
    {kLsNotAuthorized, "You are not authorized"},
    {kLsNoLicensesAvailable, "No available licenses"},
    {kLsResourcesUnavailable, "Insufficient resources available"},
    {kLsNetworkUnavailable, "Network is unavailable"},
    {kLsTextUnavailable, "No message text available"},
    {kLsUnknownStatus, "Unrecognized status code"},
    {kLsBadIndex, "Invalid index"},
    {kLsNoMoreRecords, "No additional units are available"},
    {kLsLicenseExpired, "License has expired"},
    {kLsBufferTooSmall, "Buffer is too small"},
    {kLsRequestNotUnique, "Request is not unique"},
    {kLsNotMetered, "Application not in database"},
    {kLsNotImplemented, "Function not implemented"},
    {kLsSystemFailure, "License system failure"},
    {kLsNoLicenseInUse, "No license in use"},
    {kLsUnknownPolicy, "Unrecognized license policy"},
    {kLsOverflow, "License overflow"},
    {kLsQueued, "No available licenses - you have been queued"},
    {kLsReserved, "License reserved"},
};

}  // namespace tamrel
