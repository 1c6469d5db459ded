// DTINV gives meaning to a workstation's items: as the fields of a table window, as detail pages and on
// paper. A workstation is its item list, with the header item. See docs/formats/inventory-fields.md.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/export.h"
#include "invdb/items.h"
#include "tefscal/field_file.h"
#include "tefscal/row_source.h"
#include "tlpr/report.h"
#include "velgui/property_sheet.h"

namespace tamrel {

// ---- The field catalog ----

TAMREL_API std::vector<std::string> DtInv_EnumCategories();
TAMREL_API std::vector<std::string> DtInv_EnumFields(std::string_view category);
/// As a table window shows it (ANSI); empty for a field that the workstation or the catalog lacks.
TAMREL_API std::string DtInv_GetField(const ItemList& workstation, const FieldName& field);
/// Negative, zero or positive. `field` is a place in the fields of the row source.
TAMREL_API int DtInv_CompareRecords(const ItemList& a, const ItemList& b, std::size_t field);

/// What the detail pages call the custom fields and the property tags (OEM).
TAMREL_API void DtInv_SetConfig(std::span<const FixedText<31>, invdb::kCustomFieldCount> customLabels);
TAMREL_API void DtInv_SetPropertyTagLabels(std::span<const FixedText<31>, invdb::kPropertyTagCount> labels);

enum InvPlatformBit : std::uint16_t { kInvDos = 1, kInvOs2 = 2, kInvMacintosh = 4, kInvWindows = 8 };
constexpr std::uint16_t kInvAllPlatforms = kInvDos | kInvOs2 | kInvMacintosh | kInvWindows;
/// From now on a field that none of these platforms has is not offered for columns and filters. Those that
/// name it already go on working, and the detail pages show all that a workstation has.
TAMREL_API void DtInv_SetPlatforms(std::uint16_t platforms);

/// Forgets the labels and the platforms.
TAMREL_API void DtInv_Release();

// ---- Table windows ----

/// Properties of the console while the detail dialog shows: the window that it came from, and its ItemList.
constexpr const char* kDetailParentProperty = "DT_ParentWnd";
constexpr const char* kDetailBlobProperty = "DT_BLOB";
/// The property of an inventory window that names its table window.
constexpr const char* kTableWindowProperty = "TableWindow";

/// The workstations of a database in the order of their keys, read through a handle of its own.
TAMREL_API std::unique_ptr<RowSource> DtInv_RowSource(const std::string& database);
/// Reads the workstation of a row of an inventory window afresh.
TAMREL_API std::optional<ItemList> DtInv_GetRecord(HWND window, std::size_t row);
/// The workstation of the detail dialog while that shows, else that of the window's current row.
TAMREL_API std::optional<ItemList> DtInv_GetCurrentRecord(HWND window);

// ---- The lists that the inventory module loads ----

struct FoundApplications : invdb::AppFoundFields {
    std::vector<std::uint32_t> ids;
};
using SoftwareList = std::vector<FoundApplications>;

struct SystemFileEntry {
    std::string key;
    std::uint32_t value = 0;
    Bytes data;
};
using SystemFileList = std::vector<SystemFileEntry>;

struct ConfigurationChange {
    Timestamp noticed;
    std::string field, before, after;
};
using ChangeLog = std::vector<ConfigurationChange>;

/// Appends an entry for each field that the set changes.
TAMREL_API void DtInv_AddChangeSet(ChangeLog& log, const ItemList& items, Timestamp noticed);

// ---- The detail dialog ----

/// The inventory module's exports that the pages call; tinv/tinv.h describes them.
struct DetailServices {
    void (*editNotes)(HWND page);
    void (*showSoftware)(HWND page, std::uint32_t choice);
    int (*clearSoftware)(HWND window);
    void (*showChangeLog)(HWND page);
    bool (*print)(HWND owner);
    int (*loadSoftware)(HWND window, const char* key, SoftwareList* list);
    int (*loadSystemFiles)(HWND window, const char* key, SystemFileList* list, std::uint32_t expected,
                           bool cancellable);
    int (*loadTrackedFiles)(HWND window, const char* key, ItemList* list);
    bool (*loadChangeLog)(HWND window, const char* key, ChangeLog* log);
    int (*viewTrackedFile)(HWND window, const invdb::TrackedFile* file);
    bool (*saveTrackedFile)(HWND window, const invdb::TrackedFile* file);
    bool (*deleteTrackedFile)(HWND window, const invdb::TrackedFile* file);
};

/// The controls of the pages, and of the dialogs that they lead to.
enum DetailControl {
    kDetailList = 100,
    kDetailPrint,
    kDetailNotes,
    kDetailSystemFiles,
    kDetailApplications,
    kDetailMainOnly,
    kDetailClear,
    kDetailClearAll,
    kDetailChangeLog,
    kDetailViewFile,
    kDetailSaveFile,
    kDetailDeleteFile,
    kDetailNotesText,
};

/// One page for each category. They show the workstation as it is whenever they come to the front; it and the
/// services must outlive them.
TAMREL_API std::vector<std::unique_ptr<PropertyPage>> DtInv_EnumPages(const ItemList& workstation,
                                                                      const DetailServices& services);
/// The category of a page; kAllCategories for any other window.
TAMREL_API int DtInv_CurrentPage(HWND page);
TAMREL_API void DtInv_ReloadPage(HWND page);

constexpr int kAllCategories = -1;

/// True when the user changed the text.
TAMREL_API bool DtInv_EditNotes(HWND owner, FixedText<513>& notes);

enum SoftwareChoice : std::uint32_t { kAllApplications, kMainApplications };
TAMREL_API void DtInv_ShowSoftware(HWND owner, const SoftwareList& list, std::uint32_t choice);

enum ChangeLogAnswer { kKeepChangeLog, kClearChangeLog, kClearAllChangeLogs };
TAMREL_API ChangeLogAnswer DtInv_ShowChangeLog(HWND owner, const ChangeLog& log, bool offerClearAll);

// ---- Printing ----

struct InventoryPrintJob {
    TLPR& report;
    const DetailServices& services;
    HWND window = 0;  ///< For the services.
    int category = kAllCategories;
    bool withDetails = false;       ///< The applications, the system files and the change log.
    std::function<bool()> advance;  ///< Called after each category; false stops.
};

/// Starts on a new page. False when the printer failed or the job was stopped.
TAMREL_API bool DtInv_PrintRecord(const ItemList& workstation, const InventoryPrintJob& job);

}  // namespace tamrel
