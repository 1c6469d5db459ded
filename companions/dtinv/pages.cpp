// The pages of the detail dialog: a list, and the buttons of its category.

#include "listing.h"
#include "tautil/message.h"
#include "window/icon.h"

namespace tamrel::dtinv {
namespace {

using namespace ui;

// Indexed by Category, so the icons have to stand in the order of that enumeration, just as
// kCategoryNames does. The array's size is fixed: a category added without an icon here would
// still compile and get the zero value of Icon.
constexpr Icon kIcons[kCategoryCount] = {Icon::User,     Icon::Workstation, Icon::Inventory, Icon::Network,
                                         Icon::Settings, Icon::Application, Icon::Document,  Icon::Log};

// Gives what stands to the left of the Print button. A category that is not named here has no
// controls of its own, and its page shows just the list and Print.
std::vector<Node> controlsOf(Category category) {
    switch (category) {
    case kAdministrative: return {Button{kDetailNotes, "&Notes..."}};
    case kOperatingSystem: return {Button{kDetailSystemFiles, "&System Files..."}};
    case kSoftware:
        return {Button{kDetailApplications, "&Applications..."},
                CheckBox{kDetailMainOnly, "&Main applications only"}.checked(),
                Button{kDetailClear, "C&lear"}};
    case kTrackedFiles:
        return {Button{kDetailViewFile, "&View..."}, Button{kDetailSaveFile, "&Save As..."},
                Button{kDetailDeleteFile, "&Delete"}};
    case kChanges: return {Button{kDetailChangeLog, "Change &Log..."}};
    default: return {};
    }
}

// The listing is built from no data at all, just for its headers. It comes from the same functions
// that fill the list later, so the columns agree with the rows that arrive in onEnter.
DialogTemplate layoutOf(Category category) {
    const Listing empty = category == kTrackedFiles ? listTrackedFiles({}) : listFields({}, category);
    std::vector<Node> controls = controlsOf(category);
    // The stretch takes up the free width, which keeps Print at the far end of the row whatever
    // the category put before it.
    controls.insert(controls.end(), {Stretch{}, Button{kDetailPrint, "&Print..."}});
    return {kCategoryNames[category],
            Column{ListBox{kDetailList}.columns(empty.headers).lines(18), Row{std::move(controls)}},
            kIcons[category]};
}

// Keeps references to the workstation and the services, not copies, so both must outlive the page.
// What it shows is built anew from them each time onEnter runs.
class DetailPage : public PropertyPage {
public:
    DetailPage(Category category, const ItemList& workstation, const DetailServices& services)
        : PropertyPage(kCategoryNames[category], layoutOf(category)),
          workstation_(workstation),
          services_(services),
          category_(category) {}

    Category category() const { return category_; }

    void onEnter() override {
        listFields(workstation_, category_).fill(list(kDetailList));
        // Notes can be edited only where the workstation has an administrative item to hold them.
        enable(kDetailNotes, workstation_.count(invdb::AdministrativeItem::kTag) > 0);
    }

protected:
    void onClick(int id) override {
        switch (id) {
        case kDetailPrint: services_.print(handle()); break;
        // The list is filled again afterwards, since the notes may have changed. The call is
        // virtual, as are the others to onEnter here.
        case kDetailNotes: services_.editNotes(handle()); return onEnter();
        case kDetailChangeLog: return services_.showChangeLog(handle());
        case kDetailClear: return clearSoftware();
        case kDetailApplications:
            return services_.showSoftware(handle(),
                                          isChecked(kDetailMainOnly) ? kMainApplications : kAllApplications);
        case kDetailSystemFiles:
            return showListing(handle(), "System Files",
                               listSystemFiles(loadSystemFiles(services_, handle(), workstation_)));
        }
    }

    const ItemList& workstation_;
    const DetailServices& services_;

private:
    void clearSoftware() {
        if (!TaUtil_AskYesNo("LAN Inventory",
                             "Do you really wish to clear this workstation's software inventory?"))
            return;
        services_.clearSoftware(handle());
        onEnter();
    }

    Category category_;
};

// The rows of the list stand in the order of files_, so a row's number is also the place of its
// file. Whatever changes one has to change the other.
class TrackedFilesPage final : public DetailPage {
public:
    using DetailPage::DetailPage;

private:
    void onEnter() override {
        // The files are stored before the list is filled, because selected() looks up its answer
        // in files_. The closing onChange sets the buttons even when no file came and there is
        // nothing to select.
        files_ = loadTrackedFiles(services_, handle(), workstation_);
        listTrackedFiles(files_).fill(list(kDetailList));
        list(kDetailList).select(0);
        onChange(kDetailList);
    }

    void onChange(int) override {
        enable({kDetailViewFile, kDetailSaveFile, kDetailDeleteFile}, selected().has_value());
    }

    void onDoubleClick(int) override { onClick(kDetailViewFile); }

    void onClick(int id) override {
        // A copy, which the services are given a pointer to. Deleting a file leads to onEnter,
        // which replaces files_, and a pointer into that vector would then dangle.
        const std::optional<invdb::TrackedFile> file = selected();
        if (file && id == kDetailViewFile) services_.viewTrackedFile(handle(), &*file);
        if (file && id == kDetailSaveFile) services_.saveTrackedFile(handle(), &*file);
        if (file && id == kDetailDeleteFile && services_.deleteTrackedFile(handle(), &*file)) onEnter();
        // Print is handled by the base class, which has no case for the three ids above, so
        // nothing is done twice.
        DetailPage::onClick(id);
    }

    std::optional<invdb::TrackedFile> selected() const {
        // Without a selection the number is negative, and the cast turns -1 into the largest
        // size_t, so the one comparison covers both that and an empty list.
        const auto index = static_cast<std::size_t>(list(kDetailList).selection());
        return index < files_.size() ? std::optional(files_[index]) : std::nullopt;
    }

    std::vector<invdb::TrackedFile> files_;
};

}  // namespace
}  // namespace tamrel::dtinv

namespace tamrel {

using namespace dtinv;

std::vector<std::unique_ptr<PropertyPage>> DtInv_EnumPages(const ItemList& workstation,
                                                           const DetailServices& services) {
    std::vector<std::unique_ptr<PropertyPage>> pages;
    // Pages are made in the order of the category numbers, so a page's place in the result equals
    // its category.
    for (int number = 0; number < kCategoryCount; ++number) {
        const auto category = static_cast<Category>(number);
        pages.push_back(category == kTrackedFiles
                            ? std::make_unique<TrackedFilesPage>(category, workstation, services)
                            : std::make_unique<DetailPage>(category, workstation, services));
    }
    return pages;
}

int DtInv_CurrentPage(HWND page) {
    // A window that is not a detail page counts as all categories.
    const auto* const object = Window::of<DetailPage>(page);
    return object ? object->category() : kAllCategories;
}

void DtInv_ReloadPage(HWND page) {
    // Called through the base class, where onEnter is public; the tracked files page overrides it
    // privately and still reloads its files this way.
    if (auto* const object = Window::of<DetailPage>(page)) object->onEnter();
}

}  // namespace tamrel
