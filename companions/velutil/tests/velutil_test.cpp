#include "base/file_system.h"
#include "testing/test.h"
#include "velutil/browse.h"
#include "velutil/help.h"
#include "velutil/message.h"
#include "velutil/report.h"
#include "velutil/version.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

class VelutilTest : public SiteTest {
protected:
    UiDriver ui;
};

TEST(ReportText, FillsPlaceholdersOnce) {
    EXPECT_EQ(Util_ExpandReport("The [%0] section of %1, %0.", {"A", "B"}), "The [A] section of B, A.");
    EXPECT_EQ(Util_ExpandReport("%0 and %1", {"%1", "%s"}), "%1 and %s");
    EXPECT_EQ(Util_ExpandReport("<%2> %3 100%", {"A"}), "<> %3 100%");
}

TEST_F(VelutilTest, ReportsErrorsAndWarningsButNotInternalCodes) {
    static constexpr StringEntry kEntries[] = {{522, "Unable to open the file %0."}};
    constexpr StringTable kTexts{kEntries};

    EXPECT_EQ(Util_ReportError(0, 0xC20A, kTexts, {"A.DOC"}), 0xC20A);
    const ShownMessage error = ui.takeMessage();
    EXPECT_EQ(error.text, "Unable to open the file A.DOC.");
    EXPECT_EQ(error.style & MB_ICONMASK, MB_ICONSTOP);

    Util_ReportError(0, 0x420D, kTexts);
    const ShownMessage warning = ui.takeMessage();
    EXPECT_TRUE(contains(warning.text, "420D"));
    EXPECT_EQ(warning.style & MB_ICONMASK, MB_ICONEXCLAMATION);

    EXPECT_EQ(Util_ReportError(0, 0x020A, kTexts), 0x020A);
    EXPECT_TRUE(ui.takeMessages().empty());
}

TEST_F(VelutilTest, FormattedBoxGivesTheAnswer) {
    ui.answer(IDNO);
    EXPECT_EQ(Util_MsgBoxFormat(0, "%s (%d)", "Sites", MB_YESNO, "100%d", 107), IDNO);
    EXPECT_EQ(ui.takeMessage().text, "100%d (107)");
}

TEST_F(VelutilTest, BrowsingRefusesAPathTooLongForItsField) {
    ASSERT_OK(createDirectories("C:\\DATA\\VERYLONG"));
    ui.chooseFile("C:\\DATA\\VERYLONG");
    ui.chooseFile("C:\\DATA");
    EXPECT_EQ(Util_BrowsePath(0, "Site Data Path", {}, 10), "C:\\DATA");
    EXPECT_TRUE(contains(ui.takeMessage().text, "at most 10 characters"));

    ui.cancelChooser();
    EXPECT_FALSE(Util_BrowsePath(0, "Site Data Path"));
}

TEST(UtilVersion, ObjectsOnlyToANewerCaller) {
    const VersionMismatchProc giveBuild = [](const VERREC*, const VERREC* own) -> int { return own->build; };
    EXPECT_EQ(Util_CheckVersion(suiteVersion("CALLER"), giveBuild), 0);
    EXPECT_EQ(Util_CheckVersion({"CALLER", 7, 2, 0, 1}, giveBuild), 93);
}

}  // namespace
}  // namespace tamrel
