/*
 * Connects a module's dialogs to the help, file and printer dialogs, adding what the console
 * knows, such as the data directory. Help requests go through topicOf(), which turns a context
 * number into a topic. A chosen file passes through TCon_PathToStore(), so the caller gets the
 * form that is meant to be stored. The printer chosen last is the only state kept between calls.
 */
#include "tconapi/services.h"

#include "base/format.h"
#include "tconapi/console.h"
#include "velutil/help.h"
#include "window/message_box.h"

namespace tamrel {
namespace {

constexpr std::string_view kPrintFace = "Arial";
constexpr int kTextPoints = 10;
constexpr int kTitlePoints = 14;

HelpTopic topicOf(const TNL_HELPFILE& help, std::uint16_t context) {
    // The entry with context 0 ends the table and also gives the topic for contexts that are not
    // listed. With entries 5, 9 and 0, a request for 7 stops at the last. Without a table the
    // topic is 0.
    const TNL_HELPCONTEXT* entry = help.contexts;
    while (entry && entry->context != 0 && entry->context != context) ++entry;
    return {entry ? entry->topic : 0, help.file};
}

}  // namespace

void TCon_SetHelpContext(const TNL_HELPFILE& help, std::uint16_t context) {
    Util_HelpSetContext(topicOf(help, context));
}

void TCon_ShowHelp(const TNL_HELPFILE& help, HWND owner, std::uint16_t context) {
    Util_HelpShowTopic(owner, topicOf(help, context));
}

std::optional<std::string> TCon_SelectFile(HWND owner, std::string_view title, std::vector<FileType> types,
                                           std::string_view current) {
    const std::optional<FileChoice> choice = GetOpenFileName(owner, {.title = std::string(title),
                                                                     .types = std::move(types),
                                                                     .directory = TCon_GetDataDir(),
                                                                     .file = std::string(current)});
    return choice ? std::optional(TCon_PathToStore(choice->path())) : std::nullopt;
}

std::unique_ptr<Printer> TCon_GetPrintSetup(HWND owner) {
    // Shared by all callers for the life of the process, and empty until a printer is first
    // chosen.
    static std::optional<PrinterName> lastUsed;
    const std::optional<PrinterName> chosen = choosePrinter(owner, lastUsed);
    if (!chosen) return nullptr;
    // Set before the printer is opened, so one that cannot be used is still offered next time.
    // Cancelling leaves the earlier choice in place.
    lastUsed = chosen;
    std::unique_ptr<Printer> printer = Printer::open(*chosen);
    if (!printer)
        MessageBox(owner, formatText("The printer %s cannot be used.", chosen->device), "Print",
                   MB_ICONEXCLAMATION);
    return printer;
}

Font TCon_GetPrintFont() {
    return Font::ofPoints(kPrintFace, kTextPoints);
}

Font TCon_GetPrintHeaderFont() {
    return TCon_GetPrintFont().bold();
}

Font TCon_GetPrintTitleFont() {
    return Font::ofPoints(kPrintFace, kTitlePoints).bold();
}

}  // namespace tamrel
