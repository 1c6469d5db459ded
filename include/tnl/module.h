#pragma once

// How the console, and whoever else hosts a console module, talks to one: numbered commands through a
// single export. Buffers and records belong to the sender; the module only fills them. A module answers 0
// to a command that it does not know.

#include <cstddef>
#include <cstdint>

#include "base/string_table.h"
#include "base/text.h"
#include "window/types.h"

namespace tamrel {

/// A module exports it as TNL_COMMANDPROC.
using TnlCommandProc = LRESULT(HWND console, std::uint16_t command, WPARAM wParam, LPARAM lParam);
constexpr const char* kTnlEntryName = "TNL_CommandProc";
constexpr const char* kTnlFilePattern = "*.tnl";

enum TnlCommand : std::uint16_t {
    TNL_CMD_LOAD = 1,
    TNL_CMD_UNLOAD = 2,
    TNL_CMD_MENUCOMMAND = 3,  ///< wParam: what the module answered for one of its two menu texts.
    TNL_CMD_GETBUTTONCOUNT = 4,
    TNL_CMD_GETBUTTON = 5,    ///< lParam: TNL_BUTTON.
    TNL_CMD_OPENDEFAULT = 6,  ///< wParam: a message to broadcast once it is open. Answers the window.
    TNL_CMD_FIRSTTIMESETUP = 7,
    TNL_CMD_GETMODULEID = 8,
    TNL_CMD_GETMENUCOUNT = 9,
    TNL_CMD_GETMENUTEXT = 10,  ///< lParam: kTnlMenuTextSize characters. Answers the menu command.
    TNL_CMD_GETFILETYPECOUNT = 11,
    TNL_CMD_GETFILETYPE = 12,  ///< wParam: the type, from 0; lParam: TNL_FILETYPE.
    TNL_CMD_GETMDICLASS = 13,  ///< lParam: kTnlClassNameSize characters.
    TNL_CMD_GETCONFIGMENUCOUNT = 15,
    TNL_CMD_GETCONFIGMENUTEXT = 16,  ///< As TNL_CMD_GETMENUTEXT; sent without a console window.
    TNL_CMD_CREATEDOCUMENT = 18,     ///< lParam: the path.
    TNL_CMD_OPENDOCUMENT = 19,       ///< lParam: the path.
    TNL_CMD_GETSIGNATURE = 20,       ///< lParam: TNL_SIGNATURE.
    TNL_CMD_CHECKEXTENSION = 21,
    TNL_CMD_GETHELPFILE = 22,  ///< lParam: TNL_HELPFILE.
    /// wParam: kTnlHelpMenu or kTnlHelpConfigMenu; lParam: a TnlInstance to set. Answers a TNL_MENUHELP list.
    TNL_CMD_HELP = 23,
    TNL_CMD_DISCARDCACHE = 24,
    TNL_CMD_SHOWITEM = 25,  ///< lParam: the item's key.
    TNL_CMD_DESPOOLERSUPPORT = 26,
    TNL_CMD_DESPOOLTFILE = 27,  ///< lParam: TCON_DESPOOL_FILE.
    TNL_CMD_GETREPTABLECOUNT = 28,
    TNL_CMD_GETREPTABLEINFO = 29,       ///< wParam: the table; lParam: TCON_REPTABLE.
    TNL_CMD_REPTABLECALLBACK = 30,      ///< wParam: the kind of call; lParam: TCON_REPTABLECALLBACK.
    TNL_CMD_DESPOOLTABLECALLBACK = 32,  ///< The same.
    TNL_CMD_LASTREPLICATION = 33,       ///< The commands of replication run from 26 to here.
    TNL_CMD_TIMER = 35,
    TNL_CMD_PREPAREDATABASE = 36,  ///< lParam: TCON_REPTABLE.
    TNL_CMD_SITESAVED = 38,
    TNL_CMD_SENDTESTFILES = 48,
    TNL_CMD_LOCKBUSY = 51,
    TNL_CMD_UNLOCKBUSY = 52,
    TNL_CMD_UNLOCKBUSYAFTERDESPOOL = 53,
    TNL_CMD_HASCHILDSITES = 54,
    TNL_CMD_GETPROTOCOLVERSION = 55,
    TNL_CMD_WANADDSITE = 3061,  ///< lParam: SITE_STRUCT.
    TNL_CMD_WANSITESDONE = 3062,
    TNL_CMD_WANSCHEDULE = 3063,
};

constexpr LRESULT kTnlProtocolVersion = 0x200;

/// The answers to TNL_CMD_GETMODULEID.
enum TnlModuleId : std::uint16_t {
    kReplicationModuleId = 2,
    kWanSetupModuleId = 3,
    kInventoryModuleId = 200,
    kDistributionModuleId = 210,
    kMeteringModuleId = 220,
};

/// What our modules answer for their menu text and for their configuration menu text.
constexpr std::uint16_t kTnlOpenCommand = 10;
constexpr std::uint16_t kTnlConfigureCommand = 11;

constexpr std::size_t kTnlMenuTextSize = 128;
constexpr std::size_t kTnlClassNameSize = 255;
constexpr WPARAM kTnlHelpMenu = 1;
constexpr WPARAM kTnlHelpConfigMenu = 2;

/// What a host needs of a module's instance: its numbered texts.
using TnlInstance = const StringTable*;

struct TNL_BUTTON {
    static constexpr std::uint16_t kUsualKind = 18;

    std::uint16_t command = 0;  ///< Sent with TNL_CMD_MENUCOMMAND when the button is pressed.
    std::uint16_t kind = 0;
    Icon face{};
    FixedText<256> label;
};

struct TNL_FILETYPE {
    static constexpr std::uint16_t kUsualKind = 7;

    std::uint16_t kind = 0;
    FixedText<65> description;  ///< "LAN Inventory (*.inv)"
    FixedText<65> pattern;      ///< "*.inv"
};

struct TNL_SIGNATURE {
    FixedText<4> extension;  ///< The sender's.
    std::uint32_t tag = 0;
    std::uint16_t version = 0;
};

/// A table of these ends with a zero entry.
struct TNL_HELPCONTEXT {
    std::uint16_t context = 0;
    std::uint32_t topic = 0;
};

struct TNL_HELPFILE {
    const char* file = "";
    const TNL_HELPCONTEXT* contexts = nullptr;
};

/// The status line's text for a menu command. A list of these ends with a zero entry.
struct TNL_MENUHELP {
    std::uint16_t command = 0;
    std::uint16_t stringId = 0;
};

}  // namespace tamrel
