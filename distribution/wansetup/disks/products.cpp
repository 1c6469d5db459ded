#include "disks/products.h"

#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "texts.h"
#include "window/message_box.h"

namespace tamrel::wansetup {
namespace {

constexpr std::string_view kSection = "ProductName";
constexpr std::size_t kMaxTextLength = 255;

std::optional<wanjob::Product> readProduct(std::string_view directory) {
    const IniFile file = IniFile::load(joinPath(directory, wanjob::kProductFileName)).valueOr({});
    wanjob::Product product{file.get(kSection, "Directory"),
                            file.get(kSection, "FullName").substr(0, kMaxTextLength)};
    // The code names a directory that loading replaces, so a disk must not make a path of it.
    if (!isValidFileName(product.code) || product.code.size() > kMaxTextLength || product.description.empty())
        return std::nullopt;
    return product;
}

int complain(HWND owner, StringId text, UINT buttons) {
    MessageBeep(MB_ICONEXCLAMATION);
    return MessageBox(owner, kStrings[text], kStrings[kLoadCaption], buttons | MB_ICONEXCLAMATION);
}

}  // namespace

std::vector<wanjob::Product> listProducts() {
    const std::string disks = wanjob::disksDirectory();
    std::vector<wanjob::Product> products;
    for (const FileInfo& entry : listDirectory(disks).valueOr({}))
        if (auto product = readProduct(joinPath(disks, entry.name))) products.push_back(*std::move(product));
    return products;
}

std::optional<wanjob::Product> awaitProduct(HWND owner, std::string_view path) {
    const bool isFloppy = driveOf(path) == 'A' || driveOf(path) == 'B';
    while (isFloppy && !fileExists(joinPath(path, wanjob::kProductFileName)))
        if (complain(owner, kNoProductInDrive, MB_RETRYCANCEL) != IDRETRY) return std::nullopt;
    std::optional<wanjob::Product> product = readProduct(path);
    if (!product) complain(owner, kNoProductInDirectory, MB_OK);
    return product;
}

}  // namespace tamrel::wansetup
