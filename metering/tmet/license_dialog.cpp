/*
 * Shows one licence record in a dialog and changes a private copy of it, which reaches the caller
 * when the user confirms with OK. A change of policy and the choice of entries go into the copy at
 * once, while texts, numbers and flags stay in the controls until they are taken over. After a
 * handled change or click, the state of the controls is worked out again from the copy, the
 * controls themselves and the settings. Nothing here writes to the database; the caller stores the
 * record and its entries.
 */
#include "license_dialog.h"

#include "base/path.h"
#include "field_format.h"
#include "license_entries.h"
#include "license_report.h"
#include "settings.h"
#include "suite_dialog.h"
#include "swinv/swinv.h"
#include "tautil/edit_format.h"
#include "tautil/message.h"
#include "velgui/range_controls.h"
#include "velkrnl/path.h"
#include "vellsl/vellsl.h"
#include "velnet/drives.h"
#include "velnet/network.h"
#include "velnet/select_objects.h"

namespace tamrel::tmet {
namespace {

using namespace ui;

constexpr int kHighestLimit = 9999;
constexpr std::uint16_t kUsualHoldMinutes = 10;

// clang-format off
DialogTemplate layoutFor(bool isSuite) {
    // Hides and disables a control for a suite but leaves it in the template, so the code below
    // can fill and read it by number without asking which kind of licence it has.
    const auto productOnly = [&](auto control) { return isSuite ? control.hidden().disabled() : control; };
    return {isSuite ? "Suite License Information" : "Product License Information", Column{
        Group{"Product Information", Row{
            Form{{"P&ublisher:", Edit{kPublisherEdit}.limit(32)},
                 {"&Product:", Edit{kProductEdit}.limit(32)},
                 {"&Version:", Edit{kVersionEdit}.limit(12)},
                 {"&File or Directory to Meter:", productOnly(Edit{kFileEdit}.limit(128))}}.stretch(),
            Buttons{Button{kApplicationsButton, "&Applications..."},
                    productOnly(Button{kBrowseButton, "&Browse..."})}}},
        Group{"License Information", Column{
            Form{{"Po&licy:", productOnly(ComboBox{kPolicyCombo})},
                 {"&Number of Licenses:", Spin{kLimitSpin}.range(0, kHighestLimit)}},
            Row{Label{kEntriesLabel, "Su&ite Component List:"}, Label{kEntryCountText}, Stretch{}},
            Row{ListBox{kEntriesList}.sorted().lines(5), Buttons{Button{kEditEntriesButton, "Add/&Delete..."}}},
            productOnly(CheckBox{kAutobuildBox, "Autobu&ild"})}},
        Group{kOptionsGroup, "Metering Options", Column{
            Row{CheckBox{kEnforceBox, "&Enforce License"}, CheckBox{kLogUsageBox, "Lo&g Usage"},
                CheckBox{kSuiteFirstBox, "Use Suite Li&censes First"}, Stretch{}},
            Row{CheckBox{kReserveBox, "Allo&w Licenses to be Reserved"}, Label{kHoldTimeLabel, "Hold &Time:"},
                Spin{kHoldTimeSpin}.range(5, 60, 5), Label{kHoldTimeUnit, "minutes"}, Stretch{}}}},
        Buttons{Button{kOptionsButton, "&Options>>"}, Button{kPrintButton, "P&rint..."}, Ok{}, Cancel{}, Help{}}}};
}
// clang-format on

/// How the dialog treats a policy's list.
struct PolicyTraits {
    std::string_view listLabel;
    const char* selectionTitle = "";
    unsigned objectKinds = 0;
    HelpContext selectionHelp{};
    bool hasSeatPerEntry = false;
};

// The selection members stay empty for a suite, whose components are chosen in a dialog of their
// own. The default case serves the concurrent and site policies, whose lists say who may use the
// licence and take up no seats.
PolicyTraits traitsOf(LicensePolicy policy) {
    switch (policy) {
    case LicensePolicy::kPerUser:
        return {"Licen&sed Users:", "Licensed Users", kSelectUsers, kHelpLicensedUsers, true};
    case LicensePolicy::kPerMachine:
        return {"Licen&sed Machines:", "Licensed Machines", kSelectWorkstations, kHelpLicensedMachines, true};
    case LicensePolicy::kSuite: return {"&Suite Components:"};
    default:
        return {"Authorized U&sers:", "Authorized Users", kSelectUsers | kSelectGroups | kSelectWorkstations,
                kHelpAuthorizedUsers};
    }
}

// A group for which the network yields no object is left out, so the list can be empty.
std::vector<AUTH_REC> defaultAuthorizations() {
    std::vector<std::string> groups{Net_GetEveryoneGroup()};
    if (Net_GetNetworkType() == kNetworkLanManager) groups.push_back("ADMINS");
    std::vector<AUTH_REC> entries;
    for (const std::string& group : groups)
        if (const auto object = Net_MakeObject(kNetObjectGroup, group))
            entries.push_back(authorizationFor(*object));
    return entries;
}

/// Gives the licence a policy, and the list and options that usually go with it.
void startPolicy(LICENSE_REC& license, LicensePolicy policy) {
    const bool isOpenToAll = policy == LicensePolicy::kConcurrent || policy == LicensePolicy::kSite;
    license.policy = policy;
    replaceEntries(license.authorizations, isOpenToAll ? defaultAuthorizations() : std::vector<AUTH_REC>{});
    // Autobuild goes with a seat per entry, and reservations with the concurrent policy: per user
    // sets the first and clears the second, concurrent does the reverse. The flags for logging and
    // for using suites first are left as they are.
    license.set(kLicenseAutobuild, traitsOf(policy).hasSeatPerEntry);
    license.set(kLicenseEnforced, true);
    license.set(kLicenseReservable, policy == LicensePolicy::kConcurrent);
}

// Read in both directions, by showFlags and takeFlags, so a flag added here is both shown and
// stored.
constexpr std::pair<int, LicenseFlag> kFlagBoxes[] = {{kAutobuildBox, kLicenseAutobuild},
                                                      {kEnforceBox, kLicenseEnforced},
                                                      {kLogUsageBox, kLicenseLogged},
                                                      {kReserveBox, kLicenseReservable},
                                                      {kSuiteFirstBox, kLicenseSuiteFirst}};

// Policy and entries in license_ are current at any moment; its other values may lag behind the
// controls until takeValues runs. Code that needs what the user sees must read the control or call
// takeValues first.
class LicenseDialog : public MeterDialog {
public:
    LicenseDialog(std::string database, const LICENSE_REC& license, int firstFocus)
        : MeterDialog(isSuite(license) ? kHelpSuiteLicense : kHelpProductLicense,
                      layoutFor(isSuite(license))),
          database_(std::move(database)),
          license_(license),
          firstFocus_(firstFocus) {}

