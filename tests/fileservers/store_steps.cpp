// store-steps engine|sqlite FILE add|find FIRST COUNT: for the file-server test bed. Opens the benchmark's
// table in the engine or in SQLite (creating it if need be) and adds, or finds and reads, the rows numbered
// FIRST to FIRST + COUNT - 1, each add or find on its own, as a user's single change or look-up is. Traced
// with COUNT 0 and with COUNT N, it tells what one operation costs in system calls on a mount. Both keep
// what a power cut would lose safe: the engine at its default level, SQLite syncing fully.

#include <cstdlib>
#include <string>
#include <string_view>

#include "../../dbengine/bench/store.h"
#include "base/drives.h"

int main(int argc, char** argv) {
    using namespace tamrel;
    const std::string_view kind = argc == 6 ? argv[1] : "";
    const std::string_view step = argc == 6 ? argv[3] : "";
    if ((kind != "engine" && kind != "sqlite") || (step != "add" && step != "find")) {
        printErrorLine("Usage: store-steps engine|sqlite FILE add|find FIRST COUNT");
        return EXIT_FAILURE;
    }
    const std::string path = must(pathFromArgument(argv[2]));
    const int first = std::atoi(argv[4]);
    const int count = std::atoi(argv[5]);
    const std::unique_ptr<bench::Store> store =
        (kind == "engine" ? bench::openEngine : bench::openSqlite)(path, bench::Durability::kPowerCut);
    for (int number = first; number < first + count; ++number) {
        if (step == "add")
            store->add(number);
        else
            store->findAndRead(number);
    }
    return EXIT_SUCCESS;
}
