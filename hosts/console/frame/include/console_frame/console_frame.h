#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tconapi/console.h"
#include "window/icon.h"
#include "window/menu.h"
#include "window/window.h"

namespace tamrel {

/// A part of the suite that is a library and no module, and that the console offers in its Tools menu.
class ConsoleTool {
public:
    struct Entry {
        std::string menuText;
        std::string buttonText;  ///< Empty for no button.
        std::string statusText;
        Icon icon{};
    };

    virtual ~ConsoleTool() = default;
    virtual Entry entry() const = 0;
    virtual void open(HWND console) = 0;
    /// Called as often as the modules get TNL_CMD_TIMER.
    virtual void onTimer() {}
};

enum ConsoleCommand {
    kConsoleNew = 100,
    kConsoleOpen,
    kConsoleSaveAs,
    kConsoleClose,
    kConsoleExit,
    kConsoleAdd,
    kConsoleModify,
    kConsoleDelete,
    kConsoleFields,
    kConsoleQuery,
    kConsoleRefresh,
    kConsoleCascade,
    kConsoleTile,
    kConsoleHelp,
    kConsoleFirstDocument = 200,  ///< The list in the Window menu.
    kConsoleFirstAction = 1000,   ///< The entries of modules and tools; see commandOf().
};

/// The console's window: a frame for the modules' documents, whose menus and toolbar are built from the
/// modules' answers.
class ConsoleFrame : public Window {
public:
    static constexpr std::chrono::seconds kTimerInterval{30};

    /// Shows the window and loads the modules. One that cannot be loaded is reported and left out.
    explicit ConsoleFrame(const std::vector<std::string>& modules,
                          std::vector<std::unique_ptr<ConsoleTool>> tools = {});
    ~ConsoleFrame() override;

    /// The command of a module's or tool's menu item, by its text; 0 if there is none.
    int commandOf(std::string_view menuText) const;
    HWND activeDocument() const;
    std::string statusText() const;

private:
    /// A menu item of a module or tool.
    struct Action {
        ConsoleTool::Entry entry;
        bool configures = false;
        std::function<void()> run;
        std::function<void()> setHelpContext;
    };

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onCommand(int id, int code) override;
    void onTimer(int timer) override;
    void onDestroy() override;

    void loadModule(const std::string& name);
    void addModuleActions(ModuleHandle module);
    void buildMenus();
    void buildToolbar();
    void updateCommands();
    void updateDocumentMenu();
    void updateWindowMenu();
    void showStatusHelp(int command);
    void showTitle(std::string_view siteName);
    void runOwnCommand(int command);
    const Action* actionFor(int command) const;

    std::vector<std::unique_ptr<ConsoleTool>> tools_;
    std::vector<Action> actions_;
    Menu bar_;
    Menu* documentMenu_ = nullptr;
    Menu* windowMenu_ = nullptr;
    HMENU shownDocumentMenu_ = 0;
};

}  // namespace tamrel
