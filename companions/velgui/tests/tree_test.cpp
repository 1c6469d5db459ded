/*
 * Checks the tree control in an open dialog: items known by key, refused selections and drags. The
 * fixture puts NY and LA under HQ and BK under NY, then selects HQ before a test sets its
 * handlers. The tests compare what the handlers and the dialog were told with what the tree then
 * holds.
 */
#include "velgui/tree.h"

#include "recording_dialog.h"
#include "testing/test.h"

namespace tamrel {
namespace {

using Keys = std::vector<std::string>;

constexpr int kTree = 125;

class TreeTest : public SiteTest {
protected:
    TreeTest() {
        fill();
        tree.select("HQ");
        ui.settle();
    }

    void fill() const {
        // A handler calls this while the tree is full, and keys that are still taken would be
        // refused.
        tree.clear();
        tree.add({}, "HQ", "(HQ) - Head Office", Icon::CentralSite);
        tree.add("HQ", "NY", "(NY) - New York", Icon::Site);
        tree.add("HQ", "LA", "(LA) - Los Angeles", Icon::Site);
        // Added last, yet it comes before LA in keys(), which lists a branch before the next
        // sibling.
        tree.add("NY", "BK", "(BK) - Brooklyn", Icon::Site);
    }

    Point middleOf(std::string_view key) const {
        // The rectangle is in the tree's client area, and the driver works on the tree's own
        // window.
        const Rect rect = tree.itemRect(key);
        return {rect.left + 30, rect.top + rect.height() / 2};
    }

    UiDriver ui;
    RecordingDialog dialog{ui::Tree{kTree}};
    TreeControl tree{dialog.item(kTree)};
    WindowDriver user{tree.handle()};
};

TEST_F(TreeTest, ItemsAreKnownByTheirKeys) {
    EXPECT_FALSE(tree.add("LA", "NY", "taken"));
    // There is no XX, so ZZ becomes a top item.
    EXPECT_TRUE(tree.add("XX", "ZZ", "orphan"));
    EXPECT_EQ(tree.keys(), (Keys{"HQ", "NY", "BK", "LA", "ZZ"}));
    EXPECT_EQ(tree.parent("ZZ"), "");
    tree.setText("ZZ", "M\xFCnchen");
    EXPECT_EQ(tree.text("ZZ"), "M\xFCnchen");

    tree.remove("ZZ");
    EXPECT_EQ(tree.selection(), "HQ");
    tree.select("BK");
    // BK goes with its branch, and the selection with BK.
    tree.remove("NY");
    ui.settle();
    EXPECT_FALSE(tree.contains("BK"));
    EXPECT_EQ(tree.selection(), std::nullopt);
    EXPECT_TRUE(dialog.changes.empty());
}

TEST_F(TreeTest, ASelectionCanBeRefusedAndItsHandlerMayRefillTheTree) {
    bool allowed = false;
    Keys selected;
    tree.setHandlers({.mayChange = [&] { return allowed; },
                      .selected =
                          [&](const std::string& key) {
                              selected.push_back(key);
                              // Clearing loses the selection, so the handler sets it again; being
                              // the program's doing, that is not reported a second time.
                              fill();
                              tree.select(key);
                          }});
    user.clickAt(middleOf("LA"));
    user.press(VK_DOWN);
    EXPECT_EQ(tree.selection(), "HQ");

    allowed = true;
    user.clickAt(middleOf("LA"));
    // Up from LA leads to BK, since the branch of NY is open.
    user.press(VK_UP);
    EXPECT_EQ(selected, (Keys{"LA", "BK"}));
    EXPECT_EQ(dialog.changes.size(), 2U);
}

TEST_F(TreeTest, DraggingMovesABranchButNeverIntoItself) {
    Keys drops;
    tree.setHandlers({.dropped = [&](const std::string& key, const std::string& newParent) {
        drops.push_back(key + ">" + newParent);
        return key != "LA";
    }});
    // Neither drop reaches the handler: BK is in NY's own branch, and HQ is its parent already.
    for (const char* target : {"BK", "HQ"}) user.drag(middleOf("NY"), middleOf(target));
    // This one is recorded, but the handler returns false for LA, so nothing moves.
    user.drag(middleOf("LA"), middleOf("BK"));
    EXPECT_EQ(tree.keys(), (Keys{"HQ", "NY", "BK", "LA"}));

    user.mouseDown(middleOf("NY"));
    user.mouseMove(middleOf("LA"));
    dialog.driver().screenshot("tree-drag");
    user.mouseUp(middleOf("LA"));
    EXPECT_EQ(drops, (Keys{"LA>BK", "NY>LA"}));
    EXPECT_EQ(tree.keys(), (Keys{"HQ", "LA", "NY", "BK"}));
    EXPECT_EQ(tree.selection(), "NY");
    EXPECT_FALSE(tree.itemRect("BK").empty());
}

}  // namespace
}  // namespace tamrel
