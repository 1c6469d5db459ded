/*
 * Turns the print library's error codes into messages. The table pairs each code with its text,
 * report hands it to the shared reporting function, and reportSpoolError first translates a
 * spooler result into one of these codes.
 */
#include "errors.h"

#include "window/printer.h"

namespace tamrel::print {
namespace {

// Only the bits under kReportTextMask form the key, so the other bits of a code do not affect
// which text it has.
constexpr StringEntry entry(TptError error, std::string_view text) {
    return {static_cast<std::uint16_t>(error & kReportTextMask), text};
}

constexpr StringEntry kEntries[] = {
    entry(kTptNoPrinterContext, "Unable to open the printer %0."),
    entry(kTptFileError, "Unable to access the file %1."),
    entry(kTptNoStatusDialog, "Unable to show the state of the print job."),
    entry(kTptBadOwner, "The window specified to the print software does not exist."),
    entry(kTptBadPrinter, "The WIN.INI file names no valid default printer."),
    entry(kTptNotSpooled, "The document was not spooled for printing."),
    entry(kTptNoBitmaps, "The printer does not accept bitmap graphics."),
    entry(kTptDocumentNameTooLong, "The document name specified to the print software is too long."),
    entry(kTptTooManyJobs, "Too many print jobs are running at this time."),
    entry(kTptGeneralError, "A General Error caused printing to terminate."),
    entry(kTptCanceledByApplication, "The print job has been canceled by the application."),
    entry(kTptCanceledBySpooler, "The print job has been canceled from SPOOLER."),
    entry(kTptOutOfDisk, "Out of disk space.  Cannot continue printing."),
    entry(kTptOutOfMemory, "Out of memory.  Cannot continue printing."),
    entry(kTptFileNotFound, "File %0 not found:  Document cannot be printed."),
    entry(kTptApplicationNameTooLong, "The application name specified to the print software is too long."),
};

}  // namespace

std::uint16_t report(HWND owner, std::uint16_t error, ReportArguments arguments) {
    return Util_ReportError(owner, error, StringTable(kEntries), arguments);
}

// The OR restores a cleared SP_NOTREPORTED bit, so both forms of a result give the same code.
// SP_OUTOFDISK is -4, and -1 - (-4) = 3 leads to the third code after kTptGeneralError. The bit is
// set when the spooler has shown nothing, and only then is a message shown here.
std::uint16_t reportSpoolError(HWND owner, int result) {
    // The errors are numbered in the order of the results, from SP_ERROR down.
    const auto error = static_cast<std::uint16_t>(kTptGeneralError + (SP_ERROR - (result | SP_NOTREPORTED)));
    return (result & SP_NOTREPORTED) != 0 ? report(owner, error) : error;
}

}  // namespace tamrel::print