    const LICENSE_REC& license() const { return license_; }

private:
    RangeControl limitSpin() const { return RangeControl(item(kLimitSpin)); }
    // Worked out anew at each call, so it follows a change of policy.
    PolicyTraits traits() const { return traitsOf(license_.policy); }

    void onInit() override {
        setText(kPublisherEdit, license_.publisher);
        setText(kProductEdit, license_.product);
        setText(kVersionEdit, license_.version);
        setText(kFileEdit, license_.fileName);
        TaUtil_SetEditFormat(handle(), kFileEdit, kEditPath);
        // The list is filled from 0 upwards so that an item's position is its policy's number,
        // which onChange relies on when it casts the selection back. The suite policy is added for
        // a suite alone, where the combo box is hidden.
        const auto lastPolicy = isSuite(license_) ? LicensePolicy::kSuite : LicensePolicy::kSite;
        for (std::uint8_t policy = 0; policy <= static_cast<std::uint8_t>(lastPolicy); ++policy)
            list(kPolicyCombo).add(formatValue(kFormatPolicy, policy));
        list(kPolicyCombo).select(static_cast<int>(license_.policy));
        limitSpin().setValue(license_.limit);
        RangeControl(item(kHoldTimeSpin)).setValue(license_.holdMinutes);
        // Flags and entries have to be shown before updateControls, which reads the boxes and the
        // number of items in the list.
        showFlags();
        showEntries();
        updateControls();
        focus(firstFocus_);
    }

