#include "diagnostics.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/module.h"
#include "base/path.h"
#include "base/site.h"
#include "dbengine/status.h"
#include "engine_texts.h"

namespace tamrel::tefdb {
namespace {

constexpr std::string_view kSettingsSection = "Defaults";
constexpr std::string_view kNoActiveTable = "there is no active table";

/// Runs of engine codes that map to consecutive statuses.
struct CodeRange {
    int firstCode;
    int lastCode;
    TdbStatus firstStatus;
};
constexpr CodeRange kCodeRanges[] = {{1, 3, 33},        {-2, -15, 37},     {-16, -25, 61},   {-26, -44, 81},
                                     {-101, -115, 100}, {-200, -214, 115}, {-301, -301, 130}};

/// For the engine's code that says nothing. Empty when the failure is an everyday one, not worth a line.
std::string_view textForOperation(TdbStatus operationFailed) {
    switch (operationFailed) {
    case kTdbNoTable: return kNoActiveTable;
    case kTdbReadFailed: return "read error";
    case kTdbAddFailed: return "warning: rec not added, probably already exists";
    case kTdbUpdateFailed: return "update error";
    case kTdbDeleteFailed: return "delete error";
    case kTdbLockFailed: return "lock error";
    case kTdbCannotOpenForReading: return "unable to open the database for read";
    case kTdbCannotCreate: return "create error";
    case kTdbNotFound:
    case kTdbNoMoreRecords:
    case kTdbCannotOpenForUpdate: return "";
    default: return "unspecified error";
    }
}

std::string_view textForEngineCode(int engineCode, TdbStatus operationFailed) {
    if (engineCode == kDbOk) return "";
    if (engineCode == kDbFailed) return textForOperation(operationFailed);
    for (const auto& [code, text] : kEngineTexts)
        if (code == engineCode) return text;
    return "Unknown error ";
}

}  // namespace

DebugSettings DebugSettings::current() {
    static std::optional<FileInfo> fileRead;
    static DebugSettings settings;

    const std::string path = joinPath(Site::programDirectory(), withExtension(kModuleName, "ini"));
    const Result<FileInfo> file = fileInfo(path);
    if (!file) return {};
    if (fileRead != *file) {
        const IniFile ini = IniFile::load(path).valueOr({});
        settings = {.trace = ini.getInt(kSettingsSection, "DebugTrace") != 0,
                    .validate = ini.getInt(kSettingsSection, "ValidateSchema") != 0,
                    .failOnValidationError = ini.getInt(kSettingsSection, "FailOnValidateSchemaError") != 0};
        fileRead = *file;
    }
    return settings;
}

TdbStatus statusForEngineCode(int engineCode, TdbStatus operationFailed) {
    for (const CodeRange& range : kCodeRanges) {
        const auto [low, high] = std::minmax(range.firstCode, range.lastCode);
        if (engineCode >= low && engineCode <= high)
            return range.firstStatus + std::abs(engineCode - range.firstCode);
    }
    return operationFailed;
}

void trace(TdbStatus status, int engineCode, std::string_view message) {
    if (!DebugSettings::current().trace) return;
    const std::string caller = callingModuleName();
    const std::string head =
        status == kTdbOk ? formatText("warn %s %s -- ", caller, kModuleName)
                         : formatText("err  %s %s: %u(%d) -- ", caller, kModuleName, status, engineCode);
    printErrorLine(head + std::string(message));
}

void Diagnostics::trace(TdbStatus status, int engineCode, std::string_view message) const {
    if (!(level_ & kTdbErrorLevelSilent)) tefdb::trace(status, engineCode, message);
}

TdbStatus Diagnostics::engineFailed(TdbStatus operationFailed, int engineCode) {
    handle_.engineError = engineCode;
    const TdbStatus status = statusForEngineCode(engineCode, operationFailed);
    if (const std::string_view text = textForEngineCode(engineCode, operationFailed); !text.empty())
        trace(status, engineCode, text);
    return status;
}

TdbStatus Diagnostics::noTable() const {
    trace(kTdbNoTable, kDbOk, kNoActiveTable);
    return kTdbNoTable;
}

}  // namespace tamrel::tefdb
