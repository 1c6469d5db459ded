#include "registry.h"

#include <algorithm>

#include "base/module.h"
#include "base/site.h"
#include "base/text.h"
#include "viewer/ini_file.h"
#include "viewer/report.h"

namespace tamrel::viewer {
namespace {

constexpr char kFileMapSection[] = "Viewer-FileMap";
constexpr char kParsersSection[] = "Viewer-Parsers";
constexpr char kDefaultsSection[] = "Defaults";
constexpr char kDefaultViewerKey[] = "DefaultViewer";
constexpr char kBuiltInParser[] = "Veldoc7.prs";

bool holdsOnlyDisplayNotes(const std::string& path) {
    const std::vector<std::string> sections = IniFile::load(path).valueOr({}).sections();
    return sections.size() == 1 && equalIgnoringCase(sections.front(), kDisplaySection);
}

}  // namespace

std::optional<std::string> findViewerIni() {
    for (const std::string& path : iniFileCandidates())
        if (fileExists(path) && !holdsOnlyDisplayNotes(path)) return path;
    return {};
}

std::string readDefaultViewer() {
    const auto path = findViewerIni();
    return path ? readSetting(*path, kDefaultsSection, kDefaultViewerKey, kBuiltInParser) : kBuiltInParser;
}

ViewerStatus reportMissingFileMap(HWND owner) {
    return report(owner, kCorruptSection, {kFileMapSection, findViewerIni().value_or(kIniFileName)});
}

ParserRegistry& ParserRegistry::instance() {
    // The tables are kept until a reload, but they are those of one site's and one workstation's INI files:
    // another pair has its own.
    static ParserRegistry registry;
    static std::string readFor;
    if (std::string current = Site::root().native + '\n' + Workstation::root().native; current != readFor) {
        registry.clear();
        readFor = std::move(current);
    }
    return registry;
}

ViewerStatus ParserRegistry::load(HWND owner) {
    if (defaultParser_.empty()) defaultParser_ = readDefaultViewer();
    if (hasFileMap()) return kOk;
    const auto path = findViewerIni();
    if (!path) return kCorruptSection;
    const IniFile ini = IniFile::load(*path).valueOr({});
    const ViewerStatus status = readFileMap(owner, ini, *path);
    return status == kOk ? readDescriptions(owner, ini, *path) : status;
}

ViewerStatus ParserRegistry::readFileMap(HWND owner, const IniFile& ini, const std::string& path) {
    std::vector<Association> fileMap;
    for (const IniFile::Entry& entry : ini.entries(kFileMapSection)) {
        const std::string type = toUpper(entry.key);
        const std::vector<std::string> parsers = splitWords(toUpper(entry.value));
        if (parsers.empty()) return report(owner, kInvalidEntry, {kFileMapSection, type, path});
        for (const std::string& parser : parsers) fileMap.push_back({type, parser});
    }
    if (fileMap.empty()) return reportMissingFileMap(owner);
    fileMap_ = std::move(fileMap);
    return kOk;
}

ViewerStatus ParserRegistry::readDescriptions(HWND owner, const IniFile& ini, const std::string& path) {
    std::vector<Parser> parsers;
    for (const auto& [type, name] : fileMap_) {
        if (std::ranges::count(parsers, name, &Parser::fileName) != 0) continue;
        if (!isValidFileName(name) || listInstalledModules(name).empty()) continue;
        const std::string description = ini.get(kParsersSection, name);
        if (description.empty()) return report(owner, kInvalidEntry, {kParsersSection, name, path});
        parsers.push_back({name, description});
    }
    parsers_ = std::move(parsers);
    return kOk;
}

std::vector<std::string> ParserRegistry::parsersFor(std::string_view type) const {
    std::vector<std::string> parsers;
    for (const Association& association : fileMap_)
        if (equalIgnoringCase(association.type, type)) parsers.push_back(association.parser);
    return parsers;
}

ViewerStatus ParserRegistry::writeDefaultViewer(HWND owner, std::string_view fileName) {
    const auto path = findViewerIni();
    if (!path) return kOk;
    if (!writeSetting(*path, kDefaultsSection, kDefaultViewerKey, fileName).ok())
        return report(owner, kCannotWriteFile, {*path});
    clear();
    return load(owner);
}

}  // namespace tamrel::viewer
