#pragma once

#include <optional>
#include <set>
#include <string>

#include "distkit/context.h"

namespace tamrel::distkit {

enum class BackupMethod {
    kCopy,
    kMove,
    /// For a file that is about to be replaced: a move, but the file keeps its name until then. A copy where
    /// the host has no second names.
    kSecondName,
};

/// Saves the file under the first free name from NAME.001 on, and answers that. On failure the job fails and
/// the file is as it was.
std::optional<std::string> makeBackup(DL_CONTEXT& context, const std::string& file, BackupMethod method);
/// The same, but a failure is the caller's to report, with `failure`: the name that could not be made.
std::optional<std::string> makeBackup(DL_CONTEXT& context, const std::string& file, BackupMethod method,
                                      std::string& failure);

/// For a backup that is logged before it is made: the first free name from NAME.001 on that is not in
/// `taken` (upper case), or none, with the job not yet failed. Nothing is saved.
std::optional<std::string> chooseBackupName(DL_CONTEXT& context, const std::string& file,
                                            const std::set<std::string>& taken);
/// Saves the file under the chosen name, which must still be free: kAlreadyExists if somebody has taken it.
Status saveBackup(DL_CONTEXT& context, const std::string& file, const std::string& backup,
                  BackupMethod method);

/// Takes back a backup made by copying or by a second name, whose record could not be logged: no undo
/// would find it, and each new try would leave another.
void dropUnloggedBackup(const std::string& backup);

/// Gives the file the further name FILE.SAV, or FILE.SAV2 and so on, which no record's backup can have.
std::optional<std::string> setAside(const std::string& file);

inline bool keepsBackups(const DL_CONTEXT& context) {
    return context.job && context.job->has(kJobKeepBackups);
}

}  // namespace tamrel::distkit
