#include "config_sheet.h"

#include "field_format.h"
#include "license_entries.h"
#include "module.h"
#include "settings.h"
#include "tautil/dates.h"
#include "tautil/edit_format.h"
#include "velgui/browse_edit.h"
#include "velgui/property_sheet.h"
#include "velgui/range_controls.h"
#include "vellsm/vellsm.h"
#include "velnet/network.h"
#include "window/icon.h"

namespace tamrel::tmet {
namespace {

using namespace ui;

constexpr int kLongestMessage = decltype(METER_CONFIG::queuedMessage)::kMaxLength;
constexpr int kLongestPath = decltype(METER_CONFIG::databasePath)::kMaxLength;

// clang-format off
const DialogTemplate kGeneralPage{"General Configuration", Column{
    CheckBox{kMeteringEnabledBox, "&Enable License Metering"},
    Form{{"&Database:", BrowseEdit{kDatabaseEdit}.limit(kLongestPath)}},
    Group{"Workstations", Column{
        CheckBox{kProgressBox, "Display Progress &Messages"},
        CheckBox{kAgentHiddenBox, "&Run Windows Agent Hidden"},
        CheckBox{kUncNamesBox, "Use &UNC Path Names"}}},
    Group{"Usage Log", Column{
        CheckBox{kLimitLogBox, "&Limit Log Size (circular)"},
        Row{Label{kLogSizeLabel, "Max. File &Size:"}, Spin{kLogSizeSpin}.range(512, 16384, 512),
            Label{kLogSizeUnit, "KB"}, Stretch{}}.indented(),
        CheckBox{kLogAllBox, "Log &All Applications (even if not in license database)"}}}},
    Icon::Settings};

const DialogTemplate kMessagesPage{"Messages Configuration", Column{
    Group{"When a Program Is Refused", Form{
        {"All &Licenses in Use:", Edit{kAllInUseEdit}.limit(kLongestMessage)},
        {"User Not &Authorized:", Edit{kNotAuthorizedEdit}.limit(kLongestMessage)},
        {"User Has Been &Queued:", Edit{kQueuedEdit}.limit(kLongestMessage)}}},
    CheckBox{kSystemErrorsBox, "Display License &System Errors"}},
    Icon::Prompt};

const DialogTemplate kAdvancedPage{"Advanced Configuration", Column{
    Row{CheckBox{kLocalCacheBox, "Enable &Local Cache"}, Stretch{}, Button{kRefreshCacheButton, "Refresh Cache"}},
    CheckBox{kAuthorizationBox, "Enable Au&thorization Support"},
    CheckBox{kKeepOpenBox, "&Keep License and Log Files Open"},
    CheckBox{kBatchLoggingBox, "&Batch Logging"},
    CheckBox{kReadOnceBox, "Read &Configuration Only at Startup"},
    Separator{},
    Grid{Row{CheckBox{kDeadWorkstationBox, "Enable Dead &Workstation Detection"},
             Label{kDeadWorkstationLabel, "Cleanup Interval:"}, Spin{kDeadWorkstationSpin}.range(5, 45, 5),
             Label{kDeadWorkstationUnit, "minutes"}},
         Row{CheckBox{kReservationBox, "Enable &Reservation Support"},
             Label{kReservationLabel, "Cleanup Interval:"}, Spin{kReservationSpin}.range(1, 60),
             Label{kReservationUnit, "minutes"}},
         Row{CheckBox{kDiagnosisBox, "Enable License &System Diagnosis"},
             Label{kDiagnosisLabel, "Cleanup Interval:"}, Spin{kDiagnosisSpin}.range(5, 30, 5),
             Label{kDiagnosisUnit, "minutes"}}},
    Separator{},
    Form{{"Dead &Application Cleanup Interval:",
          Row{Spin{kDeadApplicationSpin}.range(1, 60), Label{"minutes"}, Stretch{}}},
         {"&Database Locking Timeout:",
          Row{Spin{kLockingTimeoutSpin}.range(5, 900, 5), Label{"seconds"}, Stretch{}}}}},
    Icon::Checklist};

const DialogTemplate kSummaryPage{"Summary Configuration", Column{
    CheckBox{kCreateSummaryBox, "&Create Summary Database"},
    Form{{"&Summary Frequency:", ComboBox{kFrequencyCombo}},
         {"Next Summary Event:", Value{kNextSummaryText}}}.indented()},
    Icon::Summary};
// clang-format on

/// A control and the word of the record that it shows.
struct Binding {
    int control;
    Le16 METER_CONFIG::*word;
};

/// Shows part of the sheet's one record, and writes that part back.
class ConfigPage : public WithHelp<PropertyPage> {
protected:
    ConfigPage(HelpContext help, std::string tab, const DialogTemplate& layout, METER_CONFIG& config,
               std::vector<Binding> boxes, std::vector<Binding> spins = {})
        : WithHelp(help, std::move(tab), layout),
          config_(config),
          boxes_(std::move(boxes)),
          spins_(std::move(spins)) {}

