#pragma once

#include "tefdb/status.h"

/// Returns a TdbStatus other than kTdbOk from the enclosing function.
#define TDB_TRY(expression)                                                 \
    do {                                                                    \
        if (const ::tamrel::TdbStatus failed = (expression)) return failed; \
    } while (false)
