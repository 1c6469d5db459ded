/*
 * Turns an error code into a short fixed English phrase, through a single switch.
 */
#include "base/status.h"

namespace tamrel {

// The view points to a string literal, so it stays valid for the whole run and needs no owner.
std::string_view describe(Error error) {
    // Without a default, a compiler that warns of unhandled enumerators can point out a code added
    // without its text.
    switch (error) {
    case Error::kNone: return "No error";
    case Error::kFileNotFound: return "File not found";
    case Error::kPathNotFound: return "Path not found";
    case Error::kTooManyOpenFiles: return "Too many open files";
    case Error::kAccessDenied: return "Access denied";
    case Error::kInvalidHandle: return "The file is not open";
    case Error::kOutOfMemory: return "Not enough memory";
    case Error::kBadFormat: return "Not a program or module";
    case Error::kInvalidData: return "The data is damaged";
    case Error::kInvalidDrive: return "No such drive";
    case Error::kNotSameDevice: return "Not on the same disk";
    case Error::kWriteFault: return "Write error";
    case Error::kReadFault: return "Read error";
    case Error::kGeneralFailure: return "General failure";
    // Another open's sharing claim stands in the way; the next code is for a locked byte range.
    case Error::kSharingViolation: return "The file is in use";
    case Error::kLockViolation: return "The file is locked";
    case Error::kEndOfFile: return "Unexpected end of file";
    case Error::kDiskFull: return "The disk is full";
    case Error::kNotSupported: return "Not supported";
    case Error::kBadNetworkPath: return "Network path not found";
    case Error::kAlreadyExists: return "It already exists";
    case Error::kInvalidArgument: return "Invalid value";
    case Error::kInvalidName: return "Invalid name";
    case Error::kNotEmpty: return "The directory is not empty";
    case Error::kTooLong: return "The name or path is too long";
    case Error::kTimedOut: return "Timed out";
    case Error::kCancelled: return "Cancelled";
    }
    // Reached by a value that no case names, such as a number cast to Error.
    return "Unknown error";
}

}  // namespace tamrel