    void onInit() override {
        for (const Binding& box : boxes_) setChecked(box.control, config_.*box.word != 0);
        for (const Binding& spin : spins_) RangeControl(item(spin.control)).setValue(config_.*spin.word);
        onChange(0);
    }

    bool onApply() override {
        for (const Binding& box : boxes_) config_.*box.word = isChecked(box.control);
        for (const Binding& spin : spins_)
            config_.*spin.word = static_cast<std::uint16_t>(RangeControl(item(spin.control)).value());
        return true;
    }

    METER_CONFIG& config_;

private:
    std::vector<Binding> boxes_;
    std::vector<Binding> spins_;
};

class GeneralPage : public ConfigPage {
public:
    explicit GeneralPage(METER_CONFIG& config)
        : ConfigPage(kHelpGeneralPage, "General", kGeneralPage, config,
                     {{kMeteringEnabledBox, &METER_CONFIG::meteringEnabled},
                      {kProgressBox, &METER_CONFIG::displayProgress},
                      {kAgentHiddenBox, &METER_CONFIG::agentHidden},
                      {kUncNamesBox, &METER_CONFIG::uncNames},
                      {kLimitLogBox, &METER_CONFIG::limitLogSize},
                      {kLogAllBox, &METER_CONFIG::logAllApplications}},
                     {{kLogSizeSpin, &METER_CONFIG::maxLogKilobytes}}) {}

private:
    void onInit() override {
        setText(kDatabaseEdit, toLower(oemToAnsi(config_.databasePath)));
        TaUtil_SetEditFormat(handle(), kDatabaseEdit, kEditPath);
        ConfigPage::onInit();
    }

    void onChange(int) override {
        enable({kLogSizeLabel, kLogSizeSpin, kLogSizeUnit}, isChecked(kLimitLogBox));
    }

    void onClick(int id) override {
        if (id != kDatabaseEdit) return;
        if (const auto path = TCon_SelectFile(handle(), "Select License Database",
                                              {{"License Metering (*.lic)", "*.lic"}}, text(kDatabaseEdit)))
            setText(kDatabaseEdit, toLower(*path));
        focus(kDatabaseEdit);
    }

    bool onApply() override {
        if (!config_.databasePath.assign(meteredName(typedPath(text(kDatabaseEdit)), false))) {
            refuse(kDatabaseEdit, "The path is too long.", kCaption);
            return false;
        }
        if (isChecked(kMeteringEnabledBox)) config_.suspensionMinute = kMeteringNotSuspended;
        return ConfigPage::onApply();
    }
};

class MessagesPage : public ConfigPage {
public:
    explicit MessagesPage(METER_CONFIG& config)
        : ConfigPage(kHelpMessagesPage, "Messages", kMessagesPage, config,
                     {{kSystemErrorsBox, &METER_CONFIG::displaySystemErrors}}) {}

private:
    static constexpr std::pair<int, FixedText<128> METER_CONFIG::*> kMessages[] = {
        {kAllInUseEdit, &METER_CONFIG::allInUseMessage},
        {kNotAuthorizedEdit, &METER_CONFIG::notAuthorizedMessage},
        {kQueuedEdit, &METER_CONFIG::queuedMessage}};

    void onInit() override {
        for (const auto& [id, message] : kMessages) setText(id, oemToAnsi(config_.*message));
        ConfigPage::onInit();
    }

    bool onApply() override {
        for (const auto& [id, message] : kMessages) (config_.*message).assignCut(ansiToOem(text(id)));
        return ConfigPage::onApply();
    }
};

class AdvancedPage : public ConfigPage {
public:
    explicit AdvancedPage(METER_CONFIG& config)
        : ConfigPage(kHelpAdvancedPage, "Advanced", kAdvancedPage, config,
                     {{kLocalCacheBox, &METER_CONFIG::localCache},
                      {kAuthorizationBox, &METER_CONFIG::authorizationSupport},
                      {kKeepOpenBox, &METER_CONFIG::keepFilesOpen},
                      {kBatchLoggingBox, &METER_CONFIG::batchLogging},
                      {kDeadWorkstationBox, &METER_CONFIG::deadWorkstationDetection},
                      {kReservationBox, &METER_CONFIG::reservationSupport},
                      {kDiagnosisBox, &METER_CONFIG::diagnosis}},
                     {{kDeadWorkstationSpin, &METER_CONFIG::deadWorkstationMinutes},
                      {kReservationSpin, &METER_CONFIG::reservationMinutes},
                      {kDiagnosisSpin, &METER_CONFIG::diagnosisMinutes},
                      {kDeadApplicationSpin, &METER_CONFIG::deadApplicationMinutes},
                      {kLockingTimeoutSpin, &METER_CONFIG::lockingTimeoutSeconds}}) {}

private:
    void onInit() override {
        setChecked(kReadOnceBox, config_.rereadConfiguration == 0);
        ConfigPage::onInit();
    }