    void onChange(int id) override {
        const auto policy = static_cast<LicensePolicy>(list(kPolicyCombo).selection());
        // Selecting the same policy again must not reset the list and options. For a new one, the
        // boxes are taken over first: startPolicy replaces three of the flags, and showFlags would
        // otherwise undo the user's unsaved ticks in the other two.
        if (id == kPolicyCombo && policy != license_.policy) {
            takeFlags();
            startPolicy(license_, policy);
            showFlags();
            showEntries();
        }
        updateControls();
    }

    void onClick(int id) override {
        switch (id) {
        case kApplicationsButton: chooseApplication(); break;
        case kBrowseButton: chooseFile(); break;
        case kEditEntriesButton: isSuite(license_) ? chooseComponents() : chooseAuthorized(); break;
        case kOptionsButton: {
            // Kept in the module's state and not in the dialog, so the choice outlives this
            // dialog.
            bool& expanded = moduleState().areLicenseOptionsExpanded;
            expanded = !expanded;
            break;
        }
        case kPrintButton: print(); break;
        default: return;
        }
        updateControls();
    }

    void onOk() override {
        // A suite has no file of its own and skips this check. On refusal the dialog stays open,
        // and the other values have not been taken over yet.
        if (!isSuite(license_) && !takeFileName())
            return refuse(kFileEdit, "Illegal directory or file name", kCaption);
        takeValues();
        end(IDOK);
    }

    void showFlags() {
        for (const auto& [id, flag] : kFlagBoxes) setChecked(id, license_.has(flag));
    }

    void takeFlags() {
        for (const auto& [id, flag] : kFlagBoxes) license_.set(flag, isChecked(id));
    }

    // The form in which file names are stored: lower case, and a UNC path if the settings ask for
    // it.
    std::string inMeteredForm(std::string_view path) const {
        return toLower(config_.uncNames ? meteredUncPath(path) : std::string(path));
    }

    bool takeFileName() {
        const std::string path = typedPath(text(kFileEdit));
        // The result of assign counts too: a file name is not cut to fit, as the descriptive texts
        // in takeValues are, since a shortened path would name another file.
        return Krnl_PathCheck(path) && license_.fileName.assign(inMeteredForm(normalizePath(path)));
    }

    void takeValues() {
        license_.publisher.assignCut(text(kPublisherEdit));
        license_.product.assignCut(text(kProductEdit));
        license_.version.assignCut(text(kVersionEdit));
        // A site licence has no limit, whatever number the disabled control still shows.
        license_.limit = license_.policy == LicensePolicy::kSite
                             ? kNoLicenseLimit
                             : static_cast<std::int16_t>(limitSpin().value());
        license_.holdMinutes = static_cast<std::uint16_t>(RangeControl(item(kHoldTimeSpin)).value());
        takeFlags();
    }

    void showEntries() {
        const ListControl entries = list(kEntriesList);
        entries.clear();
        for (const AUTH_REC& entry : currentEntries(license_.authorizations))
            Net_AddListItem(entries, netObjectOf(entry));
        for (const SUITE_REC& row : currentEntries(license_.components)) addComponentItem(entries, row);
        // Counts the items in the control, whichever of the two lists they came from.
        setText(kEntryCountText, formatText("(%d)", entries.count()));
    }

