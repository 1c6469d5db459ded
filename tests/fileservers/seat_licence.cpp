// seat-licence PRODUCT [SEATS]: for the file-server test bed. Makes a licence of the current site a plain
// one of so many seats, which are free again as soon as a program ends (no reservation, no hold time), and
// prints how many seats it has and how many are held, so that a run of many workstations against one licence
// can be checked from outside the suite's own programs.

#include <cstdlib>
#include <string>

#include "base/format.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"
#include "vellsl/config.h"
#include "vellsl/records.h"
#include "vellsm/vellsm.h"

namespace tamrel {
namespace {

int fail(const std::string& message) {
    printErrorLine(message);
    return EXIT_FAILURE;
}

int run(std::string_view product, const char* seats) {
    if (LSMINIT(nullptr) != kLsSuccess) return fail("The licence system cannot start.");
    const std::string path = joinPath(Site::dataDirectory(), kLicenseDatabaseFile);
    const LsmFiles files(path);
    if (!files.isOpen()) return fail("Cannot open " + path + ".");
    LICENSE_REC license;
    LsStatus status = LSMLICENSEFINDFIRST(files, &license);
    while (status == kLsSuccess && license.product != product) status = LSMLICENSEFINDNEXT(files, &license);
    if (status != kLsSuccess) return fail(formatText("There is no licence of %s.", product));

    if (seats) {
        const int limit = std::atoi(seats);
        if (limit <= 0 || limit > 1000) return fail("SEATS must be a number from 1 to 1000.");
        license.limit = static_cast<std::int16_t>(limit);
        license.holdMinutes = 0;
        license.set(kLicenseReservable, false);
        if (LSMLICENSEMODIFY(files, &license) != kLsSuccess) return fail("Cannot change the licence.");
        METER_CONFIG config = defaultMeterConfig(Site::dataDirectory());
        ItemList cache;
        if (LSMCACHECREATEBLOB(files, &cache) != kLsSuccess ||
            !LSCONFIGSAVE(joinPath(Site::dataDirectory(), kMeterConfigFile).c_str(), &config, &cache))
            return fail("Cannot save the metering configuration.");
    }

    LICENSE_REC read;
    if (LSMLICENSEREAD(files, license.address, &read) != kLsSuccess) return fail("Cannot read the licence.");
    int held = 0;
    CONTEXT_REC use;
    for (status = LSMCONTEXTFINDFIRST(files, &read, &use); status == kLsSuccess;
         status = LSMCONTEXTFINDNEXT(files, &read, &use))
        ++held;
    printLine(formatText("%s: %d seats, %d in use, %d held", product, read.limit, read.inUse, held));
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace tamrel

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) return tamrel::fail("Usage: seat-licence PRODUCT [SEATS]");
    const int result = tamrel::run(argv[1], argc == 3 ? argv[2] : nullptr);
    tamrel::LSMDONE(nullptr);
    return result;
}
