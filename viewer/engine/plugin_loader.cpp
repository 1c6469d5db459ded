#include "plugin_loader.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "base/module.h"
#include "base/text.h"
#include "open_files.h"
#include "registry.h"
#include "viewer/plugin.h"
#include "viewer/report.h"

namespace tamrel::viewer {
namespace {

template <class Pointer>
Pointer entryPoint(const Result<Module>& module, std::string_view name) {
    return module ? module->find<std::remove_pointer_t<Pointer>>(name) : nullptr;
}

// All zeros for a plug-in that does not tell.
VERREC versionOf(const Result<Module>& module) {
    const auto ask = entryPoint<const VERREC* (*)()>(module, "VWRPLUGINVERSION");
    const VERREC* version = ask ? ask() : nullptr;
    return version ? *version : VERREC{};
}

}  // namespace

ViewerStatus PluginLoader::loadParserChain(std::string_view forcedParser, std::string_view type) {
    const ViewerStatus status = chooseParser(forcedParser, type);
    return status == kOk ? loadDisplayPlugin() : status;
}

ViewerStatus PluginLoader::loadChosen(std::string_view parser) {
    if (const ViewerStatus status = loadParserPlugin(parser)) return status;
    askParser();
    if (state_.displayName[0] != '\0') return loadDisplayPlugin();
    unloadPlugins(viewer_, Notify::kNo);
    return kCannotLoadLibrary;
}

ViewerStatus PluginLoader::chooseParser(std::string_view forcedParser, std::string_view type) {
    if (!forcedParser.empty()) return tryParser(forcedParser);
    ParserRegistry& registry = ParserRegistry::instance();
    registry.load(viewer_);
    for (const std::string& parser : registry.parsersFor(type)) {
        const ViewerStatus status = tryParser(parser);
        if (status != kOk || accepted_) return status;
        unloadPlugins(viewer_, Notify::kNo);
    }
    return tryParser(registry.defaultParser());
}

ViewerStatus PluginLoader::tryParser(std::string_view fileName) {
    if (const ViewerStatus status = loadParserPlugin(fileName)) return status;
    const ViewerStatus status = askParser();
    if (status != kOk) unloadPlugins(viewer_, Notify::kNo);
    return status;
}

ViewerStatus PluginLoader::loadParserPlugin(std::string_view fileName) {
    if (GetWindowLong(viewer_, kParserLoadedSlot)) return kParserAlreadyLoaded;
    const Result<Module> module = Module::load(fileName);
    const auto fileProc = entryPoint<WNDPROC>(module, "VwrPrsFileProc");
    const auto checkFormat = entryPoint<CheckFormatProc>(module, "VwrPrsChkFormat");
    if (!fileProc || !checkFormat || !storeText(state_.parserName, fileName))
        return report(viewer_, kCannotLoadLibrary, {fileName});

    state_.parserProc = fileProc;
    state_.checkFormat = checkFormat;
    SetWindowLong(viewer_, kParserLoadedSlot, 1);
    parserVersion_ = versionOf(module);
    return kOk;
}

ViewerStatus PluginLoader::askParser() {
    const bool knowsStreams = parserVersion_.major != 0 && parserVersion_.build != 0;
    const StreamHolder holder = knowsStreams ? &state_.streamBlock : nullptr;
    std::int16_t accepted = knowsStreams ? kHolderInName : 0;
    char name[kPluginNameSize] = {};
    std::memcpy(name, &holder, sizeof holder);

    const ViewerStatus status = state_.checkFormat(viewer_, state_.path, &accepted, name);
    const bool wroteName = std::memcmp(name, &holder, sizeof holder) != 0;
    storeTextCut(state_.displayName, wroteName ? fieldText(name) : "");
    accepted_ = accepted != 0;
    return status;
}

ViewerStatus PluginLoader::loadDisplayPlugin() {
    if (hasDisplay(viewer_)) return kDisplayAlreadyLoaded;
    const std::string parserName = state_.parserName;
    const std::string displayName = state_.displayName;
    const Result<Module> module = Module::load(displayName);
    const auto displayProc = entryPoint<WNDPROC>(module, "VwrDspClsProc");
    const VERREC version = versionOf(module);
    if (!displayProc || version.major != parserVersion_.major) {
        unloadPlugins(viewer_, Notify::kNo);
        return displayProc ? report(viewer_, kVersionsDiffer, {parserName, displayName})
                           : report(viewer_, kCannotLoadLibrary, {displayName});
    }

    state_.displayProc = displayProc;
    state_.size = version.major == 0 || version.build != 0 ? kFileInfoSize : kShortFileInfoSize;
    SetWindowLong(viewer_, kDisplayLoadedSlot, 1);
    SetWindowLong(viewer_, kGenerationSlot, version.major);
    return kOk;
}

void unloadPlugins(HWND viewer, Notify notify) {
    WindowState* state = stateOf(viewer);
    if (!state) return;
    const LPARAM info = toParam<VWRFILEINFO>(state);

    if (notify == Notify::kYes && state->displayProc) SendMessage(viewer, VWM_UNLOAD, 0, info);
    SetWindowLong(viewer, kDisplayLoadedSlot, 0);
    state->displayProc = nullptr;
    state->displayName[0] = '\0';

    if (notify == Notify::kYes && state->parserProc) SendMessage(parserWindowOf(viewer), VWM_UNLOAD, 0, info);
    SetWindowLong(viewer, kParserLoadedSlot, 0);
    state->parserProc = nullptr;
    state->checkFormat = nullptr;
    state->parserName[0] = '\0';

    closeCompoundFile(state->stream);
    state->stream.streamName = nullptr;
    forgetCompoundDirectory();
}

}  // namespace tamrel::viewer
