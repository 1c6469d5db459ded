#pragma once

#include <cassert>
#include <utility>

#include "base/status.h"
#include "dbengine/status.h"

namespace tamrel::dbengine {

/// A value, or the engine status that says why there is none.
template <typename T>
struct [[nodiscard]] DbResult {
    DbResult(T found) : value(std::move(found)) {}
    DbResult(DbStatus failure) : status(failure) { assert(failure != kDbOk); }

    T value{};
    DbStatus status = kDbOk;
};

/// The first of two statuses that is not kDbOk.
constexpr DbStatus firstFailure(DbStatus first, DbStatus second) {
    return first != kDbOk ? first : second;
}

/// `status`, with `from` replaced by `to`.
constexpr DbStatus renamed(DbStatus status, DbStatus from, DbStatus to) {
    return status == from ? to : status;
}

/// Whether the disk, a lock or a damaged file stopped an operation, which may then be half done.
constexpr bool isFault(DbStatus status) {
    return status == kDbDiskError || status == kDbDiskFull || status == kDbReadError ||
           status == kDbCorruptNode || status == kDbBadHeaderInformation || status == kDbBadNodeNumber ||
           status == kDbFileLocked;
}

inline DbStatus writeStatus(const Status& status) {
    if (status.ok()) return kDbOk;
    return status.error() == Error::kDiskFull ? kDbDiskFull : kDbDiskError;
}

}  // namespace tamrel::dbengine

/// Returns any status but kDbOk from the enclosing function.
#define DB_TRY(expression)                                                                 \
    do {                                                                                   \
        if (const DbStatus dbOutcome = (expression); dbOutcome != kDbOk) return dbOutcome; \
    } while (false)

/// Gives `variable` the value of a DbResult, or returns its status.
#define DB_ASSIGN(variable, expression) DB_ASSIGN_VIA(TAMREL_JOIN(result, __LINE__), variable, expression)
#define DB_ASSIGN_VIA(result, variable, expression)   \
    auto result = (expression);                       \
    if (result.status != kDbOk) return result.status; \
    variable = std::move(result.value)
