#include <cstdlib>

#include "base/file.h"
#include "base/ini_file.h"
#include "base/site.h"
#include "tautil/agent_settings.h"
#include "tautil/drives.h"
#include "tautil/text.h"
#include "testing/test.h"

namespace tamrel {
namespace {

using EnvironmentTest = SiteTest;
using Lines = std::vector<std::string>;

TEST_F(EnvironmentTest, ExpandsOnlyVariablesThatHaveAValue) {
    setenv("APP", "C:\\%APP%", 1);
    setenv("BLANK", "", 1);
    setenv("PATH", "/usr/bin::/opt", 1);
    const std::pair<const char*, const char*> cases[] = {{"%app%\\A", "C:\\%APP%\\A"},
                                                         {"%UNSET%\\*.*", "%UNSET%\\*.*"},
                                                         {"%BLANK%\\*.*", "%BLANK%\\*.*"},
                                                         {"%UNSET%APP%", "%UNSET%APP%"},
                                                         {"100%% %", "100% %"},
                                                         {"5% of %APP%", "5% of C:\\%APP%"},
                                                         {"%PATH%", "Z:\\usr\\bin;Z:\\opt"}};
    for (const auto& [text, expanded] : cases) EXPECT_EQ(TaUtil_ExpandEnvVars(text), expanded);
}

TEST_F(EnvironmentTest, ReadsTheAgentsSettings) {
    const std::string agents = Site::agentsDirectory();
    EXPECT_EQ(TaUtil_GetSiteID(agents), "ABC");
    EXPECT_EQ(TaUtil_LocateDataDir(agents), Site::dataDirectory());
    EXPECT_TRUE(TaUtil_CheckUpgrade(agents));
    EXPECT_EQ(TaUtil_LocateDataDir("C:\\"), std::nullopt);

    must(writeFile(Site::agentSettingsPath(), "[Options]\nSITEID=ABCD\nDataDir=..\\other\nUpgrade=1\n"));
    EXPECT_EQ(TaUtil_GetSiteID(agents), std::nullopt);
    EXPECT_EQ(TaUtil_LocateDataDir(agents), "S:\\other");
    EXPECT_FALSE(TaUtil_CheckUpgrade(agents));
}

TEST_F(EnvironmentTest, LocalDrivesLeaveOutTheNetworkAndTheHost) {
    EXPECT_EQ(TaUtil_LocalDrives(), "C");
}

TEST(TextLinesTest, BreaksAtLineEndsAndBetweenWords) {
    const auto length = [](std::string_view text) { return static_cast<int>(text.size()); };
    EXPECT_EQ(TaUtil_GetTextLines("a b\r\n\r\nc\rd\n"), (Lines{"a b", "", "c", "d"}));
    EXPECT_EQ(TaUtil_GetTextLines("one two  three unbreakable", 7, length),
              (Lines{"one two", "three", "unbreak", "able"}));
    EXPECT_EQ(TaUtil_GetTextLines("ab", 0, length), (Lines{"a", "b"}));
    EXPECT_EQ(TaUtil_GetTextLines(""), Lines{});
}

}  // namespace
}  // namespace tamrel
