// How a step tells the log and the host what happens.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/format.h"
#include "distkit/context.h"
#include "log/messages.h"

namespace tamrel::distkit {

/// An empty record, or header, of the context's job and station.
template <class Record>
Record keyOf(const DL_CONTEXT& context) {
    Record record;
    if (context.job) record.Job_ID = context.job->JobID;
    if (context.station) record.Nic = *context.station;
    return record;
}

/// `backup` is a path or an extension, or empty. Answers the record as it was logged.
TDQ_LOGRECORD logText(DL_CONTEXT& context, LogType type, LogSeverity severity, std::string_view text,
                      std::string_view backup = {});

template <typename... Arguments>
TDQ_LOGRECORD log(DL_CONTEXT& context, const Message& message, const Arguments&... arguments) {
    return logText(context, message.type, message.severity, formatText(message.format, arguments...));
}

/// Logs why the job fails.
template <typename... Arguments>
void fail(DL_CONTEXT& context, const Message& message, const Arguments&... arguments) {
    log(context, message, arguments...);
    context.set(kDlError);
}

/// A record that an undo acts on. The path is one that loggablePath gave; `comment` is the file's fingerprint
/// or further flags.
///
/// Nothing but its record tells whose a backup is. So if one with a backup cannot be written, the job fails,
/// the answer is false, and the caller must leave the file as it was. `added` gets the record as the log
/// keeps it, if it went in.
bool logChange(DL_CONTEXT& context, LogType type, std::string_view path, std::string_view backup = {},
               std::uint32_t comment = 0, std::optional<TDQ_LOGRECORD>* added = nullptr);

/// Refreshes the context's header, which stays as it is on failure.
DlStatus readHeader(DL_CONTEXT& context);
/// Sets or clears a bit in the stored header, and in the context's.
DlStatus setState(DL_CONTEXT& context, LogState state, bool on);

/// The host's answer; 1 when it has no procedure.
int notify(DL_CONTEXT& context, DlNotification code, std::uint16_t value = 0, LPARAM p1 = 0, LPARAM p2 = 0);
/// A notification by which the host can cancel the job. False if it does.
bool mayGoOn(DL_CONTEXT& context, DlNotification code, std::uint16_t value, LPARAM p1, LPARAM p2 = 0);

inline void cancel(DL_CONTEXT& context) {
    context.flags |= kDlError | kDlCancelled;
}

}  // namespace tamrel::distkit
