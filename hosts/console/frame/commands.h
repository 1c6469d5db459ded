#pragma once

#include "console_frame/console_frame.h"

namespace tamrel::console {

/// One of the console's own menu items.
struct OwnCommand {
    int id;
    const char* text;
    const char* statusText;
    Icon icon = Icon::None;
    /// For one that a document carries out: its message, and the state flag that enables it.
    UINT message = 0;
    TnlStateKind stateKind = kTnlFileState;
    LRESULT stateFlag = 0;
};

constexpr OwnCommand kOwnCommands[] = {
    {kConsoleNew, "&New...\tCtrl+N", "Create a database", Icon::New},
    {kConsoleOpen, "&Open...\tCtrl+O", "Open a database", Icon::Open},
    {kConsoleSaveAs, "Save &As...", "Copy this database to another file", Icon::Save, TNL_WM_SAVEAS,
     kTnlFileState, kTnlCanSaveAs},
    {kConsoleClose, "&Close\tCtrl+W", "Close this window"},
    {kConsoleExit, "E&xit\tCtrl+Q", "Leave the console"},
    {kConsoleAdd, "&Add...\tIns", "Add an entry", Icon::Add, TNL_WM_ADD, kTnlEditState, kTnlCanAdd},
    {kConsoleModify, "&Modify...", "Show or change the selected entry", Icon::Edit, TNL_WM_MODIFY,
     kTnlEditState, kTnlCanModify},
    {kConsoleDelete, "&Delete\tDel", "Delete the selected entries", Icon::Delete, TNL_WM_DELETE,
     kTnlEditState, kTnlCanDelete},
    {kConsoleFields, "&Fields...", "Choose the columns", Icon::Columns, TNL_WM_FIELDS, kTnlViewState,
     kTnlCanChooseView},
    {kConsoleQuery, "&Query...", "Open a window with the entries that meet a filter", Icon::Filter,
     TNL_WM_QUERY, kTnlViewState, kTnlCanChooseView},
    {kConsoleRefresh, "&Refresh\tF5", "Read the entries again", Icon::Refresh, TNL_WM_REFRESH, kTnlViewState,
     kTnlCanRefresh},
    {kConsoleCascade, "&Cascade", "Let the windows overlap"},
    {kConsoleTile, "&Tile", "Show the windows side by side"},
    {kConsoleHelp, "&Help\tF1", "Show help", Icon::Help},
};

constexpr const OwnCommand* findOwnCommand(int id) {
    for (const OwnCommand& command : kOwnCommands)
        if (command.id == id) return &command;
    return nullptr;
}

/// The text for a command in a TNL_MENUHELP list.
inline std::string findMenuHelp(LRESULT list, TnlInstance instance, int command) {
    for (auto* entry = fromParam<const TNL_MENUHELP>(list); entry && instance && entry->command != 0; ++entry)
        if (entry->command == command) return std::string((*instance)[entry->stringId]);
    return "";
}

}  // namespace tamrel::console
