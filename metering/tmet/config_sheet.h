#pragma once

#include "window/types.h"

namespace tamrel::tmet {

/// Runs the four pages of the metering settings.
void configureMetering(HWND owner);

enum ConfigControl {
    kMeteringEnabledBox = 801,
    kDatabaseEdit = 802,
    kProgressBox = 804,
    kAgentHiddenBox = 805,
    kLimitLogBox = 806,
    kLogSizeLabel = 807,
    kLogSizeSpin = 808,
    kLogSizeUnit = 809,
    kLogAllBox = 810,
    kAllInUseEdit = 811,
    kNotAuthorizedEdit = 812,
    kQueuedEdit = 813,
    kSystemErrorsBox = 814,
    kKeepOpenBox = 815,
    kAuthorizationBox = 816,
    kLocalCacheBox = 817,
    kReadOnceBox = 818,
    kUncNamesBox = 819,
    kDeadApplicationSpin = 820,
    kDeadWorkstationBox = 821,
    kDeadWorkstationSpin = 822,
    kDeadWorkstationLabel = 823,
    kDeadWorkstationUnit = 824,
    kReservationBox = 825,
    kReservationSpin = 826,
    kReservationLabel = 827,
    kReservationUnit = 828,
    kRefreshCacheButton = 829,
    kDiagnosisBox = 830,
    kDiagnosisLabel = 831,
    kDiagnosisSpin = 832,
    kDiagnosisUnit = 833,
    kLockingTimeoutSpin = 834,
    kBatchLoggingBox = 835,
    kFrequencyCombo = 926,
    kCreateSummaryBox = 928,
    kNextSummaryText = 930,
};

}  // namespace tamrel::tmet
