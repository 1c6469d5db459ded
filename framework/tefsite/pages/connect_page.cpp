#include "defaults.h"
#include "dialogs/timing_form.h"
#include "editing/connection.h"
#include "pages/pages.h"
#include "pages/site_page.h"

namespace tamrel::tefsite {
namespace {

DialogTemplate connectLayout() {
    using namespace ui;
    // clang-format off
    return {"Connect Configuration", Column{
        Row{Label{"Co&nnection Method:"}, ComboBox{kMethodCombo}.sorted().stretch(),
            Button{kEditMethodButton, "&Edit..."}},
        Group{kTransferGroup, "File Transfer Scheduling", TimingForm::layout()},
        Stretch{}},
        Icon::Connect};
    // clang-format on
}

Timing timingOf(const SITE_STRUCT& site) {
    return {site.Site_Frequencey, site.Site_Duration, site.Site_StartDate, site.Site_StartTime};
}

class ConnectPage : public SitePage {
public:
    ConnectPage() : SitePage(kConnectPage, "Connect", connectLayout()) {}

private:
    void onInit() override {
        methods_ = Ftl_EnumMethods();
        for (LPARAM place = 0; place < std::ssize(methods_); ++place)
            list(kMethodCombo).add(methods_[place].description, place);
    }

    void fill() override {
        SITE_STRUCT shown = site();
        const ListControl methods = list(kMethodCombo);
        methods.selectData(std::ranges::find(methods_, shown.Site_LibraryTag, &FTL_REC::name) -
                           methods_.begin());
        if (shown.Site_LibraryTag.empty()) {
            setDefaultTransfer(shown);
            methods.select(0);
            if (mayModify()) methods.dropDown();
        }
        form_.show(timingOf(shown));
        enable({kMethodCombo, kEditMethodButton, kTransferGroup}, mayModify());
        show({kEditMethodButton, kTransferGroup}, !shown.isCentral());
        onChange(kFrequencyCombo);
    }

    void onChange(int id) override {
        if (id == kIntervalEdit) form_.keepIntervalInShape();
        show({kIntervalLabel, kIntervalEdit, kIntervalHint}, mayModify() && form_.frequency() == kSiteCustom);
    }

    void onClick(int id) override {
        if (id == kEditMethodButton && mayModify()) connection().configure();
    }

    /// A method that is not installed stays the site's until the user chooses another.
    FTL_REC method() const {
        const std::optional<LPARAM> place = list(kMethodCombo).selectedData();
        return place ? methods_[*place] : FTL_REC{site().Site_LibraryTag, site().Site_LibraryDesc};
    }

    Connection connection() const { return {frame().handle(), sites(), site(), method()}; }

    bool hasChanges() const override {
        return method().name != site().Site_LibraryTag || form_.read() != timingOf(site());
    }

    bool checkConnection() {
        if (site().isCentral() || !list(kMethodCombo).selectedData() || connection().run(kFtlCheck))
            return true;
        reportError(handle(), kInvalidConnection, "Invalid Configuration for Connection.");
        connection().configure();
        return false;
    }

    bool save() override {
        const std::optional<Timing> timing = form_.take();
        if (!timing || !checkConnection()) return false;
        if (!hasChanges()) return true;
        SITE_STRUCT changed = site();
        changed.Site_Frequencey = timing->frequency;
        changed.Site_Duration = timing->interval;
        changed.Site_StartDate = timing->startDate;
        changed.Site_StartTime = timing->startTime;
        changed.Site_LibraryTag = method().name;
        changed.Site_LibraryDesc = method().description;
        return store(changed);
    }

    std::vector<FTL_REC> methods_;
    TimingForm form_{*this};
};

}  // namespace

std::unique_ptr<PropertyPage> makeConnectPage() {
    return std::make_unique<ConnectPage>();
}

}  // namespace tamrel::tefsite
