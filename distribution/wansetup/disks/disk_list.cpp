#include "disks/disk_list.h"

namespace tamrel::wansetup {
namespace {

constexpr std::string_view kSectionStart = "[install.inf";

std::string withoutLastCharacter(std::string_view name) {
    return std::string(name.substr(0, name.size() - 1));
}

}  // namespace

std::optional<DiskList> DiskList::parse(std::string_view text) {
    text = fieldText(text);
    if (text.find(kSectionStart) == text.npos) return std::nullopt;

    DiskList list;
    bool isInSection = false;
    for (const std::string& line : split(text, '\n')) {
        if (!isInSection) {
            isInSection = line.find(kSectionStart) != line.npos;
        } else if (line.empty() || line.starts_with('\r')) {
            isInSection = false;
        } else {
            const std::size_t comma = line.find(',');
            if (comma == line.npos) break;
            if (comma > 0) list.missing_.insert(withoutLastCharacter(line.substr(0, comma)));
        }
    }
    return list;
}

void DiskList::markCopied(std::string_view fileName) {
    missing_.erase(withoutLastCharacter(fileName));
}

}  // namespace tamrel::wansetup
