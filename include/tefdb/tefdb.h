// TEFDB7, the schema layer: several named tables in one database file, described inside that file.
//
// New code declares its tables as in tefdb/definition.h and uses them through tefdb/table.h. These exports
// serve code that learns a table's fields at run time, such as a viewer.
//
// Every call on a handle clears its engineError first. Without a handle, a call that answers a status answers
// kTdbNoObject, and one that answers a number answers 0.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "base/string_table.h"
#include "dbengine/types.h"
#include "tefdb/types.h"
#include "window/types.h"

namespace tamrel {

/// A table's number (up to 0xFFFF), or its internal name as made by tdbTableNamed().
using TdbTableId = std::uintptr_t;

inline TdbTableId tdbTableNamed(const char* name) {
    return reinterpret_cast<TdbTableId>(name);
}

// Handles.

/// Opens a database with the engine's open flags. Answers null only for a null path or another kind than
/// kTdbObjectKind; otherwise the handle's status tells whether the file is open. When it is missing, the
/// first SCHMADDTABLEENTRY creates it.
TAMREL_EXPORT TEFDB* TDBINIT(const char* secondText, const char* path, std::uint32_t openFlags,
                             std::uint16_t kind);
TAMREL_EXPORT TdbStatus TDBDONE(TEFDB* handle);

/// Selects a table on a new handle, stored in *tableHandle, or on this one when tableHandle is null. Handles
/// of one database share its locks, its raw mode, its index cursors and its current record.
TAMREL_EXPORT TdbStatus SCHMOPENTABLE(TEFDB* handle, TdbTableId table, SCHMFLDINFO* fields,
                                      TEFDB** tableHandle);
TAMREL_EXPORT TdbStatus SCHMCLOSETABLE(TEFDB* handle);

/// Selects a table. `fields` has one descriptor for each of the table's fields, and is used in place, as are
/// its buffers, while the table is current. When it is null the layer provides both; see SCHMGETFIELDINFO.
TAMREL_EXPORT TdbStatus SCHMSETCURRENTTBL(TEFDB* handle, TdbTableId table, SCHMFLDINFO* fields);

/// Between on and off, a database that this handle creates is refused to others with kTdbBeingCreated.
TAMREL_EXPORT TdbStatus SCHMCRITICALSECTION(TEFDB* handle, std::uint16_t on);

struct TDBSHAREDDB {
    DBSESSION* session;
    PSP* psp;
};

/// Closes the handle's own database and works on one that the caller has open, and closes later, instead.
TAMREL_EXPORT TdbStatus TDBSHAREDB(TEFDB* handle, const TDBSHAREDDB* database);
/// kTdbErrorLevelSilent stops the handle's trace lines. Answers the level.
TAMREL_EXPORT std::uint32_t TDBSETERRORLEVEL(TEFDB* handle, std::uint32_t level);
/// In raw mode a replication stamp is an ordinary field. Answers 0x80 when the mode was on, else 0.
TAMREL_EXPORT std::uint16_t TDBSETRAWMODE(TEFDB* handle, std::uint16_t on);

// Records. `mode` is a DbFindMode and `direction` a DbSkip.

/// Makes a record current; TDBRECORDREAD fetches it. keyLength counts for a binary key only.
TAMREL_EXPORT TdbStatus TDBRECORDFIND(TEFDB* handle, std::uint32_t index, const void* key, std::uint16_t mode,
                                      std::uint16_t keyLength);
TAMREL_EXPORT TdbStatus TDBRECORDSKIP(TEFDB* handle, std::uint32_t index, std::uint16_t direction);
/// As TDBRECORDSKIP, but passes over records that are marked deleted.
TAMREL_EXPORT TdbStatus TDBRECORDSKIPEX(TEFDB* handle, std::uint32_t index, std::uint16_t direction);
TAMREL_EXPORT TdbStatus TDBRECORDREAD(TEFDB* handle);
TAMREL_EXPORT TdbStatus TDBRECORDADD(TEFDB* handle);
TAMREL_EXPORT TdbStatus TDBRECORDUPDATE(TEFDB* handle);
TAMREL_EXPORT TdbStatus TDBRECORDDELETE(TEFDB* handle);

/// The position of the current record, or -1. It stays valid as long as the record exists.
TAMREL_EXPORT std::int32_t TDBRECORDGET(TEFDB* handle);
/// Makes a record current. The index cursors stay where they are.
TAMREL_EXPORT TdbStatus TDBRECORDSET(TEFDB* handle, std::int32_t position);
/// The records of the whole file, the schema's included; -1 on failure.
TAMREL_EXPORT std::int32_t TDBRECORDCOUNT(TEFDB* handle);
/// The records of the current table, those marked deleted included. Moves the primary index's cursor.
TAMREL_EXPORT std::uint32_t TDBTBLRECORDCOUNT(TEFDB* handle);
/// A number that the file has never given out; -1 on failure.
TAMREL_EXPORT std::int32_t TDBUNIQUEIDGET(TEFDB* handle);

/// Copies between field buffers and a flat buffer in which each field takes its maximum size.
TAMREL_EXPORT TdbStatus TDBCOPYRECORDEX(TEFDB* handle, void* flat, SCHMFLDINFO* fields, std::uint32_t size,
                                        std::uint16_t toFlat);
TAMREL_EXPORT TdbStatus TDBCOPYRECORD(TEFDB* handle, void* flat, SCHMFLDINFO* fields, std::uint32_t size);
/// kTdbFailed as soon as a value does not fit its destination.
TAMREL_EXPORT TdbStatus TDBCOPYRECORDVIAFIELDS(TEFDB* handle, SCHMFLDINFO* destination,
                                               const SCHMFLDINFO* source);

// Locks. The two tests answer the engine's status. A transaction undoes nothing.

TAMREL_EXPORT TdbStatus TDBFILELOCK(TEFDB* handle);
TAMREL_EXPORT TdbStatus TDBFILEUNLOCK(TEFDB* handle);
TAMREL_EXPORT TdbStatus TDBREADLOCK(TEFDB* handle);
TAMREL_EXPORT TdbStatus TDBREADUNLOCK(TEFDB* handle);
TAMREL_EXPORT TdbStatus TDBRECORDLOCK(TEFDB* handle);
TAMREL_EXPORT TdbStatus TDBRECORDUNLOCK(TEFDB* handle);
TAMREL_EXPORT int TDBRECORDTEST(TEFDB* handle);
TAMREL_EXPORT TdbStatus TDBSEMAPHORELOCK(TEFDB* handle, std::uint32_t semaphore);
TAMREL_EXPORT TdbStatus TDBSEMAPHOREUNLOCK(TEFDB* handle, std::uint32_t semaphore);
TAMREL_EXPORT int TDBSEMAPHORETEST(TEFDB* handle, std::uint32_t semaphore);
TAMREL_EXPORT TdbStatus TDBTRANSACTIONBEGIN(TEFDB* handle);
TAMREL_EXPORT TdbStatus TDBTRANSACTIONEND(TEFDB* handle, std::uint16_t success);

// The schema.

/// Adds a table, creating the file if need be, and selects it with the entry's descriptors as its fields.
/// kTdbAddFailed when a table of that number exists.
TAMREL_EXPORT TdbStatus SCHMADDTABLEENTRY(TEFDB* handle, const SCHMTABLEENTRY* entry);
/// Appends index definitions to the file.
TAMREL_EXPORT TdbStatus SCHMADDSIDXENTRIES(TEFDB* handle, const SCHMIDX* indexes, std::uint16_t count);

/// Answers nonzero to go on. The handle's lpszInternalTblName and dwPrimIdx name the table.
using TdbTableCallback = int (*)(HWND window, TEFDB* handle, void* userData);

/// Calls back for each table in the order of their names. kTdbNoMoreRecords when there is none.
TAMREL_EXPORT TdbStatus SCHMENUMTBLS(HWND window, TEFDB* handle, TdbTableCallback callback, void* userData);

/// Describes a field of the current table, counting the visible fields only. size is SCHMFIELDDETAILS::kSize.
TAMREL_EXPORT TdbStatus SCHMGETFIELDINFO(TEFDB* handle, std::uint16_t number, SCHMFIELDDETAILS* details,
                                         std::uint16_t size);
TAMREL_EXPORT TdbStatus SCHMGETFIELDINFOEX(TEFDB* handle, std::uint16_t number, SCHMFIELDDETAILS* details,
                                           std::uint16_t size, std::uint16_t includeHidden);
TAMREL_EXPORT std::uint32_t SCHMGETUSERDATALEN(TEFDB* handle, const SCHMFLDINFO* field);

/// Stores a value list; `texts` holds `count` zero-terminated ANSI texts in textLength bytes.
TAMREL_EXPORT TdbStatus SCHMADDQUERYINFO(TEFDB* handle, const char* name, std::uint32_t operators,
                                         std::uint32_t count, const std::uint32_t* values,
                                         std::uint32_t textLength, const char* texts);
/// Tells a value list's operators and length, and one of its entries. The current record is kept.
TAMREL_EXPORT TdbStatus SCHMGETQUERYINFO(TEFDB* handle, const char* name, std::uint16_t entry,
                                         SCHMQUERYINFO* info, std::uint16_t size);

/// Builds a list for a table entry from the texts first to first + count - 1: those of `source`, or without
/// one those of `texts`, converted from OEM. Sets *size, and *block unless `block` is null; release the block
/// with std::free().
TAMREL_EXPORT TdbStatus SCHMLOADSTRINGS(const StringTable* source, char** block, std::uint32_t* size,
                                        const char* const* texts, std::uint16_t first, std::uint16_t count);

// Values. A text that is answered is ANSI, and is cut to fit `size` with its terminator. A text that is given
// is in the character set of the stored values, OEM.

TAMREL_EXPORT TdbStatus TDBCONVERTTOASCII(TEFDB* handle, const SCHMFLDINFO* field, char* buffer,
                                          std::uint16_t size);
/// A text that sorts like the value.
TAMREL_EXPORT TdbStatus TDBCONVERTTOSORT(TEFDB* handle, const SCHMFLDINFO* field, char* buffer,
                                         std::uint16_t size);
/// kTdbFailed for a type that has no text form, or when `size` is too small for a value of the type.
TAMREL_EXPORT TdbStatus TDBCONVERTFROMASCII(TEFDB* handle, const SCHMFLDINFO* field, const char* text,
                                            void* value, std::uint16_t size);
/// Tests the field's value against a filter condition; `number` serves an enumeration when there is no text.
/// Leaves *result as it was when the field cannot be compared or a module that is needed is missing.
TAMREL_EXPORT TdbStatus TDBEVALUATE(TEFDB* handle, const SCHMFLDINFO* field, const char* text,
                                    std::uint32_t number, std::uint32_t operation, std::uint16_t* result);

// Copying.

/// Copies every table's definition, and the records of the tables that have a replication stamp. Each copied
/// record is stamped with the request's site; one marked deleted stays so.
TAMREL_EXPORT TdbStatus TDBCOPYDATABASE(TDBCOPYREQUEST* request);
/// Copies a table's definition, and leaves the table current on both handles.
TAMREL_EXPORT TdbStatus SCHMCOPYTABLE(TEFDB* source, TEFDB* target, TdbTableId table);

/// The steps of TDBCOPYDATABASE. The callbacks' user data is the TDBCOPYDATA.
TAMREL_EXPORT TdbStatus TDBCOPYINIT(TDBCOPYDATA* copy);
TAMREL_EXPORT TdbStatus TDBCOPYDONE(TDBCOPYDATA* copy);
TAMREL_EXPORT TdbStatus TDBCOPYTABLE(TDBCOPYDATA* copy);
TAMREL_EXPORT TdbStatus TDBCOPYBUFFERS(TDBCOPYDATA* copy);
TAMREL_EXPORT int TDBCOPYSCHEMASCB(HWND window, TEFDB* handle, void* copy);
TAMREL_EXPORT int TDBCOPYENUMTABLESCB(HWND window, TEFDB* handle, void* copy);

// Validation. Each finding is traced when TEFDB7.ini sets DebugTrace.

TAMREL_EXPORT TdbStatus TDBVALIDATETEFDB(TEFDB* handle);
TAMREL_EXPORT TdbStatus SCHMVALIDATESCHM(TEFDB* handle, std::uint16_t* cleared);
TAMREL_EXPORT TdbStatus SCHMVALIDATEINDEX(TEFDB* handle);
TAMREL_EXPORT TdbStatus SCHMVALIDATESEG(TEFDB* handle, const SCHMSEGFLDS* segments, std::uint16_t count);
/// The place of the index in the list, counted from 1; 0 when it is not there.
TAMREL_EXPORT std::uint32_t SCHMVERIFYIDXIDEXISTS(const SCHMIDX* indexes, std::uint32_t number,
                                                  std::uint32_t count);

// Dialogs.

/// Lets the user choose a table. Answers 1 with the choice in the handle's lpszInternalTblName and dwPrimIdx,
/// not yet selected, or 0.
TAMREL_EXPORT int SCHMTABLESELECT(HWND owner, TEFDB* handle);
/// The same with a field for a file name, which is left in the handle's lpszDBFile and offered next time. The
/// tables are those of the open database whatever the name, and none while it is empty.
TAMREL_API bool chooseNameAndTable(HWND owner, TEFDB* handle);
/// The enumeration callbacks of both dialogs. Each adds the table to its list in the dialog `window`.
TAMREL_EXPORT int SCHMENUMTBLPROC(HWND window, TEFDB* handle, void* userData);
TAMREL_EXPORT int SCHMCOMBOTBLPROC(HWND window, TEFDB* handle, void* userData);
/// Asks for a database and shows its records one at a time.
TAMREL_EXPORT TdbStatus SCHMFORMVIEW(HWND owner);
/// The procedures of the table chooser, the question for a database and the record browser.
TAMREL_EXPORT LRESULT SCHMTABLEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
TAMREL_EXPORT LRESULT SCHMOPENFILEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
TAMREL_EXPORT LRESULT SCHMFORMPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tamrel
