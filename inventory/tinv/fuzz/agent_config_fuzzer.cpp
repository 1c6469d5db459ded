// Whatever reads as the agents' settings has terminated texts, and is written back so that it reads the same.

#include <cassert>

#include "agent_config/config_file.h"
#include "testing/fuzz.h"

namespace tamrel {

using namespace tinv;

std::vector<Bytes> fuzzSeeds() {
    return {serializeAgentConfig({}), serializeAgentConfig({{}, {{{"Start"}, {"autoexec.bat"}}, {}}})};
}

void fuzzOne(ByteView input) {
    const std::optional<AgentConfig> config = parseAgentConfig(input);
    if (!config) return;
    assert(config->header.databasePath.view().size() < sizeof config->header.databasePath);
    for (const TrackedFileRule& rule : config->trackedFiles)
        assert(rule.fileName.view().size() < sizeof rule.fileName);
    const Bytes written = serializeAgentConfig(*config);
    assert(serializeAgentConfig(parseAgentConfig(written).value()) == written);
}

}  // namespace tamrel
