#include "texts.h"

#include "window/message_box.h"

namespace tamrel::wansetup {
namespace {

constexpr StringEntry kEntries[] = {
    {kCannotReadDiskList, "Error reading disks.inf file."},
    {kCannotOpenDiskList, "Error opening disks.inf file."},
    {kDiskListTooLarge, "Not enough memory to read disks.inf file."},
    {kCannotCreateDirectory, "Error creating DISKS directory."},
    {kErrorCaption, "Error"},
    {kCannotCopyFile, "Error copying file."},
    {kSelectDirectory, "Select Directory"},
    {kExitQuestion, "Are you sure you want to exit?"},
    {kExitCaption, "Exit File Copy"},
    {kTitle, "WAN Installation"},
    {kMenuText, "&WAN Installations"},
    {kLoadCaption, "WAN Install"},
    {kNoProductInDirectory, "Could not access product information in the specified directory."},
    {kNoProductInDrive,
     "Could not access product information in the specified disk drive. Please insert disk 1 "
     "of the product you want to load."},
    {kUnknownError, "An Unknown Error Has Occurred"},
    {kInstallLabel, "Install"},
    {kRefreshLabel, "Refresh"},
    {kSiteCountFormat, "Number of Sites Selected: %d"},
    {kBadTime, "Please enter a time of the form hh:mm, hh:mmAM, or hh:mmPM"},
    {kScheduledNotice,
     "The WAN installation will run at the scheduled time on the machine that is running the "
     "TAN Site Manager program.  Be sure that the program is installed and running on the "
     "Site Manager machine."},
    {kOpenHint, "Open WAN installation"},
    {kConfigureHint, "Configure WAN installation"},
    {kOverwriteQuestion,
     "This product has already been copied to the DISKS directory. Do you want to overwrite it?"},
    {kOverwriteCaption, "Product Already Exists"},
    {kJoinedScheduledJob,
     "A WAN installation of %s is scheduled for %s. The new sites join it, and are installed at that "
     "time."},
    {kJoinedRunningJob,
     "A WAN installation of %s is running. The new sites join it, and are installed after its other "
     "sites."},
    {kJoinedStoppedJob,
     "A WAN installation of %s was stopped before it was done. The new sites join it, and it starts again "
     "with the sites that are not installed yet."},
};

}  // namespace

constinit const StringTable kStrings{kEntries};

bool reportFailure(HWND owner, const Status& status) {
    if (!status.ok()) MessageBox(owner, status.message(), kStrings[kTitle], MB_ICONSTOP);
    return status.ok();
}

void showLoadError(StringId error, const Status& cause) {
    std::string text(kStrings[error]);
    if (!cause.ok()) text += "\n\n" + cause.message();
    MessageBox(0, text, kStrings[kErrorCaption]);
}

}  // namespace tamrel::wansetup
