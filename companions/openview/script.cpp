/*
 * Turns the text of a script into steps in a single pass. "select" and "deselect" make no step
 * themselves but set the selection that the steps after them carry.
 */
#include "script.h"

#include "base/format.h"
#include "base/text.h"

namespace tamrel::openview {

Result<Script> parseScript(std::string_view text) {
    Script script;
    std::optional<OvObject> selection;
    for (const std::string& line : splitWords(text, "\r\n")) {
        std::vector<std::string> words = splitWords(line);
        if (words.empty() || words[0].starts_with('#')) continue;
        // Gives missing words as empty strings, so the second and third can be read without a
        // test, and drops any beyond the third.
        words.resize(3);
        const std::string& verb = words[0];
        // A verb that needs a number and has none falls through to the error below.
        const std::optional<std::int64_t> number = parseInteger(words[1]);
        if (verb == "refuse-menus")
            script.refusesMenus = true;
        else if (verb == "deselect")
            selection.reset();
        else if (verb == "select" && number)
            selection = OvObject{static_cast<int>(*number), words[2]};
        else if (verb == "command" && number)
            script.steps.push_back({kOvMenuCommand, static_cast<WPARAM>(*number), selection});
        else if (verb == "send" && number)
            script.steps.push_back(
                {static_cast<UINT>(*number), static_cast<WPARAM>(leadingInteger(words[2])), selection});
        else
            return Status(Error::kInvalidData,
                          formatText("The script's line \"%s\" is not understood.", line));
    }
    return script;
}

}  // namespace tamrel::openview
