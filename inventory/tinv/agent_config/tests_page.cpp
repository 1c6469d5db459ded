// The Tests page and its two detail dialogs: what the agents examine on a workstation.

#include "agent_config/pages.h"

namespace tamrel::tinv::agent_config {
namespace {

using namespace ui;

// Only the ids that code refers to by name are listed here; the other boxes have theirs in the
// tables below.
enum Control {
    kDetailButton = 14030,
    kWindowsButton = 14031,
    kIpNetworkCheck = 20004,
    kIpStackCheck = 20007
};

/// Checked while its bit is clear.
struct TestBox {
    int id;
    const char* text;
    std::uint32_t mask;
    // The header word that holds the bit. The default serves the usual and the further tests; the
    // vendor and Windows tables name words of their own.
    Le32 Header::*skipped = &Header::skippedTests;
};

// Stands in display order, not bit order: Remote Logical Drives, 0x1000000, follows Local Logical
// Drives, 0x40. pageLayout cuts the table in half, so an entry added or moved can shift others to
// the other column.
constexpr TestBox kUsualTests[] = {
    {14000, "System", 0x1},
    {14001, "CPU", 0x2},
    {14002, "Benchmarks", 0x4},
    {14003, "Video Cards and Monitors", 0x8},
    {14004, "I/O Ports", 0x10},
    {14005, "Physical Disks", 0x20},
    {14006, "Local Logical Drives", 0x40},
    {14022, "Remote Logical Drives", 0x1000000},
    {14007, "Mouse", 0x80},
    {14008, "Operating System", 0x100},
    {14009, "Network", 0x200},
    {14010, "Memory", 0x400},
    {14011, "Memory Manager", 0x800},
    {14012, "Hardware Interrupts", 0x1000},
    {14013, "Software Interrupts", 0x2000},
    {14014, "Disk Cache", 0x4000},
    {14016, "CD-ROM", 0x10000},
    {14017, "Software Inventory", 0x20000},
    {14018, "Tracked Files", 0x40000},
    {14019, "Prompts and Property Tags", 0x80000},
    {14020, "NDIS Driver Information", 0x100000},
    {14023, "Tamrel Wendrix", 0x400000},
};

// These bits share the skippedTests word with kUsualTests, so no mask may occur in both tables. A
// clash would make the page and the detail dialog overwrite each other's choice.
constexpr TestBox kFurtherTests[] = {
    {14029, "Joysticks", 0x2000000},
    {14015, "Expansion Slots", 0x8000},
    {14021, "Workstation Serial Number", 0x200000},
    {14024, "Advanced Power Management", 0x800000},
};

// The masks start again at 0x1 because they belong to a separate word, skippedVendorTests.
constexpr TestBox kVendorTests[] = {
    {14025, "AST Research, Inc.", 0x1, &Header::skippedVendorTests},
    {14026, "Compaq Computer Corporation", 0x2, &Header::skippedVendorTests},
    {14027, "Dell Computer Corporation", 0x4, &Header::skippedVendorTests},
    {14028, "IBM Corporation", 0x8, &Header::skippedVendorTests},
};

// The IP test comes last, out of bit order, so that the indented IP stack box of windowsLayout
// stands directly beneath it.
constexpr TestBox kWindowsTests[] = {
    {20000, "Windows Environment", 0x1, &Header::skippedWindowsTests},
    {20001, "Windows Video", 0x2, &Header::skippedWindowsTests},
    {20002, "Windows Memory", 0x4, &Header::skippedWindowsTests},
    {20003, "Windows Printers", 0x8, &Header::skippedWindowsTests},
    {20006, "Windows Networking", 0x40, &Header::skippedWindowsTests},
    {20005, "Windows ODI Network", 0x20, &Header::skippedWindowsTests},
    {kIpNetworkCheck, "Windows IP Network", 0x10, &Header::skippedWindowsTests},
};

// The label says "load" while the field says "avoids", hence the inverted sense.
constexpr FlagBox kIpStackBox[] = {
    {kIpStackCheck, "Load IP Stack as needed", &Header::avoidsLoadingIpStack, Sense::kInverted}};

// With skippedTests at 0x5, System (0x1) and Benchmarks (0x4) come up unchecked and the other
// usual tests checked. A zero word checks every box.
void showTests(Dialog& dialog, std::span<const TestBox> boxes, const Header& header) {
    for (const TestBox& box : boxes) dialog.setChecked(box.id, (header.*box.skipped & box.mask) == 0);
}

// The reverse of showTests: an unchecked box sets its bit. It goes through the given table only,
// so a dialog answers for the bits of its own boxes and leaves the rest of the word to the others.
void takeTests(const Dialog& dialog, std::span<const TestBox> boxes, Header& header) {
    for (const TestBox& box : boxes) setBits(header.*box.skipped, box.mask, !dialog.isChecked(box.id));
}

// clang-format off
DialogTemplate detailLayout() {
    // The two groups are drawn from the same tables that TestsDetail shows and takes, so a new
    // entry needs no change here.
    return {"Tests Configuration Detail", Column{
        Group{"Further Tests", checkBoxColumn(kFurtherTests)},
        Group{"Vendor-Specific Tests", checkBoxColumn(kVendorTests)},
        Buttons{Ok{}, Cancel{}, Help{}}}};
}

DialogTemplate windowsLayout() {
    return {"Windows Tests Configuration", Column{
        Group{"Tests to Perform", Column{checkBoxColumn(kWindowsTests), checkBoxColumn(kIpStackBox).indented()}},
        Buttons{Ok{}, Cancel{}, Help{}}}};
}

DialogTemplate pageLayout() {
    // With 22 entries each column gets 11: the left ends with Network and the right begins with
    // Memory. An odd count would give the right column the extra box.
    const std::span tests(kUsualTests);
    return {"Tests Configuration", Column{
        Group{"Tests to Perform", Row{checkBoxColumn(tests.first(tests.size() / 2)).stretch(),
                                      checkBoxColumn(tests.subspan(tests.size() / 2)).stretch()}},
        Row{Stretch{}, Button{kDetailButton, "&Detail..."}, Button{kWindowsButton, "&Windows..."}}},
        Icon::Checklist};
}
// clang-format on

class TestsDetail : public DetailDialog {
public:
    explicit TestsDetail(AgentConfig& config) : DetailDialog(config, kTestsDetailHelp, detailLayout()) {}

private:
    void showSettings(const Header& header) override {
        showTests(*this, kFurtherTests, header);
        showTests(*this, kVendorTests, header);
    }

