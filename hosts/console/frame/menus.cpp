// The console's menus, toolbar and status line.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

#include "base/format.h"
#include "commands.h"
#include "console_frame/console_frame.h"
#include "documents.h"
#include "window/qt_bridge.h"

namespace tamrel {
namespace {

constexpr int kSeparator = 0;
constexpr int kToolbarIconSize = 24;
// A mnemonic is a single character, so the digits end at 9.
constexpr std::size_t kMostNumberedDocuments = 9;

// An id without an entry in the command table becomes a separator. kSeparator relies on that, and
// a mistyped id would show up as a line in the menu.
void addOwnCommands(Menu& menu, std::initializer_list<int> ids) {
    for (const int id : ids) {
        if (const console::OwnCommand* const command = console::findOwnCommand(id))
            menu.add(id, command->text, 0, command->icon);
        else
            menu.addSeparator();
    }
}

// Copies a document's menu, submenus included, and shifts its commands into the console's document
// range. The document's command 12 becomes kTnlDocumentCommandBase + 12, and onCommand() takes the
// base off again before it sends the command back.
void copyDocumentMenu(HMENU from, Menu& to) {
    for (const MenuItem& item : GetMenuItems(from)) {
        if (item.submenu)
            copyDocumentMenu(item.submenu, to.addSubmenu(item.text));
        else if (item.command == 0)
            to.addSeparator();
        else
            to.add(kTnlDocumentCommandBase + item.command, item.text, item.enabled ? 0 : MF_GRAYED);
    }
}

/// What a document says that it shows, for the status line. Some end it with a dash that leads nowhere.
std::string captionOf(HWND document) {
    FixedText<kTnlTitleSize> title;
    SendMessage(document, TNL_WM_GETTITLE, 0, toParam(title.chars));
    // "Books - " is cut to "Books". If the title is nothing but spaces and dashes, the search
    // gives npos, which plus 1 is 0, and the caption is empty.
    return std::string(title.view().substr(0, title.view().find_last_not_of(" -") + 1));
}

}  // namespace

void ConsoleFrame::buildMenus() {
    addOwnCommands(bar_.addSubmenu("&File"),
                   {kConsoleNew, kConsoleOpen, kConsoleSaveAs, kConsoleClose, kSeparator, kConsoleExit});
    addOwnCommands(bar_.addSubmenu("&Edit"), {kConsoleAdd, kConsoleModify, kConsoleDelete});
    addOwnCommands(bar_.addSubmenu("&View"), {kConsoleFields, kConsoleQuery, kSeparator, kConsoleRefresh});
    // Keeps a fixed place between View and Tools; updateDocumentMenu() fills and names it. From
    // here on updateCommands() no longer returns early. The stored pointer needs bar_ to leave its
    // submenus where they are while more are added.
    documentMenu_ = &bar_.addSubmenu("");
    documentMenu_->setTitle("");
    Menu& tools = bar_.addSubmenu("&Tools");
    Menu& configure = bar_.addSubmenu("&Configure");
    windowMenu_ = &bar_.addSubmenu("&Window");
    addOwnCommands(bar_.addSubmenu("&Help"), {kConsoleHelp});

    // Runs through the same numbers as actionFor(), so a menu command leads straight back to its
    // action.
    for (int command = kConsoleFirstAction; const Action* const action = actionFor(command); ++command)
        (action->configures ? configure : tools).add(command, action->entry.menuText, 0, action->entry.icon);
    for (Menu* const menu : {&tools, &configure})
        if (GetMenuItems(menu->handle()).empty()) menu->setTitle("");
    // Decided here once, because the constructor has loaded its modules before it builds the
    // menus.
    for (const int command : {kConsoleNew, kConsoleOpen})
        EnableMenuItem(bar_.handle(), command, console::hasDocumentTypes());
    SetMenu(handle(), bar_.handle());
}

void ConsoleFrame::buildToolbar() {
    QMainWindow* const frame = mainWindowOf(handle());
    QToolBar* const toolbar = frame->addToolBar("Toolbar");
    toolbar->setMovable(false);
    toolbar->setIconSize({kToolbarIconSize, kToolbarIconSize});
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->toggleViewAction()->setVisible(false);
    // The button is the menu item's own QAction, so enabling or greying that action affects both.
    // This is why the menus must exist first.
    const auto addButton = [&](int command, std::string_view statusText) {
        QAction* const action = actionOf(bar_.handle(), command);
        action->setStatusTip(toQString(statusText));
        toolbar->addAction(action);
        return action;
    };

    // The icon text is what the toolbar shows; the menu keeps the full text of the item.
    for (int command = kConsoleFirstAction; const Action* const action = actionFor(command); ++command)
        if (!action->entry.buttonText.empty())
            addButton(command, action->entry.statusText)->setIconText(toQString(action->entry.buttonText));
    toolbar->addSeparator();
    // The result of findOwnCommand() is used unchecked, so each id listed here needs an entry in
    // the command table.
    for (const int command :
         {kConsoleAdd, kConsoleModify, kConsoleDelete, kConsoleFields, kConsoleQuery, kConsoleRefresh})
        addButton(command, console::findOwnCommand(command)->statusText);
    // Plain text, so that a title with angle brackets is not taken for markup. As a permanent
    // widget it stays visible beside the temporary messages of showStatusHelp(). updateCommands()
    // finds it by its type, so a second QLabel in the status bar could be mistaken for it.
    auto* const caption = new QLabel;
    caption->setTextFormat(Qt::PlainText);
    frame->statusBar()->addPermanentWidget(caption);
    frame->statusBar()->show();
}

void ConsoleFrame::updateCommands() {
    if (!documentMenu_) return;  // Still loading the modules.
    const HWND document = activeDocument();
    updateDocumentMenu();
    updateWindowMenu();
    // The document answers with a set of bits for each kind of state. An answer of 6 enables a
    // command whose flag is 2 and greys one whose flag is 1.
    for (const console::OwnCommand& command : console::kOwnCommands) {
        if (command.message)
            EnableMenuItem(bar_.handle(), command.id,
                           SendMessage(document, TNL_WM_GETSTATE, command.stateKind) & command.stateFlag);
    }
    for (const int command : {kConsoleClose, kConsoleCascade, kConsoleTile})
        EnableMenuItem(bar_.handle(), command, document != 0);
    // Comes after updateDocumentMenu(), so that the document is handed a bar that already has its
    // own entries.
    SendMessage(document, TNL_WM_INITMENU, bar_.handle());
    mainWindowOf(handle())->statusBar()->findChild<QLabel*>()->setText(toQString(captionOf(document)));
}

void ConsoleFrame::updateDocumentMenu() {
    TNL_DOCUMENTMENU wanted;
    // A document that declines may have written to the structure, so it is reset.
    if (!SendMessage(activeDocument(), TNL_WM_GETMENU, 0, toParam(&wanted))) wanted = {};
    // Remembers the new menu and compares it with the former one. Two windows with the same menu
    // handle share the copy, and switching between them rebuilds nothing.
    if (std::exchange(shownDocumentMenu_, wanted.menu) == wanted.menu) return;
    documentMenu_->clear();
    copyDocumentMenu(wanted.menu, *documentMenu_);
    documentMenu_->setTitle(wanted.title);
}

void ConsoleFrame::updateWindowMenu() {
    windowMenu_->clear();
    addOwnCommands(*windowMenu_, {kConsoleCascade, kConsoleTile, kSeparator});
    const std::vector<HWND> documents = TCon_GetViews();
    // The place counts the skipped views too, because onCommand() uses it as an index into the
    // same list. If the second of three views is no child of the MDI client, the third is still
    // command 202 and is labelled 3.
    for (std::size_t place = 0; place < documents.size(); ++place) {
        if (!IsChild(TCon_GetMDIClient(), documents[place])) continue;
        // A doubled ampersand is shown as one; otherwise R&D would lose it and underline the D.
        const std::string title = replaceAll(GetWindowText(documents[place]), "&", "&&");
        windowMenu_->add(kConsoleFirstDocument + static_cast<int>(place),
                         place < kMostNumberedDocuments ? formatText("&%u %s", place + 1, title) : title,
                         documents[place] == activeDocument() ? MF_CHECKED : 0);
    }
}

void ConsoleFrame::showStatusHelp(int command) {
    std::string text;
    if (command >= kTnlDocumentCommandBase) {
        TnlInstance instance = nullptr;
        const LRESULT list = SendMessage(activeDocument(), TNL_WM_GETMENUHELP, 0, toParam(&instance));
        text = console::findMenuHelp(list, instance, command);
    } else if (const Action* const action = actionFor(command)) {
        text = action->entry.statusText;
        // Tools leave this function empty, and calling an empty std::function throws.
        if (action->setHelpContext) action->setHelpContext();
    } else if (const console::OwnCommand* const own = console::findOwnCommand(command)) {
        text = own->statusText;
    }
    // An unknown command leaves the text empty, which clears the message of the item before it.
    mainWindowOf(handle())->statusBar()->showMessage(toQString(text));
}

std::string ConsoleFrame::statusText() const {
    // Gives the temporary message alone, not the caption of the active document.
    return fromQString(mainWindowOf(handle())->statusBar()->currentMessage());
}

}  // namespace tamrel
