#include "velnet/select_objects.h"

#include "base/file.h"
#include "base/site.h"
#include "testing/test.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using Texts = std::vector<std::string>;

class SelectObjectsTest : public SiteTest {
protected:
    SelectObjectsTest() {
        must(writeFile(Site::networkFilePath(),
                       "[Network]\nServer=HQ\nPrimaryServer=HQ\n[Server HQ]\nUsers=ALICE, BOB, CAROL\n"
                       "[Groups HQ]\nSALES=ALICE\n[Server LAB]\nUsers=BOB\n"));
    }

    // The selection as "TYPE NAME SERVER" texts.
    std::optional<Texts> run(UiDriver::Script script) {
        ui.expectDialog(request.title, std::move(script));
        const std::optional<std::vector<TSO_OBJECT>> objects = Net_SelectObjects(request);
        if (!objects) return {};
        Texts texts;
        for (const TSO_OBJECT& object : *objects)
            texts.push_back(std::to_string(object.type) + ' ' + Net_ObjectToText(object) + ' ' +
                            object.server.str());
        return texts;
    }

    UiDriver ui;
    NETSELECTOBJECTS request{.title = "Authorized Users"};
};

TEST_F(SelectObjectsTest, AddsEachObjectOnceAndRemoves) {
    request.selection = {*Net_MakeObject(kNetObjectUser, "GONE", "OLD"),
                         *Net_MakeObject(kNetObjectUser, "bob", "hq")};
    const auto chosen = run([&](WindowDriver dialog) {
        EXPECT_EQ(dialog.items(kNetAvailableList), (Texts{"ALICE", "BOB", "CAROL"}));
        dialog.select(kNetAvailableList, 0);
        dialog.select(kNetAvailableList, 1, MK_CONTROL);
        dialog.click(kNetAddButton);
        dialog.select(kNetKindCombo, "Groups");
        dialog.doubleClick(kNetAvailableList, 1);
        dialog.select(kNetKindCombo, "Users");
        dialog.select(kNetServerCombo, "LAB");
        dialog.doubleClick(kNetAvailableList, 0);
        dialog.select(kNetSelectedList, 0);
        look(dialog, "select-objects");
        dialog.click(kNetRemoveButton);
        dialog.click(IDOK);
    });
    EXPECT_EQ(chosen, (Texts{"1 bob hq", "1 ALICE HQ", "2 SALES HQ", "1 BOB LAB"}));
}

TEST_F(SelectObjectsTest, TypedAddressesAreCheckedAndTheCallerLimitsTheirNumber) {
    request.kinds = kSelectWorkstations;
    request.mayHold = [](HWND, std::size_t count) { return count <= 1; };
    const auto chosen = run([&](WindowDriver dialog) {
        dialog.type(kNetNameEdit, "PC7");
        dialog.click(IDOK);
        EXPECT_TRUE(contains(ui.takeMessage().text, "network and node"));
        dialog.type(kNetNameEdit, "0000002A:0080C7123456");
        dialog.press(VK_RETURN);
        dialog.doubleClick(kNetAvailableList, 0);
        dialog.press(VK_RETURN);
    });
    EXPECT_EQ(chosen, Texts{"4 0000002A:0080C7123456 "});
}

TEST_F(SelectObjectsTest, ASingleObjectIsChosenOrNothing) {
    request.single = true;
    request.kinds = kSelectServers;
    const auto chosen = run([](WindowDriver dialog) {
        EXPECT_FALSE(dialog.isEnabled(IDOK));
        dialog.screenshot("select-object");
        dialog.doubleClick(kNetAvailableList, dialog.list(kNetAvailableList).find("LAB"));
    });
    EXPECT_EQ(chosen, Texts{"5 LAB LAB"});
    EXPECT_EQ(run([](WindowDriver dialog) { dialog.press(VK_ESCAPE); }), std::nullopt);
}

}  // namespace
}  // namespace tamrel
