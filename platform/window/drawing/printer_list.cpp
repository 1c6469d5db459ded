/*
 * Keeps the list of printers, the default printer and the settings of each device in WIN.INI.
 * Listing the printers or asking for the default first goes through currentWinIni, which brings
 * the file into line with the host's printers and writes it back if that changed anything. The
 * settings are read and stored directly, without that step. A printer is passed around as device,
 * driver and port, joined by commas in the text form that PrinterName::parse reads.
 */
#include "drawing/printer_list.h"

#include <QLocale>
#include <algorithm>

#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"
#include "drawing/print_drivers.h"

namespace tamrel {
namespace {

using namespace window;

constexpr std::string_view kWindowsSection = "Windows";
constexpr std::string_view kDeviceKey = "Device";
constexpr std::string_view kFollowHostKey = "HostPrinters";
constexpr std::string_view kPortsSection = "PrinterPorts";
constexpr std::string_view kPaperKey = "Paper";
constexpr std::string_view kLandscapeKey = "Landscape";
constexpr std::string_view kCopiesKey = "Copies";

// A port is followed by two time-outs.
constexpr std::size_t kFieldsPerPort = 3;
constexpr std::string_view kTimeouts = ",15,45";

std::string winIniPath() {
    return joinPath(Workstation::windowsDirectory(), "WIN.INI");
}
std::string settingsSection(const PrinterName& printer) {
    // The section depends on the device alone, so the ports of one device share their settings.
    return "Printer " + printer.device;
}

std::vector<PrinterName> printersIn(const IniFile& ini) {
    std::vector<PrinterName> printers;
    for (const IniFile::Entry& entry : ini.entries(kPortsSection)) {
        // The value holds the driver, then groups of a port and two time-outs. "PDF,FILE:,15,45"
        // splits into four fields with the port at index 1; a second port would be at index 4.
        // Each port gives a printer of its own.
        const std::vector<std::string> fields = split(entry.value, ',');
        for (std::size_t port = 1; port < fields.size(); port += kFieldsPerPort)
            if (const auto printer = PrinterName::parse(entry.key + ',' + fields[0] + ',' + fields[port]))
                printers.push_back(*printer);
    }
    return printers;
}

// Lists the printers that the host has now, and sees that the default printer is not one that has gone.
void followHost(IniFile& ini) {
    // Without the key, the host is followed only if there is no PrinterPorts section yet, so a
    // list that someone wrote by hand is left alone. Setting the key to 0 turns following off.
    if (ini.getInt(kWindowsSection, kFollowHostKey, !ini.hasSection(kPortsSection)) == 0) return;
    std::vector<PrinterName> present;
    // A comma in the name would be taken for a separator when the printer's text is parsed, so
    // such a printer is passed over.
    for (const std::string& name : hostPrinters())
        if (name.find(',') == std::string::npos)
            present.push_back({name, std::string(kSystemDriver), "SPOOL:"});
    // The PDF printer comes last, so the front of the list is the host's default printer whenever
    // that one is listed, and the PDF printer if the host has none.
    present.push_back({"PDF File", std::string(kPdfDriver), std::string(kAskForFilePort)});
    const auto hasGone = [&present](const PrinterName& printer) {
        // Printers that write to files do not depend on the host, so they cannot have gone.
        return !printsToFile(printer) && std::ranges::find(present, printer) == present.end();
    };

    // printersIn returns a list of its own, so entries can be removed from the file while it is
    // walked.
    for (const PrinterName& printer : printersIn(ini))
        if (hasGone(printer)) ini.remove(kPortsSection, printer.device);
    // A name that WIN.INI cannot hold stays unlisted.
    for (const PrinterName& printer : present)
        if (!ini.find(kPortsSection, printer.device))
            ini.set(kPortsSection, printer.device,
                    printer.driver + ',' + printer.port + std::string(kTimeouts))
                .ignore();

    const std::optional<std::string> device = ini.find(kWindowsSection, kDeviceKey);
    const std::optional<PrinterName> usual = PrinterName::parse(device.value_or(""));
    // The default is replaced if it is missing or names a host printer that has gone. A value that
    // is there but does not parse is left as it is.
    if (!device || (usual && hasGone(*usual)))
        ini.set(kWindowsSection, kDeviceKey, present.front().text()).ignore();
    // The section exists from now on, so without this key the next call would stop following the
    // host.
    ini.set(kWindowsSection, kFollowHostKey, "1").ignore();
}

// If the file cannot be read or brought up to date, the host's printers are offered all the same.
IniFile currentWinIni() {
    IniFile ini = IniFile::load(winIniPath()).valueOr({});
    const std::string before = ini.text();
    followHost(ini);
    // Writing is skipped when nothing changed, as this runs each time printers are listed.
    if (ini.text() != before) {
        // The change is worked out again on the content that update supplies, not copied from ini,
        // so that edits made since the load are not overwritten.
        IniFile::update(winIniPath(), [](IniFile& stored) {
            followHost(stored);
            return Status();
        }).ignore();
    }
    return ini;
}

}  // namespace

std::optional<PrinterName> PrinterName::parse(std::string_view text) {
    const std::size_t first = text.find(',');
    // If there is no first comma, the missing position is carried over and the check below rejects
    // the text.
    const std::size_t second = first == text.npos ? first : text.find(',', first + 1);
    if (second == text.npos) return {};
    // " PDF File, PDF, FILE: " gives "PDF File", "PDF" and "FILE:". Whatever follows the second
    // comma belongs to the port, further commas included.
    PrinterName name{std::string(trim(text.substr(0, first))),
                     std::string(trim(text.substr(first + 1, second - first - 1))),
                     std::string(trim(text.substr(second + 1)))};
    if (name.device.empty() || name.driver.empty() || name.port.empty()) return {};
    return name;
}

std::string PrinterName::text() const {
    return device + ',' + driver + ',' + port;
}

std::vector<PrinterName> installedPrinters() {
    return printersIn(currentWinIni());
}

std::string defaultPrinterText() {
    return currentWinIni().get(kWindowsSection, kDeviceKey);
}

bool setDefaultPrinter(const PrinterName& printer) {
    // The printer is written without checking that it is installed.
    return writeSetting(winIniPath(), kWindowsSection, kDeviceKey, printer.text()).ok();
}

std::optional<PrinterSettings> printerSettings(const PrinterName& printer) {
    if (!isBuiltInDriver(printer.driver)) return {};
    const IniFile ini = IniFile::load(winIniPath()).valueOr({});
    const std::string section = settingsSection(printer);

    // The values are layered: the built-in defaults, then the paper usual in the user's region,
    // then what WIN.INI says.
    PrinterSettings settings;
    // The C locale, too, claims to be American.
    if (const QLocale locale;
        locale.language() != QLocale::C && locale.measurementSystem() == QLocale::ImperialUSSystem)
        settings.paper = PrinterSettings::Paper::Letter;
    // A missing or unknown paper name matches nothing and leaves the regional choice standing.
    for (std::size_t paper = 0; paper < kPaperNames.size(); ++paper)
        if (equalIgnoringCase(ini.get(section, kPaperKey), kPaperNames[paper]))
            settings.paper = static_cast<PrinterSettings::Paper>(paper);
    settings.landscape = ini.getInt(section, kLandscapeKey) != 0;
    // The file can be edited by hand, so the number is forced into range: 0 becomes 1 and 5000
    // becomes 999.
    settings.copies = std::clamp(ini.getInt(section, kCopiesKey, 1), 1, kMaxCopies);
    return settings;
}

Status window::storePrinterSettings(const PrinterName& printer, const PrinterSettings& settings) {
    // The three values go through one update of the file, and an error from one of them ends the
    // callback before the next is set.
    return IniFile::update(winIniPath(), [&](IniFile& ini) {
        const std::string section = settingsSection(printer);
        TAMREL_TRY(ini.set(section, kPaperKey, kPaperNames.at(static_cast<std::size_t>(settings.paper))));
        TAMREL_TRY(ini.set(section, kLandscapeKey, settings.landscape ? "1" : "0"));
        return ini.set(section, kCopiesKey, std::to_string(settings.copies));
    });
}

}  // namespace tamrel
