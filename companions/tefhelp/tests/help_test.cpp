/*
 * Checks how a context becomes a topic, once through the table and once directly, and what the
 * user reads when the help file is not installed.
 */
#include "tefhelp/help.h"

#include "testing/test.h"
#include "velutil/help.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using HelpTest = SiteTest;

constexpr HelpTableEntry kTopics[] = {{82, 20509}, {86, 20502}};

TEST_F(HelpTest, FindsADialogsTopicAndSaysThatThereIsNoHelp) {
    UiDriver ui;
    HelpData help{.file = "SITEMGR.HLP", .table = kTopics, .context = 86};

    THelp_Command(help, HelpCommand::kSetDialog);
    EXPECT_EQ(Util_HelpGetContext(), HelpTopic(20502, "SITEMGR.HLP"));
    // The same 86 is now taken as a topic, so it is not translated to 20502.
    THelp_Command(help, HelpCommand::kSetContext);
    EXPECT_EQ(Util_HelpGetContext().number, 86U);
    EXPECT_TRUE(ui.takeMessages().empty());

    THelp_Command(help, HelpCommand::kShowDialog);
    EXPECT_EQ(ui.takeMessage().text,
              "No help is available for this topic (20502): the help file SITEMGR.HLP is not installed.");
    // The table has no dialog 99, so the topic is 0 and the message names no number.
    help.context = 99;
    THelp_Command(help, HelpCommand::kShowPage);
    EXPECT_EQ(ui.takeMessage().text, "No help is available: the help file SITEMGR.HLP is not installed.");
}

}  // namespace
}  // namespace tamrel
