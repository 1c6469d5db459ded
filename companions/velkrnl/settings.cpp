#include "velkrnl/settings.h"

#include <algorithm>

#include "base/file.h"
#include "base/format.h"
#include "base/path.h"
#include "base/site.h"

namespace tamrel {
namespace {

std::string pathOfRecord(std::uint16_t number) {
    return joinPath(Workstation::windowsDirectory(), formatText("VEL%05u.SET", number));
}

}  // namespace

Status Krnl_SettingsRead(std::uint16_t number, std::span<std::uint8_t> record) {
    const std::string path = pathOfRecord(number);
    TAMREL_ASSIGN(const Bytes stored, readFile(path));
    if (stored.size() != record.size()) return Status::about(path, Error::kInvalidData);
    std::ranges::copy(stored, record.begin());
    return {};
}

Status Krnl_SettingsWrite(std::uint16_t number, std::span<const std::uint8_t> record) {
    return writeFile(pathOfRecord(number), record);
}

}  // namespace tamrel
