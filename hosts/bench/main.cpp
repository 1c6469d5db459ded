// tamrel-bench: runs the areas, each a program of its own in bench/.

#include "base/file_system.h"
#include "base/format.h"
#include "base/module.h"
#include "base/process.h"
#include "host/host.h"

namespace tamrel {
namespace {

constexpr const char* kEveryArea = "all";

HostPath areaFolder() {
    return installationRoot() / "bench";
}

std::vector<std::string> listAreas() {
    std::vector<std::string> areas;
    for (const FileInfo& entry : listDirectory(toDosPath(areaFolder()).valueOr("")).valueOr({}))
        if (entry.isExecutable) areas.push_back(entry.name);
    return areas;
}

Status runAreas(const std::vector<std::string>& areas) {
    Status outcome;
    for (const std::string& area : areas) {
        TAMREL_ASSIGN(Process process, Process::start({areaFolder() / area}));
        if (process.wait() != 0) outcome = {Error::kGeneralFailure, formatText("The area %s failed.", area)};
    }
    return outcome;
}

}  // namespace
}  // namespace tamrel

int main(int argc, char** argv) {
    using namespace tamrel;
    const std::vector<std::string> areas = listAreas();
    std::vector<std::string> choices = areas;
    choices.emplace_back(kEveryArea);

    std::string chosen;
    CLI::App app("Measure the suite. Prints AREA.CASE and a ratio of medians for each case.", "tamrel-bench");
    app.add_option("AREA", chosen, "What to measure")->required()->check(CLI::IsMember(choices));
    return runHost(app, argc, argv,
                   [&] { return runAreas(chosen == kEveryArea ? areas : std::vector{chosen}); });
}