    void onChange(int id) override {
        if (Net_FunctionSupported(kNetFunctionVerifyConnection) == kNetNotSupported) {
            setChecked(kDeadWorkstationBox, false);
            enable(kDeadWorkstationBox, false);
        }
        // A suspension reaches the other agents through the file, so diagnosis needs it to be read again.
        if (id == kReadOnceBox && isChecked(kReadOnceBox)) setChecked(kDiagnosisBox, false);
        if (isChecked(kDiagnosisBox)) setChecked(kReadOnceBox, false);
        enable({kDeadWorkstationLabel, kDeadWorkstationSpin, kDeadWorkstationUnit},
               isChecked(kDeadWorkstationBox));
        enable({kReservationLabel, kReservationSpin, kReservationUnit}, isChecked(kReservationBox));
        enable({kDiagnosisLabel, kDiagnosisSpin, kDiagnosisUnit}, isChecked(kDiagnosisBox));
    }

    void onClick(int id) override {
        if (id != kRefreshCacheButton) return;
        const std::string database = oemToAnsi(config_.databasePath);
        if (!allLicenses(LsmFiles(database))) return reportFailureOn(database, kCannotOpen);
        if (rebuildLicenseCache(database))
            MessageBox(handle(), "Cache has been refreshed.", kCaption, MB_ICONINFORMATION);
    }

    bool onApply() override {
        config_.rereadConfiguration = !isChecked(kReadOnceBox);
        if (!isChecked(kDiagnosisBox)) config_.suspensionMinute = kMeteringNotSuspended;
        return ConfigPage::onApply();
    }
};

class SummaryPage : public ConfigPage {
public:
    explicit SummaryPage(METER_CONFIG& config)
        : ConfigPage(kHelpSummaryPage, "Summary", kSummaryPage, config,
                     {{kCreateSummaryBox, &METER_CONFIG::createSummary}}) {}

private:
    void onInit() override {
        for (const std::string_view name : kIntervalNames) list(kFrequencyCombo).add(name);
        if (!list(kFrequencyCombo).select(config_.summaryFrequency)) list(kFrequencyCombo).select(0);
        ConfigPage::onInit();
    }

    void onChange(int) override {
        enable({kFrequencyCombo, kNextSummaryText}, isChecked(kCreateSummaryBox));
        const auto unit = static_cast<TimeUnit>(list(kFrequencyCombo).selection());
        const Timestamp next = TaUtil_DateTimeRound(TaUtil_DateTimeStepForward(Timestamp::now(), unit), unit);
        setText(kNextSummaryText, TaUtil_FormatDateTime(next));
    }

    bool onApply() override {
        config_.summaryFrequency = static_cast<std::uint16_t>(list(kFrequencyCombo).selection());
        return ConfigPage::onApply();
    }
};

class ConfigSheet : public PropertySheet {
public:
    ConfigSheet() : PropertySheet("Metering") {
        for (PropertyPage* const page :
             std::initializer_list<PropertyPage*>{&general_, &messages_, &advanced_, &summary_})
            add(*page);
    }

private:
    void onOk() override {
        // The cache, and what lies on pages that the user has not seen, may have changed in the meantime.
        settings_ = SettingsFile();
        const std::string previousDatabase = settings_.databasePath();
        if (!apply()) return;
        if (settings_.cache.size() == 0 || !equalIgnoringCase(settings_.databasePath(), previousDatabase))
            settings_.refillCache();
        if (!settings_.save()) return;
        LSCONFIGSET(&settings_.config);
        end(IDOK);
    }

    SettingsFile settings_;
    GeneralPage general_{settings_.config};
    MessagesPage messages_{settings_.config};
    AdvancedPage advanced_{settings_.config};
    SummaryPage summary_{settings_.config};
};

}  // namespace

void configureMetering(HWND owner) {
    ConfigSheet().run(owner);
}

}  // namespace tamrel::tmet
