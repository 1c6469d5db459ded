// Printers: the list in WIN.INI, their set-up, and the canvas that prints.
//
// Three drivers are built in. "SYSTEM" prints to the host's printer of the device's name. "PDF" writes a
// PDF to its port, and "PAGELOG" a readable list of each page's texts. The port of those two is a file's
// path, or "FILE:" to ask for one at the start of each document. See docs/formats/printers.md.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "window/drawing.h"

namespace tamrel {

struct TAMREL_API PrinterName {
    std::string device;
    std::string driver;
    std::string port;

    // Splits "device,driver,port" at its first two commas. Nothing when a part is empty.
    static std::optional<PrinterName> parse(std::string_view text);
    std::string text() const;
    friend bool operator==(const PrinterName&, const PrinterName&) = default;
};

// One entry for each port of each printer in [PrinterPorts] of WIN.INI. Unless somebody else has written
// that section, this call and the next keep it filled with the host's printers and a PDF printer.
TAMREL_API std::vector<PrinterName> installedPrinters();
// [Windows] Device as it stands, which may be empty or unsound.
TAMREL_API std::string defaultPrinterText();
TAMREL_API bool setDefaultPrinter(const PrinterName& printer);

// What a driver keeps for a printer (DEVMODE).
struct PrinterSettings {
    enum class Paper { A4, Letter, Legal };
    Paper paper = Paper::A4;
    bool landscape = false;
    int copies = 1;
};

// The driver's EXTDEVICEMODE; nothing when there is no such driver.
TAMREL_API std::optional<PrinterSettings> printerSettings(const PrinterName& printer);
// The driver's DEVICEMODE: a dialog that edits and stores the settings. Does nothing without the driver.
TAMREL_API void setUpPrinter(HWND owner, const PrinterName& printer);
// The "Print Setup" dialog: a printer and its settings, starting at `current` or else at the default
// printer. Nothing when it is cancelled. The default printer does not change.
TAMREL_API std::optional<PrinterName> choosePrinter(HWND owner,
                                                    const std::optional<PrinterName>& current = {});

// The controls of those dialogs.
enum PrinterDialogControl { kPrinterCombo = 1136, kPaperCombo, kOrientationCombo, kCopiesEdit };

// Results of spooling: positive for success, else one of these. Bit SP_NOTREPORTED is set in them all,
// since the platform shows no message of its own.
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;
constexpr int SP_NOTREPORTED = 0x4000;

// A printer's device context; the methods are its escapes. It prints one document after another:
// startDocument, drawing and endPage for each page, endDocument. A port's file is replaced only by a whole
// document, and destruction aborts an unfinished one. It starts with a black font of 10 points.
class TAMREL_API Printer : public Canvas {
public:
    // Null when there is no such driver, or no such printer on the host (CreateDC).
    static std::unique_ptr<Printer> open(const PrinterName& name);
    ~Printer() override;

    const PrinterName& name() const;

    // Called as each page ends; false cancels the document (SETABORTPROC).
    void setAbortProc(std::function<bool(Printer&)> keepGoing);
    // SP_USERABORT when the question for a file was cancelled (STARTDOC).
    [[nodiscard]] int startDocument(std::string_view title, HWND owner = 0);
    // A failure ends the document (NEWFRAME).
    [[nodiscard]] int endPage();
    // A page that was drawn on and not ended is printed too (ENDDOC).
    [[nodiscard]] int endDocument();
    void abortDocument();

    // These two hold for the document in hand when they come before its first page (DRAFTMODE,
    // SETCOPYCOUNT). The second answers the number of copies that will be made: a file is written once.
    void setDraft(bool draft);
    int setCopies(int copies);

    // The sheet, and where the printable part begins on it (GETPHYSPAGESIZE, GETPRINTINGOFFSET).
    Size paperSize() const;
    Point printingOffset() const;
    std::string technology() const;
    // RC_BITBLT. No driver needs banding.
    bool printsBitmaps() const;

private:
    class Spooler;
    explicit Printer(std::unique_ptr<Spooler> spooler);
    Spooler& spooler() const;
};

}  // namespace tamrel
