#include "velutil/help.h"

#include "base/format.h"
#include "captions.h"
#include "window/message_box.h"

namespace tamrel {
namespace {

HelpTopic& currentTopic() {
    static HelpTopic topic;
    return topic;
}

}  // namespace

void Util_HelpShowTopic(HWND owner, const HelpTopic& topic) {
    std::string text = "No help is available";
    if (topic.number != 0) text += formatText(" for this topic (%u)", topic.number);
    text += topic.file.empty() ? ": the help files are not installed."
                               : formatText(": the help file %s is not installed.", topic.file);
    MessageBox(owner, text, velutil::kSuiteCaption, MB_ICONINFORMATION);
}

void Util_HelpSetContext(const HelpTopic& topic) {
    currentTopic() = topic;
}

HelpTopic Util_HelpGetContext() {
    return currentTopic();
}

}  // namespace tamrel
