#include "agent_config/config_file.h"

#include <algorithm>
#include <cstring>

#include "base/file.h"
#include "base/path.h"
#include "tautil/codec.h"
#include "tconapi/console.h"
#include "tinv/tinv.h"
#include "velkrnl/path.h"

namespace tamrel {
namespace tinv {
namespace {

constexpr std::size_t kLargestFile =
    sizeof(AgentConfigHeader) + AgentConfig::kMostTrackedFiles * sizeof(TrackedFileRule);
constexpr AgentConfigHeader kDefaults;

std::uint16_t checksumOf(AgentConfigHeader header) {
    header.checksum = 0;
    return TaUtil_MemoryGetCRC16(bytesOf(header));
}

bool isValid(const AgentConfigHeader& header) {
    return std::ranges::equal(header.tag, kDefaults.tag) && header.version <= AgentConfigHeader::kVersion &&
           header.checksum == checksumOf(header);
}

template <class... Texts>
void terminateTexts(Texts&... texts) {
    ((texts.chars[Texts::kMaxLength] = '\0'), ...);
}

AgentConfig LoadDefaultAgentConfig() {
    AgentConfig config;
    // A path that does not fit is left for the administrator to enter.
    (void)config.header.databasePath.assign(joinPath(TCon_GetDataDir(), "tadmin.inv"));
    return config;
}

}  // namespace

std::optional<AgentConfig> parseAgentConfig(ByteView file) {
    ByteReader reader(file);
    AgentConfig config{reader.read<AgentConfigHeader>(), {}};
    AgentConfigHeader& header = config.header;
    if (!reader.ok() || file.size() > kLargestFile || !isValid(header)) return std::nullopt;

    terminateTexts(header.databasePath, header.promptMessage, header.extensions);
    for (AgentLabel& label : header.customLabels) terminateTexts(label);
    for (AgentLabel& label : header.propertyTagLabels) terminateTexts(label);
    while (reader.remaining() >= sizeof(TrackedFileRule)) {
        TrackedFileRule& rule = config.trackedFiles.emplace_back(reader.read<TrackedFileRule>());
        terminateTexts(rule.description, rule.fileName, rule.specificLocation);
    }
    return config;
}

Bytes serializeAgentConfig(const AgentConfig& config) {
    assert(config.trackedFiles.size() <= AgentConfig::kMostTrackedFiles);
    AgentConfigHeader header = config.header;
    header.banner = kDefaults.banner;
    header.version = AgentConfigHeader::kVersion;
    header.checksum = checksumOf(header);

    ByteWriter file;
    file.write(header);
    for (const TrackedFileRule& rule : config.trackedFiles) file.write(rule);
    return file.take();
}

std::string agentConfigPath() {
    return Krnl_PathToUNC(joinPath(TCon_GetDataDir(), "TAINV.CFG"));
}

AgentConfig loadAgentConfig() {
    const Bytes file = readFile(agentConfigPath(), kLargestFile).valueOr({});
    return parseAgentConfig(file).value_or(LoadDefaultAgentConfig());
}

Status saveAgentConfig(const AgentConfig& config) {
    return writeFile(agentConfigPath(), serializeAgentConfig(config));
}

}  // namespace tinv

void INVGETCUSTOMLABELS(char* labels) {
    const tinv::AgentConfigHeader header = tinv::loadAgentConfig().header;
    if (labels != nullptr) std::memcpy(labels, header.customLabels, sizeof header.customLabels);
}

void INVGETPROPERTYTAGLABELS(char* labels) {
    const tinv::AgentConfigHeader header = tinv::loadAgentConfig().header;
    if (labels != nullptr) std::memcpy(labels, header.propertyTagLabels, sizeof header.propertyTagLabels);
}

}  // namespace tamrel
