/*
 * Prints one licence as a titled report of two columns. Its values are first collected as Section
 * objects, each a heading with rows of label and value, and only then sent to the printer. The
 * form supplies what the record does not hold: the title, the file name, the label of the entry
 * list and which options the dialog offered.
 */
#include "license_report.h"

#include "base/format.h"
#include "field_format.h"
#include "license_entries.h"
#include "tconapi/services.h"
#include "tlpr/report.h"

namespace tamrel::tmet {
namespace {

struct Section {
    std::string heading;
    std::vector<std::pair<std::string, std::string>> rows;

    void add(std::string_view label, std::string_view value) {
        rows.emplace_back(formatText("%s:", label), value);
    }
    void addSwitch(std::string_view label, bool isOn) { add(label, isOn ? "YES" : "NO"); }
};

std::string remarkOn(const AUTH_REC& entry) {
    if (entry.objectType == kNetObjectGroup) return formatText("(%s)", "Group");
    return entry.objectType == kNetObjectAddress ? Net_AddressToText(entry.node) : "";
}

Section entriesOf(const LICENSE_REC& license, std::string_view label) {
    // The dialog's label doubles as the heading, without its mnemonic and colon: "&Components:"
    // becomes "Components".
    Section section{replaceAll(replaceAll(label, "&", ""), ":", "")};
    // Entries marked for deletion are left out. The others are still OEM, unlike the licence's own
    // texts, and need converting.
    for (const SUITE_REC& row : currentEntries(license.components))
        section.rows.emplace_back(oemToAnsi(productAndVersion(row)), "");
    for (const AUTH_REC& entry : currentEntries(license.authorizations))
        section.rows.emplace_back(oemToAnsi(entry.objectName), remarkOn(entry));
    // Pairs sort by their text and then by their remark.
    std::ranges::sort(section.rows);
    return section;
}

std::vector<Section> sectionsOf(const LICENSE_REC& license, const LicenseReportForm& form) {
    Section product{"Product Information"};
    product.add("Product", license.product);
    product.add("Version", license.version);
    product.add("Publisher", license.publisher);
    if (!isSuite(license)) product.add("File or Directory to Meter", form.fileName);

    // Built before the terms, which quote its heading and its number of rows, though it is printed
    // last.
    const Section entries = entriesOf(license, form.listLabel);
    Section terms{"License Information"};
    terms.add("Policy", formatValue(kFormatPolicy, license.policy));
    terms.add("Number of Licenses", formatValue(kMeterFormatLimit, license.limit));
    terms.add(entries.heading, std::to_string(entries.rows.size()));
    if (form.offersAutobuild) terms.addSwitch("Autobuild", license.has(kLicenseAutobuild));

    Section options{"Metering Options"};
    options.addSwitch("Enforce License", license.has(kLicenseEnforced));
    options.addSwitch("Log Usage", license.has(kLicenseLogged));
    if (form.offersReservations)
        options.addSwitch("Allow Licenses to be Reserved", license.has(kLicenseReservable));
    if (license.has(kLicenseReservable)) options.add("Hold Time", std::to_string(license.holdMinutes));
    return {product, terms, options, entries};
}

}  // namespace

void printLicense(HWND owner, const LICENSE_REC& license, const LicenseReportForm& form) {
    const std::unique_ptr<Printer> printer = TCon_GetPrintSetup(owner);
    TLPR report;
    // The test for a printer must come first, as the next operand dereferences it.
    if (!printer || !report.STARTREPORT(owner, *printer, form.title)) return;
    const Font font = TCon_GetPrintFont();
    report.SETCOLWIDTHS({35, 65});
    report.SETHEADER(form.title, TCon_GetPrintHeaderFont());
    report.SETHEADER("");
    for (const Section& section : sectionsOf(license, form)) {
        report.PRINTLINE();
        report.printHeading(section.heading, TCon_GetPrintTitleFont());
        for (const auto& [label, value] : section.rows)
            report.PRINTROW({{formatText("    %s", label), font}, {value, font}});
    }
    report.ENDREPORT();
}

}  // namespace tamrel::tmet
