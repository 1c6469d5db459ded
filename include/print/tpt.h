// Plain-text printing (TPT7): jobs with a status dialog, paginated text, the choice of the default printer,
// and a dialog that sends a text to a printer, a file or mail.
//
// A result is 0 or a TptError, which has been shown to the user. A printer is named by the text
// "device,driver,port"; null means the default printer.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "velkrnl/version.h"
#include "window/drawing.h"

namespace tamrel {

// 0xC000 (error) or 0x4000 (warning) with the number of a text.
enum TptError : std::uint16_t {
    kTptNoPrinterContext = 0x419E,
    kTptFileError = 0x41A3,
    kTptNoStatusDialog = 0xC1A0,
    kTptBadOwner = 0xC1B5,
    kTptBadPrinter = 0x4000 | 15768,
    kTptNotSpooled = 0x4000 | 15769,
    kTptNoBitmaps = 15776,  // of neither kind, and so not shown
    kTptDocumentNameTooLong = 0xC000 | 15777,
    kTptTooManyJobs = 0xC000 | 15779,
    kTptGeneralError = 0x4000 | 15781,
    kTptCanceledByApplication = 0x4000 | 15782,
    kTptCanceledBySpooler = 0x4000 | 15783,
    kTptOutOfDisk = 0x4000 | 15784,
    kTptOutOfMemory = 0x4000 | 15785,
    kTptFileNotFound = 0x4000 | 15796,
    kTptApplicationNameTooLong = 0xC000 | 15797,
};

TAMREL_EXPORT int TPTCHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch);
TAMREL_EXPORT int CHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch);

// ---- Jobs ----

struct TPTPRINTERINFO {
    std::uint16_t printsBitmaps = 0;
    std::uint16_t copies = 0;  // that the driver makes
    std::uint16_t usesBanding = 0;
    char technology[80] = {};
    std::uint16_t width = 0;  // of the printable part, in dots
    std::uint16_t height = 0;
    Size paperSize;
    Point printingOffset;
};

// Messages to a job's status dialog.
constexpr UINT kTptSetProgressRange = 1064;  // lParam: the lowest and the highest value, a word each
constexpr UINT kTptSetProgress = 1069;       // wParam: the value

// Called when the user cancels a job.
using TptAbortedProc = int (*)(HWND owner, HDC printer);
// The usual one: sets the owner's property kTptAbortedProperty to 1.
TAMREL_EXPORT int TPTABORTEDPROC(HWND owner, HDC printer);
constexpr const char* kTptAbortedProperty = "TptABORTED";

// Opens the printer with a Courier font of 10 points, disables the owner, shows the status dialog and starts
// the document. The names have at most 25 and 60 characters; `copies` 0 leaves them to the printer. At most
// 25 jobs run at once. TPTENDDOCUMENT must follow, also after a failure.
TAMREL_EXPORT std::uint16_t TPTSTARTDOCUMENTEX(HWND owner, HDC* printer, HWND* statusDialog,
                                               const char* application, const char* document,
                                               TptAbortedProc onAborted, std::uint16_t needsBitmaps,
                                               std::uint16_t copies, std::uint16_t draft,
                                               TPTPRINTERINFO* info, const char* printerText);
TAMREL_EXPORT std::uint16_t TPTENDPAGE(HWND owner, HDC* printer);
// Prints or, with `abort`, drops the document; then ends the job, deletes the context and sets it to null.
TAMREL_EXPORT std::uint16_t TPTENDDOCUMENT(HWND owner, HDC* printer, std::uint16_t abort);
// Keeps the program's windows alive, and answers 0 once the job on this printer has been cancelled.
TAMREL_EXPORT int TPTABORTPROC(HDC printer, int code);

// A printer's context without a job. It is a Printer, and the caller deletes it.
TAMREL_EXPORT std::uint16_t TPTGETPLAINPRINTERDC(HWND owner, std::uint16_t needsBitmaps,
                                                 std::uint16_t* printsBitmaps, HDC* printer,
                                                 std::uint16_t* usesBanding, std::uint16_t* width,
                                                 std::uint16_t* height, const char* printerText);

// ---- Text, as pages with a title and, if there are several, a number ----

// What the two calls answer when the user cancels.
constexpr std::uint16_t kTptBufferCanceled = 0xFFFF;
constexpr std::uint16_t kTptFileCanceled = 2989;

TAMREL_EXPORT std::uint16_t TPTPRINTBUFFER(HWND owner, const char* application, const char* document,
                                           const char* text, std::uint16_t wordWrap, std::uint16_t draft);
// In a file, a form feed ends the page.
TAMREL_EXPORT std::uint16_t TPTPRINTASCIIFILEEX(HWND owner, const char* application, const char* document,
                                                const char* path, std::uint16_t wordWrap, std::uint16_t draft,
                                                const char* printerText);

// ---- The default printer ----

// The dialog "Printer Setup".
TAMREL_EXPORT std::uint16_t TPTPRINTERSELECT(HWND owner);

// Its parts, for a list box or combo box in a caller's dialog. The control knows its own kind, so `kind` is
// not looked at. LISTDEINIT must follow LISTINIT; with `store` it makes the selection the default printer.
TAMREL_EXPORT std::uint16_t TPTPRINTERSELLISTINIT(HWND dialog, std::uint16_t control, std::uint16_t kind);
TAMREL_EXPORT std::uint16_t TPTPRINTERSELSETDEFAULT(HWND dialog, std::uint16_t control, std::uint16_t kind);
TAMREL_EXPORT std::uint16_t TPTPRINTERSELSETUP(HWND dialog, std::uint16_t control, std::uint16_t kind);
TAMREL_EXPORT std::uint16_t TPTPRINTERSELLISTDEINIT(HWND dialog, std::uint16_t control, std::uint16_t kind,
                                                    std::uint16_t store);

// Formats a printer's device and port with the two "%s" of `format`, into at most so many bytes.
constexpr std::size_t kTptListEntrySize = 260;
TAMREL_EXPORT std::uint16_t TPTPRINTERSELLISTENTRY(HWND dialog, const char* printerText, char* output,
                                                   const char* format);

// ---- The print dialog ----

struct TPTPRINTREQUEST {
    HWND owner = 0;
    std::uint16_t helpContext = 0;
    std::uint16_t overwriteHelpContext = 0;
    std::uint16_t chooserHelpContext = 0;
    std::uint16_t wordWrap = 0;
    char title[41] = {};      // empty: "Print"
    char fileName[261] = {};  // empty: "PRINT.TXT"
    // Gives the text, which stays the caller's, or null.
    const char* (*getText)(TPTPRINTREQUEST* request) = nullptr;
};

enum TptPrintResult : std::uint16_t {
    kTptSent = 1,  // to the file or by mail; also when the user would not have the file overwritten
    kTptFailed = 2,
    kTptNoText = 3,
    kTptPrintedOrCanceled = 4,
};

TAMREL_EXPORT std::uint16_t TPTPRINTDIALOG(TPTPRINTREQUEST* request);

}  // namespace tamrel