    void updateControls() {
        const bool isSite = license_.policy == LicensePolicy::kSite;
        const bool isConcurrent = license_.policy == LicensePolicy::kConcurrent;
        // With a seat per entry, the limit cannot be set below the number of entries: 12 licensed
        // users give a range of 12 to 9999. For the other policies it starts at 0. The inner
        // minimum keeps the lower bound from passing the upper one.
        limitSpin().setRange(
            traits().hasSeatPerEntry ? std::min(list(kEntriesList).count(), kHighestLimit) : 0,
            kHighestLimit);
        enable(kLimitSpin, !isSite);
        setText(kEntriesLabel, traits().listLabel);
        // Users, machines and components are part of what their licence means, so their lists can
        // be edited regardless. For the two open policies the list matters only if the settings
        // support authorizations.
        enable({kEntriesLabel, kEntriesList, kEntryCountText, kEditEntriesButton},
               (!isSite && !isConcurrent) || config_.authorizationSupport);

        // A site licence is always enforced, so the box is ticked and locked.
        if (isSite) setChecked(kEnforceBox);
        enable(kEnforceBox, !isSite);
        offer(kAutobuildBox, traits().hasSeatPerEntry);
        offer(kSuiteFirstBox, license_.has(kLicenseInSuite));
        // The order matters here: this can clear the reservation box, and the hold time below
        // depends on that box. With Enforce unticked on a concurrent licence, the reservation box
        // is cleared and the hold time is disabled in the same pass.
        offer(kReserveBox, isConcurrent && isChecked(kEnforceBox) && config_.reservationSupport);
        enable({kHoldTimeLabel, kHoldTimeSpin, kHoldTimeUnit}, isChecked(kReserveBox));
        // Collapsing hides the options, and changes none.
        const bool areOptionsExpanded = moduleState().areLicenseOptionsExpanded;
        show(kOptionsGroup, areOptionsExpanded);
        setText(kOptionsButton, areOptionsExpanded ? "<<&Options" : "&Options>>");
        // OK needs a product name and, except for a suite, a file. Whether the path is valid is
        // not tested until onOk.
        enable(IDOK, !text(kProductEdit).empty() && (isSuite(license_) || !text(kFileEdit).empty()));
    }

    /// A box that does not apply is cleared.
    void offer(int box, bool applies) {
        enable(box, applies);
        // Clearing the box also turns the flag off in the record, as takeFlags reads boxes without
        // asking whether they are enabled.
        if (!applies) setChecked(box, false);
    }

    void chooseApplication() {
        SWINV_APPREC application;
        if (!SWINVSELECTAPPLICATION(handle(), &application, true)) return;
        const std::uint8_t platform = application.platform;
        // Checked before any text is set, so a refused application leaves the fields as they were.
        if (platform > appdb::kWindows && platform != appdb::kOs2)
            return TaUtil_ShowMessage(
                kCaption,
                "Tamrel Administrator can currently only meter MS-DOS and Microsoft Windows applications.");
        // The version is used for Windows programs alone; others give 0, which empties the field.
        // The high word is the major number: 0x0003000A is shown as "3.10".
        const std::uint32_t version = platform == appdb::kWindows ? application.version.value() : 0;
        const auto showName = [&](int id, std::string_view name) {
            setText(id, oemToAnsi(name.substr(0, decltype(license_.product)::kMaxLength)));
        };
        showName(kPublisherEdit, swinvPublisherName(application.publisherId));
        showName(kProductEdit, application.title);
        setText(kVersionEdit, version ? formatText("%u.%u", HIWORD(version), LOWORD(version)) : "");
        setText(kFileEdit, toLower(oemToAnsi(application.fileName)));
    }

    void chooseFile() {
        const std::optional<FileChoice> choice = GetOpenFileName(
            handle(), {.title = "Select Executable to be Metered",
                       .types = {{"Programs (*.exe *.com)", "*.exe *.com"}, {"All Files (*.*)", "*.*"}},
                       .onHelp = [this] { TCon_ShowHelp(helpFile(), handle(), kHelpBrowse); }});
        // Shown at once in the form that will be stored; without a choice the field keeps its
        // text.
        if (choice) setText(kFileEdit, inMeteredForm(choice->path()));
    }

