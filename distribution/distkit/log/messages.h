// Every text that a run logs, with the Type and Status under which it does.
#pragma once

#include <string_view>

#include "tdq/records.h"

namespace tamrel::distkit {

struct Message {
    LogType type;
    LogSeverity severity;
    std::string_view format;
};

constexpr Message step(LogType type, std::string_view format = "") {
    return {type, LogSeverity::kNormal, format};
}
constexpr Message warning(std::string_view format, LogType type = LogType::kGeneral) {
    return {type, LogSeverity::kWarning, format};
}
constexpr Message error(std::string_view format, LogType type = LogType::kError) {
    return {type, LogSeverity::kCritical, format};
}

// The run.
constexpr Message kJobStarted = step(LogType::kJobStarted, "Start of Job: %s");
constexpr Message kIncompleteJob = error("Incomplete Job Detected");
constexpr Message kJobForced = warning("Job was forced, refuse limit of %d exceeded");
constexpr Message kJobRefused = warning("Job was refused", LogType::kRefused);
constexpr Message kJobCompleted = step(LogType::kJobComplete, "Job Completed Successfully");
constexpr Message kJobRestarted = step(LogType::kJobRestart);
constexpr Message kResetting = step(LogType::kGeneral, "Resetting Workstation...");
constexpr Message kAssumedCompleted =
    step(LogType::kJobComplete, "Reboot - Assumed Job Completed Successfully");
constexpr Message kSpaceUnknown = error("Unable to determine available space on %c: drive");
constexpr Message kNotEnoughSpace = error("Not enough space on %c: drive (%lu)k");
constexpr Message kCannotReadQueue = error("Unable to read the job from the queue (%d)");
constexpr Message kDamagedAction = error("Action %lu is damaged");
constexpr Message kPackageCycle = error("Package %s includes itself");
constexpr Message kNoSuchPackage = error("Unable to find package %s");
constexpr Message kCannotLog = error("Unable to log the backup of %s");
constexpr Message kCannotMap = error("Unable to map drive to path %s");
constexpr Message kCannotUnmap = warning("Unable to un-map drive from path %s");

// Copying.
constexpr Message kNoDestination = error("No Default Destination for File Copy");
constexpr Message kNoFilesFound = warning("No Files Found %s");
constexpr Message kDeviceNotCopied = warning("Reserved Device Filename Not Copied: %s");
constexpr Message kLinkNotCopied = warning("Link Not Copied: %s");
constexpr Message kDestinationTooLong = error("Destination for File Copy is long");
constexpr Message kSameFile = error("Source and Destination are the same %s");
constexpr Message kCannotOpen = error("Unable to open file %s");
constexpr Message kCannotCreate = error("Unable to create file %s");
constexpr Message kCannotBackUp = error("Unable to create backup file %s");
constexpr Message kCannotCreateDirectory = error("Create Directory Failed: %s");
constexpr Message kCopyCancelled = warning("File copy was canceled by the user: %s", LogType::kRefused);

// Searching and deleting.
constexpr Message kRequiredNotFound = error("Unable to find file %s");
constexpr Message kNotFound = warning(kRequiredNotFound.format);
constexpr Message kNothingToDelete = warning("Delete Failed, No File Found %s", LogType::kError);
constexpr Message kCannotDelete = warning("Unable to delete file %s");

// Editing.
constexpr Message kNothingToEdit = error("Edit Failed, No File Found %s");
constexpr Message kCannotEditDirectory = error("Edit Failed, Can't Edit Directory %s");
constexpr Message kNoTemporaryFile = error("Unable to create temporary file in directory %s");
constexpr Message kEditFailed = error("Text edit failed %s");
constexpr Message kOriginalSaved = error("Original file saved as %s", LogType::kGeneral);
/// In the order of EditOperation.
constexpr Message kNothingEdited[] = {
    warning("Insert line in text file failed"),   warning("Delete line in text file failed"),
    warning("Replace line in text file failed"),  warning("Append line in text file failed"),
    warning("Add section in .INI file failed"),   warning("Delete section in .INI file failed"),
    warning("Replace entry in .INI file failed"), warning("Add entry in .INI file failed"),
    warning("Delete entry in .INI file failed"),
};

// Programs.
constexpr Message kNothingToExecute = error("Execute Failed, No File Found %s");
constexpr Message kExecuted = step(LogType::kExecute, "%s");
constexpr Message kRequiredNotExecuted = error("Unable to execute %s: %s");
constexpr Message kNotExecuted = warning(kRequiredNotExecuted.format);

// Undo and cleanup.
constexpr Message kUndoFailed = error("Error Occured During Undo Process");
constexpr Message kCannotRestore = error("Original File Destroyed during Undo %s");
constexpr Message kChangedFileSaved = warning("File changed since the job saved as %s");
constexpr Message kUndoCompleted = step(LogType::kUndoComplete);
constexpr Message kNothingToUndo = warning("Nothing Found to Undo");
constexpr Message kCleanupFailed = error("Error Occured During Cleanup Process");
constexpr Message kCleanupCompleted = step(LogType::kCleanupComplete);
constexpr Message kNothingToCleanUp = warning("Nothing Found to Cleanup");

}  // namespace tamrel::distkit
