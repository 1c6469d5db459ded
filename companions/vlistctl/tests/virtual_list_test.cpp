#include "vlistctl/virtual_list.h"

#include <random>

#include "base/format.h"
#include "testing/test.h"
#include "viewport.h"
#include "window/dialog.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

// The items 0 to size - 1.
class Numbers : public VListSource {
public:
    explicit Numbers(int items) : size(items), claimed(items) {}

    std::optional<VListItem> at(int index) {
        ++reads;
        if (index < 0 || index >= size) return {};
        const std::string title = formatText("Application %06d", index);
        return VListItem{static_cast<std::uint32_t>(index), title, {title, "Publisher"}};
    }

    std::optional<VListItem> first() override { return at(0); }
    std::optional<VListItem> last() override { return at(size - 1); }
    std::optional<VListItem> before(const VListItem& item) override {
        return at(static_cast<int>(item.id) - 1);
    }
    std::optional<VListItem> after(const VListItem& item) override {
        return at(static_cast<int>(item.id) + 1);
    }
    std::optional<VListItem> atPercent(int percent) override { return at(size * percent / 100); }
    int count() override { return claimed; }

    int size;
    int claimed;
    int reads = 0;
};

void actAtRandom(vlistctl::Viewport& view, Numbers& source, std::mt19937& random) {
    const auto upTo = [&](int limit) { return static_cast<int>(random() % (limit + 1)); };
    switch (upTo(5)) {
    case 0: return view.scrollBy(upTo(40) - 20);
    case 1: return view.scrollTo(upTo(view.lastPosition()));
    case 2: return view.setHeight(1 + upTo(14));
    case 3: return view.selectLine(upTo(14));
    case 4: return view.show(source.at(upTo(std::max(source.size - 1, 0))));
    default:
        const int lines = upTo(24) - 12;
        const int before = view.selection() ? static_cast<int>(view.selection()->id) : 0;
        view.moveSelection(lines);
        if (source.size == 0) return;
        EXPECT_TRUE(view.selectedLine());
        EXPECT_EQ(static_cast<int>(view.selection()->id), std::clamp(before + lines, 0, source.size - 1));
    }
}

TEST(Viewport, AlwaysShowsAFullRunOfItemsEvenWhenTheCountIsWrong) {
    const std::pair<int, int> kSizesAndCounts[] = {{0, 0},  {1, 1},   {12, 12},    {200, 200},
                                                   {40, 0}, {3, 900}, {5000, 5000}};
    std::mt19937 random(1);
    for (const auto& [size, claimed] : kSizesAndCounts) {
        SCOPED_TRACE(size);
        Numbers source(size);
        source.claimed = claimed;
        vlistctl::Viewport view(source);
        view.showFirst();
        for (int step = 0; step < 300; ++step) {
            actAtRandom(view, source, random);
            ASSERT_EQ(std::ssize(view.lines()), std::min(size, view.height()));
            if (size == 0) continue;
            const int top = static_cast<int>(view.lines().front().id);
            const int bottom = static_cast<int>(view.lines().back().id);
            ASSERT_EQ(bottom - top + 1, std::ssize(view.lines()));
            ASSERT_EQ(view.position() == 0, top == 0);
            ASSERT_EQ(view.position() == view.lastPosition(), bottom == size - 1);
            if (size == claimed) {
                ASSERT_NEAR(view.position(), top, size > 200 ? size / 50 : 0);
            }
        }
    }
}

constexpr int kList = 111;

class ListDialog : public Dialog {
public:
    ListDialog() : Dialog({"Applications", ui::VirtualList{kList, {"Application", "Publisher"}}}) { open(0); }

    int changes = 0;
    int opened = 0;

private:
    void onChange(int) override { ++changes; }
    void onDoubleClick(int) override { ++opened; }
};

class VirtualListTest : public SiteTest {
protected:
    VirtualListTest() {
        list.setSource(source);
        ui.settle();
    }

    Numbers source{100000};
    UiDriver ui;
    ListDialog dialog;
    VirtualListControl list{dialog.item(kList)};
    WindowDriver user{list.handle()};
};

TEST_F(VirtualListTest, KeysAndMouseReachAnyItemWithoutReadingThemAll) {
    user.press(VK_END);
    user.press(VK_UP);
    EXPECT_EQ(list.selection()->id, 99998U);
    list.show(*source.at(50000));
    user.wheel(1);
    const std::vector<VListItem> lines = list.linesInView();
    EXPECT_GT(lines.front().id, 50000U);
    EXPECT_EQ(list.selection()->id, 50000U);
    EXPECT_EQ(dialog.changes, 2);

    user.doubleClickAt({40, GetClientRect(list.handle()).height() / 2});
    EXPECT_GT(list.selection()->id, lines.front().id);
    EXPECT_EQ(dialog.opened, 1);
    EXPECT_LT(source.reads, 2000);

    const WindowDriver window(dialog.handle());
    window.screenshot("virtual-list");
    window.resize({600, 600});
    EXPECT_GT(list.linesInView().size(), lines.size());
}

TEST_F(VirtualListTest, TypingGoesToASubclassAndAnEmptiedSourceLeavesNoSelection) {
    std::string typed;
    SubclassWindow(list.handle(), [&](const MSG& message) -> std::optional<LRESULT> {
        if (message.message != WM_CHARTOITEM) return {};
        typed += static_cast<char>(message.wParam);
        return kCharHandled;
    });
    user.typeText("m");
    EXPECT_EQ(typed, "m");

    source.size = source.claimed = 0;
    list.showFirst();
    user.press(VK_DOWN);
    EXPECT_FALSE(list.selection());
    EXPECT_TRUE(list.linesInView().empty());
}

}  // namespace
}  // namespace tamrel
