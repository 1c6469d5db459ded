// The built-in printer drivers.
#pragma once

#include <QPageLayout>
#include <memory>
#include <string>

#include "base/status.h"
#include "window/printer.h"

class QPainter;

namespace tamrel::window {

constexpr int kPrinterDpi = 300;

constexpr std::string_view kSystemDriver = "SYSTEM";
constexpr std::string_view kPdfDriver = "PDF";
constexpr std::string_view kPageLogDriver = "PAGELOG";
// The port that stands for a file which the user names.
constexpr std::string_view kAskForFilePort = "FILE:";

bool isBuiltInDriver(std::string_view driver);
bool printsToFile(const PrinterName& printer);
// The names of the host's printers, the default one first.
std::vector<std::string> hostPrinters();

QPageLayout pageLayoutFor(const PrinterSettings& settings);

struct PrintOrder {
    PrinterName printer;
    PrinterSettings settings;
    std::string title;
    std::string path;  // for a driver that prints to a file
    bool draft = false;
};

// One document on its way out. Nothing leaves before `deliver`, so to drop it is to abort it.
class SpooledDocument {
public:
    static std::unique_ptr<SpooledDocument> start(const PrintOrder& order);
    virtual ~SpooledDocument() = default;

    // The painter of a new page, in dots from the corner of the printable part.
    virtual QPainter& addPage() = 0;
    virtual void noteText(Point /*at*/, std::string_view /*text*/) {}
    virtual Status deliver(const PrintOrder& order) = 0;
};

}  // namespace tamrel::window