    void takeSettings(Header& header) override {
        takeTests(*this, kFurtherTests, header);
        takeTests(*this, kVendorTests, header);
    }
};

// Adds to the plain test boxes one option that depends on another: the IP stack box can be used
// only while the IP network test is checked.
class WindowsTests : public DetailDialog {
public:
    explicit WindowsTests(AgentConfig& config) : DetailDialog(config, kWindowsTestsHelp, windowsLayout()) {}

private:
    void showSettings(const Header& header) override {
        showTests(*this, kWindowsTests, header);
        showFlags(*this, kIpStackBox, header);
        // Sets the enabled state from the check just loaded. The id is ignored, so 0 will do.
        onChange(0);
    }

    // Runs for any change in the dialog, since working out the state anew costs little.
    void onChange(int /*id*/) override { enable(kIpStackCheck, isChecked(kIpNetworkCheck)); }

    void takeSettings(Header& header) override {
        takeTests(*this, kWindowsTests, header);
        // Taken even while the box is disabled, so the choice is stored whether or not the IP test
        // is to run.
        takeFlags(*this, kIpStackBox, header);
    }
};

// Shows the usual tests itself and leaves the others to the two detail dialogs. All three work on
// the configuration's header, each on the bits of its own tables, so taking the page's settings
// does not undo those of a detail dialog.
class TestsPage : public Page {
public:
    explicit TestsPage(AgentConfig& config) : Page(config, kTestsHelp, "Tests", pageLayout()) {}

private:
    void showSettings(const AgentConfig& config) override { showTests(*this, kUsualTests, config.header); }
    void takeSettings(AgentConfig& config) override { takeTests(*this, kUsualTests, config.header); }

    // The button's id goes along with the dialog that it opens.
    void onClick(int id) override {
        if (id == kDetailButton) runDetail(TestsDetail(config_), id);
        if (id == kWindowsButton) runDetail(WindowsTests(config_), id);
    }
};

}  // namespace

std::unique_ptr<Page> makeTestsPage(AgentConfig& config) {
    return std::make_unique<TestsPage>(config);
}

}  // namespace tamrel::tinv::agent_config
