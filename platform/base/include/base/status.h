#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/export.h"

namespace tamrel {

/// Why a platform call failed. The numbers are those of DOS, because logs and result codes carry them.
enum class Error : std::uint16_t {
    kNone = 0,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kInvalidHandle = 6,
    kOutOfMemory = 8,
    kBadFormat = 11,  ///< Not a program or module.
    kInvalidData = 13,
    kInvalidDrive = 15,
    kNotSameDevice = 17,
    kWriteFault = 29,
    kReadFault = 30,
    kGeneralFailure = 31,
    kSharingViolation = 32,
    kLockViolation = 33,
    kEndOfFile = 38,
    kDiskFull = 39,
    kNotSupported = 50,
    kBadNetworkPath = 53,
    kAlreadyExists = 80,
    kInvalidArgument = 87,
    kInvalidName = 123,
    kNotEmpty = 145,
    kTooLong = 206,
    kTimedOut = 258,
    kCancelled = 1223,
};

/// A few words for the user, such as "File not found".
TAMREL_API std::string_view describe(Error error);

/// Success, or an error with a message for the user (ANSI).
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(error) {}
    Status(Error error, std::string message) : error_(error), message_(std::move(message)) {}

    /// An error whose message is "SUBJECT: what went wrong".
    static Status about(std::string_view subject, Error error) {
        return {error, std::string(subject).append(": ").append(describe(error))};
    }

    bool ok() const { return error_ == Error::kNone; }
    Error error() const { return error_; }
    std::string message() const { return message_.empty() ? std::string(describe(error_)) : message_; }

    /// Says that the caller can do nothing about a failure.
    void ignore() const {}

private:
    Error error_ = Error::kNone;
    std::string message_;
};

/// A value, or the status that says why there is none.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status status) : status_(std::move(status)) { assert(!status_.ok()); }
    Result(Error error) : Result(Status(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return status_; }
    Error error() const { return status_.error(); }

    T& operator*() & { return value_.value(); }
    const T& operator*() const& { return value_.value(); }
    T operator*() && { return std::move(value_.value()); }
    T* operator->() { return &value_.value(); }
    const T* operator->() const { return &value_.value(); }

    T valueOr(T fallback) const& { return value_.value_or(std::move(fallback)); }
    T valueOr(T fallback) && { return std::move(value_).value_or(std::move(fallback)); }

private:
    std::optional<T> value_;
    Status status_;
};

inline const Status& statusOf(const Status& status) {
    return status;
}
template <typename T>
const Status& statusOf(const Result<T>& result) {
    return result.status();
}

}  // namespace tamrel

/// Returns the status of a failed Status or Result from the enclosing function.
#define TAMREL_TRY(expression)                                             \
    do {                                                                   \
        if (const auto& tamrelOutcome = (expression); !tamrelOutcome.ok()) \
            return ::tamrel::statusOf(tamrelOutcome);                      \
    } while (false)

/// Declares `variable` with the value of a Result, or returns its status: TAMREL_ASSIGN(File f, open()).
#define TAMREL_ASSIGN(variable, expression) \
    TAMREL_ASSIGN_VIA(TAMREL_JOIN(result, __LINE__), variable, expression)
#define TAMREL_ASSIGN_VIA(result, variable, expression) \
    auto result = (expression);                         \
    if (!result.ok()) return result.status();           \
    variable = *std::move(result)
#define TAMREL_JOIN(a, b) TAMREL_JOIN_EXPANDED(a, b)
#define TAMREL_JOIN_EXPANDED(a, b) a##b
