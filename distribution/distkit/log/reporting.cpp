#include "log/reporting.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "distkit/log.h"
#include "distkit/packing.h"
#include "log/queue_change.h"

namespace tamrel {
namespace distkit {
namespace {

constexpr std::size_t kExtensionLength = 3;

std::uint32_t filterMask = 0xFFFF'FFFF;

/// A packing has no log; its host hears of trouble through the request.
void giveFeedback(const DL_CONTEXT& context, const TDQ_LOGRECORD& record) {
    auto* const request = static_cast<DL_TFILEREQUEST*>(context.hostData);
    if (!request || record.Status == LogSeverity::kNormal) return;
    if (record.Type == LogType::kError) {
        request->lastErrorType = record.Type;
        request->lastErrorStatus = record.Status;
    }
    if (request->feedback) request->feedback(request, record.Text.chars, 0, 0, 0);
}

TDQ_LOGRECORD makeRecord(const DL_CONTEXT& context, LogType type, LogSeverity severity, std::string_view text,
                         std::string_view backup) {
    auto record = keyOf<TDQ_LOGRECORD>(context);
    record.Type = type;
    record.Status = severity;
    record.Text.assignCut(text);
    if (!backup.empty()) {
        record.BackupName.assignCut(backup.size() <= kExtensionLength ? backup : extensionOf(backup));
        record.Comment = kLogHasBackup;
    }
    return record;
}

bool isWanted(const DL_CONTEXT& context, const TDQ_LOGRECORD& record) {
    return OKTOADDFEEDBACK(&record) && !context.has(kDlNoLog);
}

/// A record that the host does not want counts as added.
bool add(DL_CONTEXT& context, TDQ_LOGRECORD& record) {
    return !isWanted(context, record) || DL_LOGRECORDADD(&context, &record) == kDlOk;
}

std::string formatted(const char* format, std::va_list arguments) {
    decltype(TDQ_LOGRECORD::Text) text;
    if (format) std::vsnprintf(text.chars, sizeof text.chars, format, arguments);
    return text.str();
}

}  // namespace

TDQ_LOGRECORD logText(DL_CONTEXT& context, LogType type, LogSeverity severity, std::string_view text,
                      std::string_view backup) {
    TDQ_LOGRECORD record = makeRecord(context, type, severity, text, backup);
    add(context, record);
    if (context.has(kDlPacking)) giveFeedback(context, record);
    return record;
}

bool logChange(DL_CONTEXT& context, LogType type, std::string_view path, std::string_view backup,
               std::uint32_t comment, std::optional<TDQ_LOGRECORD>* added) {
    TDQ_LOGRECORD record = makeRecord(context, type, LogSeverity::kNormal, path, backup);
    record.Comment |= comment;
    if (!isWanted(context, record)) return true;
    if (DL_LOGRECORDADD(&context, &record) == kDlOk) {
        if (added) *added = record;
        return true;
    }
    if (backup.empty()) return true;
    fail(context, kCannotLog, path);
    return false;
}

DlStatus readHeader(DL_CONTEXT& context) {
    auto header = keyOf<TDQ_LOGHEADER>(context);
    const DlStatus status = DL_LOGHEADERGET(&context, &header);
    if (status == kDlOk) *context.header = header;
    return status;
}

DlStatus setState(DL_CONTEXT& context, LogState state, bool on) {
    // Or a request that the console adds meanwhile would be lost.
    const QueueChange change(context);
    auto header = keyOf<TDQ_LOGHEADER>(context);
    DlStatus status =
        context.logsToFile ? DL_LOGHEADERGET(&context, &header) : DL_LOGHEADERLOCK(&context, &header);
    if (status != kDlOk && status != kTdqNotFound) return status;

    header.State = on ? header.State | state : header.State & ~state;
    status = DL_LOGHEADERUPDATE(&context, &header);
    DL_LOGHEADERUNLOCK(&context, &header);
    *context.header = header;
    return status;
}

int notify(DL_CONTEXT& context, DlNotification code, std::uint16_t value, LPARAM p1, LPARAM p2) {
    if (!context.notify) return 1;
    return context.notify(code, value, p1, p2, context.job, context.recipient, context.hostData);
}

bool mayGoOn(DL_CONTEXT& context, DlNotification code, std::uint16_t value, LPARAM p1, LPARAM p2) {
    if (notify(context, code, value, p1, p2) != 0) return true;
    cancel(context);
    return false;
}

}  // namespace distkit

using namespace distkit;

void _DL_ADDLOGRECORD(DL_CONTEXT* context, LogType type, LogSeverity severity, int hasBackup,
                      const char* backup, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    logText(*context, type, severity, formatted(format, arguments), textOf(hasBackup ? backup : nullptr));
    va_end(arguments);
}

void _DL_ADDLOGRECORDEX(DL_CONTEXT* context, TDQ_LOGRECORD* copy, LogType type, LogSeverity severity,
                        int hasBackup, const char* backup, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    TDQ_LOGRECORD record = makeRecord(*context, type, severity, formatted(format, arguments),
                                      textOf(hasBackup ? backup : nullptr));
    va_end(arguments);
    add(*context, record);
    if (copy) *copy = record;
}

std::uint32_t DL_SETFEEDBACKFILTERMASK(std::uint16_t, std::uint32_t mask) {
    return std::exchange(filterMask, mask);
}

int OKTOADDFEEDBACK(const TDQ_LOGRECORD* record) {
    if (!record || record->Type < LogType::kJobStarted || record->Type > LogType::kMakeDirectory) return 0;
    return filterMask >> (static_cast<int>(record->Type) - 1) & 1;
}

}  // namespace tamrel
