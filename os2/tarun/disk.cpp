#include "tadisk/disk.h"

#include "os2/system.h"

namespace tamrel {
namespace {

os2::Reply<os2::DeviceParameters> parametersOf(char drive) {
    return os2::queryDeviceParameters(drive - 'A');
}

}  // namespace

int DISKEXISTS(char drive) {
    return parametersOf(drive).code != os2::kInvalidDrive;
}

int DISKISFIXED(char drive) {
    return parametersOf(drive)->isFixedMedia;
}

// A drive that exists, but that the system cannot describe as a local device.
int DISKISNETWORK(char drive) {
    const auto parameters = parametersOf(drive);
    return !parameters && parameters.code != os2::kInvalidDrive;
}

int DISKISPHANTOM(char) {
    return 0;
}

int DISKISBLOCKDEVICE(char) {
    return 0;
}

int DISKISASSIGNED(char) {
    return 0;
}

int DISKISSUBST(char) {
    return 0;
}

int DISKISLOGICAL(char) {
    return 0;
}

int DISKISRAM(char) {
    return 0;
}

int DISKISVFATCLIENT(char) {
    return 0;
}

}  // namespace tamrel
