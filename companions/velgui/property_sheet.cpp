/*
 * Holds several dialog pages in one window and shows one at a time behind tabs. Pages are added
 * before the sheet runs; onInit embeds them in the page area and enters the front one. A tab the
 * user picks goes from Qt's signal to turnTo, which asks the page in front whether it may be left
 * before another takes its place. OK goes through apply, which asks either the front page or each
 * page that has been in front, and a refusal keeps the sheet open. Pages belong to the caller and
 * must outlive the run.
 */
#include "velgui/property_sheet.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "window/qt_bridge.h"
#include "window/qt_drawing.h"

namespace tamrel {
namespace {

constexpr std::string_view kPageAreaClass = "Velgui:PageArea:7:WIN";

// Up to so many tabs widen the sheet; more are scrolled.
constexpr int kMostTabsInView = 8;

class PageTabs : public Control {
public:
    QWidget* createWidget(QWidget* parent, const WindowSpec&) override {
        tabs_ = new QTabWidget(parent);
        QObject::connect(tabs_, &QTabWidget::currentChanged, [this](int wanted) { userTurned(wanted); });
        return tabs_;
    }

    void add(HWND page, std::string_view tab, const DialogTemplate& layout) {
        QWidget* const widget = widgetOf(page);
        if (widget == nullptr) return;
        // Qt makes the first tab current as it is added and would signal that as if the user had
        // turned to it, while onInit is still embedding pages.
        const QSignalBlocker quiet(tabs_);
        const int index = tabs_->addTab(widget, toQIcon(layout.icon), toQString(tab));
        tabs_->setTabToolTip(index, toQString(layout.title));
        tabs_->setUsesScrollButtons(tabs_->count() > kMostTabsInView);
    }

    void show(int page) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(page);
    }

private:
    // Qt has turned the page already. It is turned back before anything is painted, so that a page that
    // objects is still in view while it says why.
    void userTurned(int wanted) {
        // The page area has to be a direct child of the sheet, whatever layout the sheet uses.
        auto* const sheet = Window::of<PropertySheet>(GetParent(handle()));
        if (sheet == nullptr) return;
        show(sheet->front());
        sheet->turnTo(wanted);
    }

    QTabWidget* tabs_ = nullptr;
};

DialogTemplate plainSheet(std::string title) {
    using namespace ui;
    return {std::move(title), Column{PageArea{}, Buttons{Ok{}, Cancel{}, Help{}}}};
}

}  // namespace

ui::PageArea::PageArea() : CustomElement(std::string(kPageAreaClass), kPageAreaId) {
    RegisterControlClass<PageTabs>(kPageAreaClass);
    node_.stretch = 1;
}

PropertyPage::PropertyPage(std::string tab, DialogTemplate layout)
    : Dialog(std::move(layout)), tab_(std::move(tab)) {}

PropertySheet::PropertySheet(std::string title, AppliesTo scope)
    : PropertySheet(plainSheet(std::move(title)), scope) {}

PropertySheet::PropertySheet(DialogTemplate layout, AppliesTo scope)
    : Dialog(std::move(layout)), scope_(scope) {}

void PropertySheet::add(PropertyPage& page) {
    page.sheet_ = this;
    pages_.push_back(&page);
}

void PropertySheet::onInit() {
    const HWND area = item(kPageAreaId);
    auto* const tabs = controlOf<PageTabs>(area);
    if (tabs == nullptr || pages_.empty()) return end(kFailed);
    for (PropertyPage* page : pages_) {
        // A page may have been visited in an earlier run, and apply would then ask it though the
        // user has not seen it this time.
        page->visited_ = false;
        if (page->embed(area) == 0) return end(kFailed);
        tabs->add(page->handle(), page->tab_, page->layout());
    }
    bringToFront(front_);
    reload();
}

PropertyPage* PropertySheet::frontPage() const {
    // A page has no window until onInit has embedded it; callers then act as if there were no
    // page.
    return pages_.empty() || pages_[front_]->handle() == 0 ? nullptr : pages_[front_];
}

void PropertySheet::bringToFront(int page) {
    front_ = page;
    pages_[page]->visited_ = true;
    if (auto* const tabs = controlOf<PageTabs>(item(kPageAreaId))) tabs->show(page);
}

bool PropertySheet::turnTo(int page) {
    if (page < 0 || page >= std::ssize(pages_)) return false;
    // Turning to the page in front neither asks it nor enters it again, so typed text stays.
    if (page == front_) return true;
    if (!mayLeave()) return false;
    bringToFront(page);
    reload();
    return true;
}

bool PropertySheet::mayLeave() {
    return frontPage() == nullptr || frontPage()->onLeave();
}

void PropertySheet::reload() {
    if (PropertyPage* const page = frontPage()) page->onEnter();
}

bool PropertySheet::apply() {
    if (scope_ == AppliesTo::kFrontPage) return frontPage() == nullptr || frontPage()->onApply();

    // Each page is in front while it is asked, so that its objection, and the focus that goes with it, lead
    // to something in view. It is not entered again, which would discard what the user typed.
    const int shown = front_;
    for (int page = 0; page < std::ssize(pages_); ++page) {
        if (!pages_[page]->visited_) continue;
        bringToFront(page);
        // Pages asked before this one have already stored their values; the one that refuses stays
        // in front.
        if (!pages_[page]->onApply()) return false;
    }
    // Matters when the sheet stays open after apply, as with an Apply button.
    if (!pages_.empty()) bringToFront(shown);
    return true;
}

void PropertySheet::notifyPages(UINT message, WPARAM wParam, LPARAM lParam) {
    for (const PropertyPage* page : pages_) SendMessage(page->handle(), message, wParam, lParam);
}

void PropertySheet::onOk() {
    if (apply()) end(IDOK);
}

void PropertySheet::onHelp() {
    if (PropertyPage* const page = frontPage()) page->onHelp();
}

int Gui_PropSheetRun(HWND owner, std::string title, const std::vector<PropertyPage*>& pages,
                     AppliesTo scope) {
    PropertySheet sheet(std::move(title), scope);
    for (PropertyPage* page : pages) sheet.add(*page);
    return sheet.run(owner);
}

}  // namespace tamrel
