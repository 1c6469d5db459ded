// How failures become statuses and trace lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "tefdb/types.h"

namespace tamrel::tefdb {

constexpr std::string_view kModuleName = "TEFDB7";

/// The development aids that TEFDB7.ini switches on. A change of the file takes effect at once.
struct DebugSettings {
    bool trace = false;
    bool validate = false;
    bool failOnValidationError = false;

    static DebugSettings current();
};

/// The layer's status for an engine code, or `operationFailed` when the code has none of its own.
TdbStatus statusForEngineCode(int engineCode, TdbStatus operationFailed);

/// Writes a line to standard error if tracing is on; status 0 makes it a warning.
void trace(TdbStatus status, int engineCode, std::string_view message);

/// Records the failures of one handle.
class Diagnostics {
public:
    explicit Diagnostics(TEFDB& handle) : handle_(handle) {}

    void setLevel(std::uint32_t level) { level_ = level; }
    void trace(TdbStatus status, int engineCode, std::string_view message) const;

    /// Keeps the engine's code in the handle, traces it, and answers the status to report.
    TdbStatus engineFailed(TdbStatus operationFailed, int engineCode);
    void forgetEngineError() { handle_.engineError = 0; }
    TdbStatus noTable() const;

private:
    TEFDB& handle_;
    std::uint32_t level_ = 0;
};

}  // namespace tamrel::tefdb
