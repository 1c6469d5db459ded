#include <algorithm>
#include <set>

#include "database/tables.h"
#include "dialogs/schedule_dialog.h"
#include "editing/scheduling.h"
#include "pages/pages.h"
#include "pages/site_page.h"
#include "tconapi/console.h"
#include "tefsite/tefsite.h"
#include "tnl/replication.h"

namespace tamrel::tefsite {
namespace {

DialogTemplate dataLayout() {
    using namespace ui;
    // clang-format off
    return {"Data Configuration", Column{
        Label{"&Data:"},
        Row{ListBox{kTableList}.stretch(), Buttons{Button{kCustomButton, "C&ustom..."}}}.stretch(),
        Group{"Description", Text{kTableDescription}.lines(3)}},
        Icon::Database};
    // clang-format on
}

/// A schedule, with what its module says of its table.
struct ScheduledTable {
    explicit ScheduledTable(const SiteSchedule& stored) : schedule(stored) {
        TCON_REPTABLE table;
        TCon_SendModuleCommand(TCon_FindModule(stored.SiteSch_TNL_ID), TNL_CMD_GETREPTABLEINFO,
                               stored.SiteSch_Table_ID, toParam(&table));
        name = (table.displayName.empty() ? table.tableName : table.displayName).str();
        description = oemToAnsi(table.description);
        canSendAll = !(table.flags & TCON_REPTABLE::kNoFullSend);
    }

    SiteSchedule schedule;
    std::string name;  ///< Empty when the module does not answer.
    std::string description;
    bool canSendAll = false;
    bool isChanged = false;
};

class DataPage : public SitePage {
public:
    DataPage() : SitePage(kDataPage, "Data", dataLayout()) {}

private:
    void fill() override {
        readSchedules();
        const ListControl names = list(kTableList);
        names.clear();
        for (LPARAM place = 0; place < std::ssize(tables_); ++place) {
            const std::string& name = tables_[place].name;
            if (!name.empty() &&
                std::ranges::find(tables_, name, &ScheduledTable::name) == tables_.begin() + place)
                names.add(name, place, Icon::Table);
        }
        names.select(0);
        enable(kTableList, mayModify());
        onChange(kTableList);
    }

    void readSchedules() {
        std::vector<SiteSchedule> schedules;
        std::set<ModuleTable> seen;
        SiteSchedule schedule;
        for (bool found = sites().FINDFIRSTSITESCH(site().Site_ID, &schedule); found;
             found = sites().FINDNEXTSITESCH(site().Site_ID, &schedule))
            if (seen.insert({schedule.SiteSch_TNL_ID, schedule.SiteSch_Table_ID}).second)
                schedules.push_back(schedule);
        tables_ = std::vector<ScheduledTable>(schedules.begin(), schedules.end());
    }

    const ScheduledTable* selected() const {
        const std::optional<LPARAM> place = list(kTableList).selectedData();
        return place ? &tables_[*place] : nullptr;
    }

    void onChange(int) override {
        const bool isDescribed = selected() && !selected()->description.empty();
        setText(kTableDescription, isDescribed ? selected()->description : "No description is available.");
        enable(kCustomButton, mayModify() && selected());
    }

    void onClick(int id) override {
        if (id == kCustomButton) customize();
    }

    void onDoubleClick(int) override { customize(); }

    void customize() {
        const ScheduledTable* const current = selected();
        if (!current || !mayModify()) return;
        ScheduleDialog dialog(current->schedule, current->canSendAll);
        const int result = dialog.run(frame().handle());
        setHelpContext(kDataPage);
        for (ScheduledTable& table : tables_)
            if (result == kApplyAllButton || (result == IDOK && table.name == current->name))
                table.isChanged |= dialog.applyTo(table.schedule);
    }

    bool hasChanges() const override { return std::ranges::any_of(tables_, &ScheduledTable::isChanged); }

    SiteStatus writeChanges() {
        for (const ScheduledTable& table : tables_) {
            if (!table.isChanged) continue;
            TAMREL_TRY_CODE(sites().FINDSITESCHRECORD(table.schedule.SiteSch_Key));
            TAMREL_TRY_CODE(sites().UPDATESITESCHRECORD(&table.schedule));
        }
        return kSiteOk;
    }

    bool save() override {
        if (!hasChanges()) return true;
        if (!succeeded(handle(), sites().underLock([this] { return writeChanges(); }))) return false;
        for (ScheduledTable& table : tables_) table.isChanged = false;
        return true;
    }

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != kNewSiteMessage) return SitePage::onMessage(message, wParam, lParam);
        const SITE_STRUCT& added = *fromParam<const SITE_STRUCT>(lParam);
        return succeeded(frame().handle(), sites().addSchedules(added.Site_ID, replicatedTables()));
    }

    void onDestroy() override { TASITE_EDITADVANCEDDONE(); }

    std::vector<ScheduledTable> tables_;
};

}  // namespace

std::unique_ptr<PropertyPage> makeDataPage() {
    return std::make_unique<DataPage>();
}

}  // namespace tamrel::tefsite
