// TINV, the console's LAN inventory module: what it exports besides the commands of tnl/module.h.
//
// A workstation is its item list, with the header item (invdb/items.h). Keys are OEM, paths ANSI. A `window`
// is an inventory window, or any window of the detail dialog; any other stands for the default database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/export.h"
#include "dtinv/dtinv.h"
#include "tnl/module.h"

namespace tamrel {

class ProgressBox;
struct SWINV_IDMAP;

constexpr int kInvOk = 0;
constexpr int kInvFailed = -1;

// ---- The module ----

TAMREL_EXPORT LRESULT TNL_COMMANDPROC(HWND console, std::uint16_t command, WPARAM wParam, LPARAM lParam);
/// Loads are counted. Both answer 1.
TAMREL_EXPORT int INVPROCESSLOADCOMMAND(HWND console);
TAMREL_EXPORT int INVPROCESSUNLOADCOMMAND(HWND console);
TAMREL_EXPORT TnlInstance INV_LIBINSTANCE();
/// Creates the default database. False if there was nothing to do.
TAMREL_EXPORT bool HARDINVFIRSTIME(HWND console);
/// Writes INVENTRY.FLD if it is missing. False, after a message, if that fails.
TAMREL_EXPORT bool INV_CREATEEXTERNALFILES();

// ---- The shared database ----

/// The process has one open database. Opens of its path are counted; an open of another path closes it
/// whatever its count. A file of an old format is handed to the converter, and the open fails. A quiet open
/// asks nothing, shows no failure, and creates a missing file.
TAMREL_EXPORT int INVOPENEX(const char* path, bool quiet);
TAMREL_EXPORT int INVOPEN(const char* path);
TAMREL_EXPORT int INVCLOSE();

enum InvStampMode : std::uint16_t { kInvRawStamps, kInvManagedStamps };
/// Sets or clears kDbRawStamps, now and for later opens; another mode changes nothing. Answers the flags as
/// they were. The first two arguments have no meaning.
TAMREL_EXPORT std::uint16_t INVSETOPENFLAGS(std::uint16_t, std::uint16_t, std::uint16_t mode);

/// Reads the invdb::ListPart bits of the workstation at a position, and keeps the handle's current record.
/// True only if the main part was among them. `stamp` may be null.
TAMREL_EXPORT bool INVGETBLOBEX(PSP* psp, DbRecordNumber position, ItemList* list, std::uint16_t parts,
                                TDBREPLICATE* stamp);
/// These two open the database quietly.
TAMREL_EXPORT bool INVGETBLOB(const char* path, DbRecordNumber position, ItemList* list);
TAMREL_EXPORT bool INVGETREPLICATIONINFO(const char* path, DbRecordNumber position, TDBREPLICATE* stamp);
/// Stores the list of a workstation that the database has.
TAMREL_EXPORT bool INV_SAVEENTRY(const ItemList* list, const char* path);

// The loaders empty the list first. They fail only if the database cannot be opened, and pass over a record
// that cannot be read.

TAMREL_EXPORT int INV_SWINVLOAD(HWND window, const char* key, SoftwareList* list, bool hourglass);
TAMREL_EXPORT int INV_SWINVAPPLOAD(HWND window, const char* key, SoftwareList* list);
/// What was loaded before the user cancelled is kept.
TAMREL_EXPORT int INV_SYSITEMSLOAD(HWND window, const char* key, SystemFileList* list, std::uint32_t expected,
                                   bool cancellable);
/// Each invdb::TrackedFile is an item of tag 0.
TAMREL_EXPORT int INV_TRACKEDFILESLOAD(HWND window, const char* key, ItemList* list);
TAMREL_EXPORT bool INV_DELTALOAD(HWND window, const char* key, ChangeLog* log);

// ---- Inventory windows ----

constexpr const char* kInventoryWindowClass = "INV_MDIChildClass";
constexpr std::size_t kInvPathSize = 256;

enum InventoryCommand {
    kInvPublishers = 10,
    kInvApplications,
    kInvDetailItem,
    kInvMerge,
    kInvTable = 101,
    kInvDetail,
    kInvDelete,
    kInvFields,
    kInvQuery,
    kInvRefresh,
};

/// Opens a database or table view; 0 on failure. A completion message other than 0 is then broadcast.
TAMREL_EXPORT HWND INV_MDIEXECUTE(HWND console, const char* path, bool forOtherProgram,
                                  UINT completionMessage);
TAMREL_EXPORT LRESULT INV_MDIWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// The inventory window that holds a window; otherwise the console's active document.
TAMREL_EXPORT HWND INV_GETMDICHILD(HWND window);
/// Fills kInvPathSize bytes with the window's database.
TAMREL_EXPORT bool INV_GETFILENAME(HWND window, char* path);
TAMREL_EXPORT int INV_REFRESH(HWND window, std::uint16_t databaseId);
/// Orders two workstations by a field of the table window.
TAMREL_EXPORT int INVCOMPARE(const ItemList* a, const ItemList* b, std::uint32_t field);
/// Asks, and deletes the selected workstations. Fails if the database cannot be opened.
TAMREL_EXPORT int INV_DELETERECORD(HWND window);

// ---- The detail dialog, of which there is one at a time ----

TAMREL_EXPORT int INV_DISPLAYDIALOG(HWND window);
/// The list follows the changes that the user makes.
TAMREL_EXPORT int INV_DISPLAYDIALOGFROMBLOB(HWND window, ItemList* workstation);
/// Null while none shows.
TAMREL_EXPORT PropertySheet* INV_GETCPL();

// These act on the dialog's workstation, or without the dialog on the window's current one.

TAMREL_EXPORT void INV_NOTESEDIT(HWND page);
TAMREL_EXPORT void INV_SOFTWAREDETAIL(HWND page, std::uint32_t choice);
TAMREL_EXPORT void INV_DELTADETAIL(HWND page);
TAMREL_EXPORT int INV_SWINVCLEAR(HWND window);

enum PrintRangeControl { kPrintCategory = 17000, kPrintWorkstation, kPrintAllWorkstations, kPrintDetails };
/// Asks for the range and the printer. False when no report was started.
TAMREL_EXPORT bool INV_PRINT(HWND owner);

// ---- Tracked files ----

enum TrackedViewerControl { kTrackedPath = 12000, kTrackedFrame, kTrackedViewer, kTrackedViewAs };

TAMREL_EXPORT int INV_VIEWTRACKEDFILE(HWND window, const invdb::TrackedFile* file);
TAMREL_EXPORT bool INV_SAVEASTRACKEDFILE(HWND window, const invdb::TrackedFile* file);
TAMREL_EXPORT bool INV_DELETETRACKEDFILE(HWND window, const invdb::TrackedFile* file);

// ---- The agents' settings ----

/// The labels (OEM, 31 bytes each) of the five custom fields, and of the eleven property tags.
TAMREL_EXPORT void INVGETCUSTOMLABELS(char* labels);
TAMREL_EXPORT void INVGETPROPERTYTAGLABELS(char* labels);

/// The InvPlatformBit of each platform whose fields the console is to list; all of them when none was chosen.
TAMREL_EXPORT std::uint16_t INV_GETPLATFORMS();

// ---- Copying ----

/// Replaces the target's copy of a workstation by the source's. A copy is never cut short by a cancel, which
/// is answered with false before it begins. `progress` and `map` may be null.
TAMREL_EXPORT bool INV_COPYRECORD(ProgressBox* progress, std::uint32_t position, PSP* source, PSP* target,
                                  const invdb::WorkstationHeader* header, bool withApplications,
                                  const SWINV_IDMAP* map);
// These answer false after any failure or cancel.
TAMREL_EXPORT bool INV_MERGE(HWND window);
TAMREL_EXPORT bool INV_SAVEAS(HWND window);
/// Writes the workstations that the window shows to a new database.
TAMREL_EXPORT bool INV_SAVEASFILE(HWND window, const char* path);

/// A host that draws the rows itself gives an inventory window this property, a `const
/// std::vector<FieldName>*`.
constexpr const char* kInvFieldDataProperty = "FieldData";
/// It then has the window format those fields of a row. lParam: INV_ROWREQUEST. Answers 0 without the
/// property.
constexpr UINT INV_WM_FORMATROW = 1565;

struct INV_ROWREQUEST {
    const ItemList* workstation = nullptr;
    std::vector<std::string> cells;  ///< Receives one text for each field.
};

}  // namespace tamrel
