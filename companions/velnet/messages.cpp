// A message is a file in a directory of its recipient's.

#include <algorithm>

#include "base/file_system.h"
#include "base/format.h"
#include "base/process.h"
#include "site_files.h"
#include "velnet/connection.h"

namespace tamrel {
namespace {

constexpr std::size_t kMaxMessageLength = 4096;

// Other characters than letters and digits are spelled out, so that no name can lead anywhere else.
std::string mailboxOf(std::string_view recipient) {
    std::string name;
    for (const char character : toUpper(recipient)) {
        const bool isPlain = isDigit(character) || (character >= 'A' && character <= 'Z');
        name +=
            isPlain ? std::string(1, character) : formatText("_%02X", static_cast<std::uint8_t>(character));
    }
    return joinPath(velnet::messageDirectory(), name);
}

// Names sort by the time of sending, and then in the order in which one process sent them.
std::string newMessageName() {
    static std::uint32_t sent = 0;
    return formatText("%010X%08lX%08lX.MSG", Clock::now(), sent++,
                      static_cast<std::uint32_t>(randomNumber()));
}

}  // namespace

NetStatus Net_MessageSend(std::string_view, std::string_view user, std::string_view text) {
    if (user.empty() || text.size() > kMaxMessageLength) return kNetFailed;
    const std::string mailbox = mailboxOf(user);
    const bool sent =
        createDirectories(mailbox).ok() && writeFile(joinPath(mailbox, newMessageName()), text).ok();
    return sent ? kNetOk : kNetFailed;
}

std::vector<std::string> Net_MessagesReceive() {
    const Workstation::Identity identity = Workstation::identity();
    const std::string mailbox = mailboxOf(identity.user.empty() ? identity.machine : identity.user);
    std::vector<std::string> messages;
    for (const FileInfo& file : listDirectory(mailbox, "*.MSG").valueOr({})) {
        const std::string path = joinPath(mailbox, file.name);
        const Result<Bytes> text = readFile(path, kMaxMessageLength);
        // Of two stations with one user, the one that deletes the message has it.
        if (text && !file.isLink && deleteFile(path).ok()) messages.emplace_back(asText(*text));
    }
    return messages;
}

}  // namespace tamrel
