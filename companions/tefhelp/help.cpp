/*
 * Turns a help request into a topic number and a file name, then either makes that the current
 * topic or shows it. The command decides whether the context is looked up as a dialog or taken as
 * the topic itself.
 */
#include "tefhelp/help.h"

#include <algorithm>

#include "velutil/help.h"

namespace tamrel {
namespace {

// The first entry for a dialog wins.
std::uint32_t topicOfDialog(const HelpData& help) {
    const auto entry = std::ranges::find(help.table, help.context, &HelpTableEntry::dialog);
    return entry == help.table.end() ? 0 : entry->topic;
}

}  // namespace

void THelp_Command(const HelpData& help, HelpCommand command) {
    const std::string file(help.file);
    switch (command) {
    case HelpCommand::kSetDialog: return Util_HelpSetContext({topicOfDialog(help), file});
    case HelpCommand::kShowDialog:
    case HelpCommand::kShowPage: return Util_HelpShowTopic(help.window, {topicOfDialog(help), file});
    case HelpCommand::kSetContext: return Util_HelpSetContext({help.context, file});
    case HelpCommand::kShowContext: return Util_HelpShowTopic(help.window, {help.context, file});
    }
}

}  // namespace tamrel
