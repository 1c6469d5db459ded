// The dialog "Applications", for keeping the list and for choosing from it.

#include "base/format.h"
#include "base/text.h"
#include "list_dialog.h"
#include "printing.h"
#include "swinv/swinv.h"
#include "tautil/message.h"
#include "texts.h"

namespace tamrel {
namespace swinv {
namespace {

DialogTemplate applicationListLayout(bool forChoosing) {
    using namespace ui;
    // clang-format off
    return {"Applications", Column{
        Row{VirtualList{kApplicationList, {"Application", "Publisher"}}, recordButtons(!forChoosing)},
        CheckBox{kMainOnlyCheck, "&Show Main Application Files Only"},
        forChoosing ? Buttons{Ok{}, Cancel{}, Help{kHelpButton}} : Buttons{Ok{}, Help{kHelpButton}}}};
    // clang-format on
}

class ApplicationList : public ListDialog {
public:
    /// `mainOnly` follows the check box. With `chosen`, OK copies the selected record there.
    ApplicationList(Store store, bool& mainOnly, SWINV_APPREC* chosen)
        : ListDialog(applicationListLayout(chosen != nullptr), kApplicationListHelp, kApplicationList),
          store_(store),
          source_(store),
          mainOnly_(mainOnly),
          chosen_(chosen) {}

private:
    SearchableSource& source() override { return source_; }

    void onInit() override {
        setChecked(kMainOnlyCheck, mainOnly_);
        source_.showMainOnly(mainOnly_);
        ListDialog::onInit();
    }

    void onChange(int id) override {
        if (id != kMainOnlyCheck) return;
        mainOnly_ = isChecked(kMainOnlyCheck);
        source_.showMainOnly(mainOnly_);
        showItem(std::nullopt);
    }

    void onOk() override {
        if (chosen_ == nullptr) return end(IDOK);
        const std::optional<std::uint32_t> id = selectedId();
        const std::optional<SWINV_APPREC> application = id ? store_.byId<SWINV_APPREC>(*id) : std::nullopt;
        if (application) *chosen_ = *application;
        end(application ? IDOK : IDCANCEL);
    }

    void addRecord() override {
        SWINV_APPREC application;
        if (mainOnly_) application.flags = SWINV_APPREC::kMainFile;
        if (edit(application) && store_.add(application)) showItem(source_.itemOf(application));
    }

    bool modifyRecord(std::uint32_t id) override {
        std::optional<SWINV_APPREC> application = store_.byId<SWINV_APPREC>(id);
        return application && edit(*application) && store_.replace(id, *application);
    }

    bool deleteRecord(std::uint32_t id) override {
        const std::optional<SWINV_APPREC> application = store_.byId<SWINV_APPREC>(id);
        const std::string title = application ? oemToAnsi(application->title.str()) : std::string();
        return TaUtil_AskYesNo(kCaption,
                               formatText("Delete this Application, \"%s\", from the database?", title)) &&
               store_.remove<SWINV_APPREC>(id);
    }

    void printRecords() override { printApplications(handle(), store_, selectedId()); }

    bool edit(SWINV_APPREC& application) {
        // Another workstation may have added the application's publisher meanwhile.
        SWINVLOADPUBLISHERS(true);
        return SWINVEDITAPPLICATIONREC(handle(), &application);
    }

    Store store_;
    ApplicationSource source_;
    bool& mainOnly_;
    SWINV_APPREC* chosen_;
};

int runApplicationList(HWND owner, bool& mainOnly, SWINV_APPREC* chosen) {
    SwinvOpen database;
    if (!database || !SWINVLOADPUBLISHERS(true)) return Dialog::kFailed;
    return ApplicationList(Store(database.psp()), mainOnly, chosen).run(owner);
}

}  // namespace
}  // namespace swinv

bool SWINVAPPLICATIONSEDIT(HWND owner) {
    static bool mainOnly = false;  // as the user last left it
    return swinv::runApplicationList(owner, mainOnly, nullptr) != Dialog::kFailed;
}

bool SWINVSELECTAPPLICATION(HWND owner, SWINV_APPREC* chosen, bool mainOnly) {
    return chosen != nullptr && swinv::runApplicationList(owner, mainOnly, chosen) == IDOK;
}

}  // namespace tamrel
