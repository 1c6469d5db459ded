#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "steps.h"
#include "wanjob/job_file.h"

namespace tamrel::site {
namespace {

/// Puts a file on one of the product's disks, and into the copy that counts as loaded already.
Status addProductFile(int disk, std::string_view name, std::string_view contents) {
    const std::string code = wanjob::defaultProduct().code;
    for (const std::string& directory :
         {formatText("S:\\shares\\apps\\%s\\DISK%d", code, disk), joinPath(wanjob::disksDirectory(), code)}) {
        TAMREL_TRY(createDirectories(directory));
        TAMREL_TRY(writeFile(joinPath(directory, name), contents));
    }
    return {};
}

}  // namespace

Status addSampleProduct() {
    const wanjob::Product product = wanjob::defaultProduct();
    TAMREL_TRY(addProductFile(
        1, wanjob::kProductFileName,
        formatText("[ProductName]\r\nDirectory=%s\r\nFullName=%s\r\n", product.code, product.description)));
    TAMREL_TRY(addProductFile(1, wanjob::kDiskListName, "[install.inf]\r\nREADME.TXT,1\r\nNOTES.TXT,2\r\n"));
    TAMREL_TRY(addProductFile(1, "README.TXT", "This site was installed from the console of another.\r\n"));
    TAMREL_TRY(addProductFile(2, "NOTES.TXT",
                              "To work here, give \"tamrel console\" the directory above this one.\r\n"));

    // A server for a site that the user adds, with a data path such as \\BRANCH\VOL\ADMIN\SITEDATA.
    TAMREL_TRY(createDirectories("S:\\shares\\branch"));
    return writeSetting(Site::networkFilePath(), "Shares", "\\\\BRANCH\\VOL", "shares/branch");
}

}  // namespace tamrel::site