    void chooseComponents() {
        // An empty choice clears the list, whereas no choice leaves it as it was.
        if (const auto chosen = runSuiteDialog(handle(), database_, currentEntries(license_.components)))
            replaceEntries(license_.components, *chosen);
        showEntries();
    }

    void chooseAuthorized() {
        // Serves twice: as the selection the user starts from, and to find again the entries that
        // stay.
        const std::vector<AUTH_REC> before = currentEntries(license_.authorizations);
        NETSELECTOBJECTS request{.owner = handle(),
                                 .title = traits().selectionTitle,
                                 .kinds = traits().objectKinds,
                                 .server = Net_GetServerFromPath(database_),
                                 .mayHold = [this](HWND, std::size_t count) { return hasSeatsFor(count); },
                                 .helpContext = traits().selectionHelp};
        for (const AUTH_REC& entry : before) request.selection.push_back(netObjectOf(entry));
        const std::optional<std::vector<TSO_OBJECT>> chosen = Net_SelectObjects(request);
        // Cancelling must return here, or it would be taken for an empty selection.
        if (!chosen) return;

        std::vector<AUTH_REC> wanted;
        for (const TSO_OBJECT& object : *chosen) {
            // An entry holds more than its object does, so one that stays is kept as it is.
            const auto kept = std::ranges::find_if(before, [&](const AUTH_REC& entry) {
                const TSO_OBJECT known = netObjectOf(entry);
                // Both sides are TSO_OBJECT by now, and a difference in any byte, be it of type,
                // address, name or server, makes it another object with a new entry.
                return std::ranges::equal(bytesOf(known), bytesOf(object));
            });
            wanted.push_back(kept != before.end() ? *kept : authorizationFor(object));
        }
        // Takes the whole wanted list, not just the changes; an entry missing from it is one the
        // user removed.
        replaceEntries(license_.authorizations, wanted);
        showEntries();
    }

    bool hasSeatsFor(std::size_t entries) const {
        // Asked by the selection dialog with the number of objects it would hold. With a limit of
        // 5, five users pass and a sixth brings the message. The limit is read from the control,
        // since license_ may still have the old one. The comparison is one that handles signed and
        // unsigned numbers together.
        if (!traits().hasSeatPerEntry || std::cmp_less_equal(entries, limitSpin().value())) return true;
        TaUtil_ShowMessage(kCaption, "Insufficient licenses available");
        return false;
    }

    void print() {
        // Prints what the dialog shows now, confirmed or not. This changes the dialog's copy
        // alone, so Cancel still discards it.
        takeValues();
        printLicense(handle(), license_,
                     {.title = layout().title,
                      .fileName = isSuite(license_) ? "" : inMeteredForm(typedPath(text(kFileEdit))),
                      .listLabel = std::string(traits().listLabel),
                      .offersAutobuild = isEnabled(kAutobuildBox),
                      .offersReservations = isEnabled(kReserveBox)});
    }

    const std::string database_;
    // Read once when the dialog is created, so its rules stay the same while it is open.
    const METER_CONFIG config_ = SettingsFile().config;
    LICENSE_REC license_;
    const int firstFocus_;
};

}  // namespace

LICENSE_REC newLicense(LicensePolicy policy) {
    // The logging flag survives startPolicy, which sets the other options and the first entries.
    LICENSE_REC license{{.flags = kLicenseLogged, .holdMinutes = kUsualHoldMinutes, .updateInterval = -1}};
    startPolicy(license, policy);
    return license;
}

bool runLicenseDialog(HWND owner, const std::string& database, LICENSE_REC& license, int firstFocus) {
    LicenseDialog dialog(database, license, firstFocus);
    if (dialog.run(owner) != IDOK) return false;
    // The sole place where the caller's record changes, entries included.
    license = dialog.license();
    return true;
}

}  // namespace tamrel::tmet
