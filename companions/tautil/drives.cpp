#include "tautil/drives.h"

#include <algorithm>

#include "base/drives.h"
#include "base/site.h"

namespace tamrel {

std::string TaUtil_LocalDrives() {
    std::string letters;
    for (const Drive& drive : listDrives())
        if (!drive.isRemote() && drive.letter != Site::kDrive && drive.root.native != "/")
            letters += drive.letter;
    std::ranges::sort(letters);
    return letters;
}

}  // namespace tamrel
