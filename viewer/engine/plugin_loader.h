#pragma once

// Choosing, binding and dropping the two plug-ins of a viewer window.

#include <string_view>

#include "velkrnl/version.h"
#include "window_state.h"

namespace tamrel::viewer {

/// Serves one load. After a failure the window has no plug-in, unless it had one before.
class PluginLoader {
public:
    PluginLoader(HWND viewer, WindowState& state) : viewer_(viewer), state_(state) {}

    /// The forced parser if there is one, else the first of the type's parsers that accepts the window's
    /// file, else the default parser; and the display that it names.
    ViewerStatus loadParserChain(std::string_view forcedParser, std::string_view type);
    /// This parser, whatever it thinks of the file, and its display.
    ViewerStatus loadChosen(std::string_view parser);

private:
    ViewerStatus chooseParser(std::string_view forcedParser, std::string_view type);
    ViewerStatus tryParser(std::string_view fileName);
    ViewerStatus loadParserPlugin(std::string_view fileName);
    ViewerStatus askParser();
    ViewerStatus loadDisplayPlugin();

    HWND viewer_;
    WindowState& state_;
    VERREC parserVersion_;
    bool accepted_ = false;
};

enum class Notify { kNo, kYes };

/// With notification, each plug-in first gets VWM_UNLOAD.
void unloadPlugins(HWND viewer, Notify notify);

}  // namespace tamrel::viewer
