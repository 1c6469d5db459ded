// The engine's interface beneath the record interface: entries of key, record pointer and data in an index.
//
// Each call returns its status and leaves it in the handle. An index is 1 to 30; keys are in the machine's
// byte order. A call that reaches an entry sets the handle's key, recordPointer, dataLength and
// returnedLength, and copies as much of the data as fits.
#pragma once

#include <array>
#include <cstdint>

#include "base/export.h"
#include "dbengine/types.h"

namespace tamrel {

enum DbWordOrder { kDbIntelOrder = 1, kDbOtherOrder = 2, kDbMachineOrder = 3 };
enum DbAddKind { kDbChange = 1, kDbSave = 2, kDbAddUnique = 3, kDbAddDuplicate = 4, kDbChangeCurrent = 5 };

constexpr int kDbHandleOpen = 'O';
constexpr int kDbHandleClosed = 'C';

/// The start of a file, as it is stored.
using DbHeaderImage = std::array<std::uint8_t, 512>;

// Handles opened here belong to no session and have the engine's own options: freed record numbers are used
// again, emptied nodes stay in the tree, and a shared record must be locked before it is changed. No
// signature is compared, and a file that an interrupted write has damaged opens, so that it can be checked.

/// `flags` may hold kDbReadOnly, kDbExclusive and kDbAllowUpgrade.
TAMREL_EXPORT DbStatus BOPEN(PSP* psp, const char* path, std::uint16_t flags, const INDEXLIST* indexes);
TAMREL_EXPORT DbStatus BCREATE(PSP* psp, const char* path, std::uint16_t flags, int wordOrder,
                               const INDEXLIST* indexes);
/// These two open for exclusive use.
TAMREL_EXPORT DbStatus COPEN(PSP* psp, const char* path);
TAMREL_EXPORT DbStatus CCREATE(PSP* psp, const char* path);
TAMREL_EXPORT DbStatus MCLOSE(PSP* psp);
/// kDbHandleOpen, kDbHandleClosed, or kDbInvalidHandle for one that names no open file.
TAMREL_EXPORT int CHECKPSP(const PSP* psp);
/// Both wait until no other process holds the write lock; kDbFailed when the time is up.
TAMREL_EXPORT DbStatus WAITLOWLOCK(PSP* psp);
TAMREL_EXPORT DbStatus STRTOPEN(PSP* psp);

/// Writes what an exclusive handle below security level 4 has held back.
TAMREL_EXPORT DbStatus CFLUSH(PSP* psp);
/// Sets the handle's security level, 0 to 4.
TAMREL_EXPORT DbStatus CSETFILE(PSP* psp, int level);
/// Sets how many nodes of each file are cached, 100 at first; kDbFailed while a file is open.
TAMREL_EXPORT DbStatus BTBUFNUM(int nodes);

/// kDbKeyExists if the key exists with any record pointer.
TAMREL_EXPORT DbStatus CUNQADD(PSP* psp, int index, const void* key, std::int32_t record, const void* data,
                               int length);
/// kDbKeyExists if the key exists with this record pointer.
TAMREL_EXPORT DbStatus CDUPADD(PSP* psp, int index, const void* key, std::int32_t record, const void* data,
                               int length);
/// Replaces the data of an entry that exists.
TAMREL_EXPORT DbStatus CCHANGE(PSP* psp, int index, const void* key, std::int32_t record, const void* data,
                               int length);
/// Changes the entry, or adds it.
TAMREL_EXPORT DbStatus CSAVE(PSP* psp, int index, const void* key, std::int32_t record, const void* data,
                             int length);
TAMREL_EXPORT DbStatus CDELETE(PSP* psp, int index, const void* key, std::int32_t record);

/// Reaches the first entry at or after key and record pointer: kDbOk, kDbOtherRecord, kDbGreaterKey or
/// kDbNotFound.
TAMREL_EXPORT DbStatus CFIND(PSP* psp, int index, const void* key, std::int32_t record, void* buffer,
                             int size);
TAMREL_EXPORT DbStatus CFIRST(PSP* psp, int index, void* buffer, int size);
TAMREL_EXPORT DbStatus CLAST(PSP* psp, int index, void* buffer, int size);
TAMREL_EXPORT DbStatus CNEXT(PSP* psp, int index, void* buffer, int size);
TAMREL_EXPORT DbStatus CPREV(PSP* psp, int index, void* buffer, int size);
/// Repeats CNEXT under one lock while `visit` returns true.
TAMREL_EXPORT DbStatus CNEXTREP(PSP* psp, int index, void* buffer, int size,
                                bool (*visit)(PSP* psp, int index, void* buffer, int length));

/// kDbNotFound if this handle deleted the entry under the cursor, kDbNoCurrentRecord if someone else did.
TAMREL_EXPORT DbStatus CGETCUR(PSP* psp, int index, void* buffer, int size);
/// In a shared file these two need the key lock, unless the handle is one of the record interface.
TAMREL_EXPORT DbStatus CDELCUR(PSP* psp, int index);
TAMREL_EXPORT DbStatus CCHGCUR(PSP* psp, int index, const void* data, int length);

/// What the adds and changes have in common; `kind` is a DbAddKind.
TAMREL_EXPORT DbStatus __CADD(PSP* psp, int index, const void* key, std::int32_t record, const void* data,
                              int length, int kind);

// The same operations on the arguments of the handle's last one, whose memory must still be there. The record
// pointer is the handle's recordPointer, and after a read the data is what that has copied.

TAMREL_EXPORT DbStatus ___CADD(PSP* psp);
TAMREL_EXPORT DbStatus _CUNQADD(PSP* psp);
TAMREL_EXPORT DbStatus _CDUPADD(PSP* psp);
TAMREL_EXPORT DbStatus _CCHANGE(PSP* psp);
TAMREL_EXPORT DbStatus _CSAVE(PSP* psp);
TAMREL_EXPORT DbStatus _CCHGCUR(PSP* psp);
TAMREL_EXPORT DbStatus _CDELETE(PSP* psp);
TAMREL_EXPORT DbStatus __CDLT(PSP* psp);
TAMREL_EXPORT DbStatus _CDELCUR(PSP* psp);
TAMREL_EXPORT DbStatus _CFIND(PSP* psp);
TAMREL_EXPORT DbStatus _CFIRST(PSP* psp);
TAMREL_EXPORT DbStatus _CLAST(PSP* psp);
TAMREL_EXPORT DbStatus _CNEXT(PSP* psp);
TAMREL_EXPORT DbStatus _CNEXTREP(PSP* psp);
TAMREL_EXPORT DbStatus _CPREV(PSP* psp);
TAMREL_EXPORT DbStatus _CGETCUR(PSP* psp);

/// A number that each cursor keeps for the caller, 0 at first. The engine never consults it.
TAMREL_EXPORT std::int32_t GETCURSEG(PSP* psp, int index);
TAMREL_EXPORT DbStatus FPUTCURSEG(PSP* psp, int index, std::int32_t value);

/// Lock, unlock and test the entry under the cursor. Reading in the index, or adding to it, unlocks.
TAMREL_EXPORT DbStatus MSETLOCK(PSP* psp, int index);
TAMREL_EXPORT DbStatus MCLRLOCK(PSP* psp, int index);
TAMREL_EXPORT DbStatus MTSTLOCK(PSP* psp, int index);

/// These two answer in recordPointer: a new record number, and the record count.
TAMREL_EXPORT DbStatus CNEXTREC(PSP* psp);
TAMREL_EXPORT DbStatus CGETCNT(PSP* psp);
TAMREL_EXPORT DbStatus CSETCNT(PSP* psp, std::int32_t count);
/// The header's custom information, at most 194 bytes. Here dataLength is the stored length and
/// returnedLength the bytes copied; kDbBufferOverflow if they differ.
TAMREL_EXPORT DbStatus CGETCUST(PSP* psp, void* buffer, int size);
TAMREL_EXPORT DbStatus CSETCUST(PSP* psp, const void* data, int length);
/// Writes the header now, whatever the security level.
TAMREL_EXPORT DbStatus HDRUPDTE(PSP* psp);
/// Fills in the header as it would be written.
TAMREL_EXPORT DbStatus SETHDR(PSP* psp, DbHeaderImage* image);
/// kDbBadHeader or kDbOldFormat unless this is a header of the current format. The handle may be null.
TAMREL_EXPORT DbStatus CHKHDR(PSP* psp, const DbHeaderImage* image);

/// Gives an empty index the tree 1 to 30, in place of the main tree that all indexes share.
TAMREL_EXPORT DbStatus ADDROOT(PSP* psp, int index, int tree);
/// Frees that tree with all its entries; its indexes return to the main tree.
TAMREL_EXPORT DbStatus DROPROOT(PSP* psp, int tree);

}  // namespace tamrel
