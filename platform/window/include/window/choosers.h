// The desktop's file and directory choosers. Paths are DOS paths; with no display a chooser is cancelled.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

struct FileType {
    std::string description{};  // "Programs (*.exe *.com)"
    std::string patterns{};     // "*.exe *.com"; case is ignored, and "*.*" is every file
};

struct FileChooser {
    std::string title{};
    std::vector<FileType> types{};
    std::string directory{};         // where it starts, unless `file` has a directory
    std::string file{};              // the name that it offers
    std::string defaultExtension{};  // without the dot; added to a name that has none
    int type = 0;                    // the index of the file type that shows at first
    bool multiple = false;           // opening only
    bool mustExist = true;           // opening only
    bool confirmOverwrite = true;    // saving only
    std::string option{};            // when not empty, the text of an extra check box
    bool optionChecked = false;
    std::function<void()> onHelp{};  // when set, the chooser has a Help button
};

struct FileChoice {
    std::vector<std::string> paths{};  // at least one
    int type = 0;                      // the index of the file type that was showing
    bool optionChecked = false;

    const std::string& path() const { return paths.front(); }
};

TAMREL_API std::optional<FileChoice> GetOpenFileName(HWND owner, const FileChooser& chooser);
TAMREL_API std::optional<FileChoice> GetSaveFileName(HWND owner, const FileChooser& chooser);
TAMREL_API std::optional<std::string> ChooseDirectory(HWND owner, std::string_view title,
                                                      std::string_view start = {});

}  // namespace tamrel
