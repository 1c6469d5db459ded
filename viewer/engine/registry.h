#pragma once

// Which parser reads which type of file, as the viewer's INI file says.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ini_file.h"
#include "viewer/errors.h"
#include "window/types.h"

namespace tamrel::viewer {

/// One for the process. Types and the parsers of the file map are in upper case.
class ParserRegistry {
public:
    struct Parser {
        std::string fileName;
        std::string description;
    };

    static ParserRegistry& instance();

    /// Reads the INI file unless that has succeeded before. Its faults are reported over `owner`; a missing
    /// file is not.
    ViewerStatus load(HWND owner);
    void clear() { *this = {}; }

    bool hasFileMap() const { return !fileMap_.empty(); }
    /// In the order in which they are tried.
    std::vector<std::string> parsersFor(std::string_view type) const;
    /// Those of the file map that are installed.
    const std::vector<Parser>& parsers() const { return parsers_; }
    const std::string& defaultParser() const { return defaultParser_; }

    /// Does nothing when there is no INI file.
    ViewerStatus writeDefaultViewer(HWND owner, std::string_view fileName);

private:
    struct Association {
        std::string type;
        std::string parser;
    };

    ViewerStatus readFileMap(HWND owner, const IniFile& ini, const std::string& path);
    ViewerStatus readDescriptions(HWND owner, const IniFile& ini, const std::string& path);

    std::vector<Association> fileMap_;
    std::vector<Parser> parsers_;
    std::string defaultParser_;
};

/// The INI file that describes the plug-ins. One in which a display has only left its notes does not.
std::optional<std::string> findViewerIni();

/// The default parser as the INI file names it now.
std::string readDefaultViewer();

/// Tells the user that no parsers are listed.
ViewerStatus reportMissingFileMap(HWND owner);

}  // namespace tamrel::viewer
