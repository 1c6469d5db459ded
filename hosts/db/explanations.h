/*
 * Maps status codes of the engine and of the table layer to phrases for the user. The phrases are
 * fragments without capital or full stop, because the command sets them inside its own sentences,
 * next to the number of the code. One function says what is wrong, another what a rebuild does
 * about it, and a third covers table definitions. Each returns a view of a string literal, so the
 * result stays valid for the whole run.
 */
#pragma once

#include <string_view>

#include "dbengine/status.h"
#include "tefdb/status.h"

namespace tamrel::db {

/// What a status or a finding of the engine means to somebody who checks or rebuilds a file.
constexpr std::string_view explain(DbStatus status) {
    // Codes that call for the same reaction from the user share a phrase; the number printed
    // beside it still tells them apart. The tests of the command look for parts of these texts,
    // such as "in use" and "not a database", so a new wording must keep them or change both.
    switch (status) {
    case kDbFailed:
    case kDbCannotOpenOld: return "the file is in use, or access to it is denied";
    case kDbBadHeader:
    case kDbReadError: return "the file is not a database, or cannot be read";
    case kDbOldFormat: return "the file is in an older format and must be converted first";
    case kDbLockedAtOpen:
    case kDbFileLocked: return "another user keeps the file locked";
    case kDbTooManyUsers: return "too many users have the file open";
    case kDbDiskFull: return "the disk is full";
    case kDbDiskError: return "the disk refused a write";
    case kDbCannotCreateNew: return "the work file (extension $$$) is in use, or cannot be created";
    case kDbRenameFailed: return "the rebuilt file could not be put in place";
    case kDbBadSegments: return "the definition of a segmented index cannot be read from the file";

    // From here on the codes are findings of a check inside the file, not failures to open or
    // write it.
    case kDbCheckRoot: return "the root is unreadable or on the wrong level";
    case kDbCheckFreeSpace: return "wrong count of free bytes";
    case kDbCheckEntries: return "wrong count of entries, or stray bytes";
    case kDbCheckLinksEqual: return "the links to both neighbours are the same";
    case kDbCheckNextLink: return "wrong link to the next node";
    case kDbCheckPreviousLink: return "wrong link to the previous node";
    case kDbCheckKeyLength: return "a key has an impossible length";
    case kDbCheckChildPointer: return "wrong pointer to a child";
    case kDbCheckLevel: return "the node is on the wrong level";
    case kDbCheckEntry: return "an entry is invalid, or lies where no search finds it";
    case kDbCheckNodeUnreadable: return "the node cannot be read";
    case kDbCheckFreeChain: return "the node is neither in a tree nor properly free";
    case kDbCheckHeader: return "the header is implausible";
    case kDbCheckKeyOrder: return "entries are out of order";
    case kDbCheckRecord: return "the record is damaged";
    case kDbCheckDanglingKey: return "a key names a record that is not there";
    case kDbCheckMissingKey: return "the index lacks a key of the record, so finds and lists miss it";
    case kDbCheckStaleKey: return "the index holds a key that the record does not give";
    case kDbCheckDuplicateKey: return "another record holds the same key of a unique index";
    case kDbCheckCount: return "the header counts other entries than the file holds";
    // Success has no case of its own and would get this text too, so callers compare with kDbOk
    // first.
    default: return "the database engine failed";
    }
}

/// What "tamrel db rebuild" does about a finding of the check.
constexpr std::string_view remedy(DbStatus finding) {
    // The phrase completes a sentence that begins with "tamrel db rebuild", so each one starts
    // with a verb in the third person.
    switch (finding) {
    case kDbCheckRecord: return "drops the damaged record and its keys";
    case kDbCheckDanglingKey: return "drops every key that names no record";
    case kDbCheckMissingKey:
    case kDbCheckStaleKey: return "makes the keys of every record anew from the record";
    case kDbCheckDuplicateKey:
        return "makes the keys anew from the records, and drops a record whose unique key an earlier one has";
    case kDbCheckCount: return "counts the records anew";
    // Findings about nodes, links, levels and the header all end here, since the remedy does not
    // depend on which of them was met.
    default: return "builds the file anew from what is sound in it, and drops what is not whole";
    }
}

/// Why a stored table definition does not load.
constexpr std::string_view explainDefinition(TdbStatus status) {
    // The phrase follows "cannot be loaded:" and speaks of the definition as "it", which the
    // caller has named just before.
    switch (status) {
    case kTdbNotFound: return "a part of it is missing";
    case kTdbReadFailed: return "a part of it cannot be read";
    case kTdbBadFieldType: return "a field has an unknown type";
    case kTdbUnknownIndex: return "a field names an index that is not defined";
    case kTdbInvalidFields: return "its fields are described wrongly";
    case kTdbInvalidIndexes:
    case kTdbInvalidSegments: return "the definitions of the indexes are damaged";
    case kTdbNoUserData:
    case kTdbNoUserDataLength: return "the data of a custom field is missing";
    default: return "it is damaged";
    }
}

}  // namespace tamrel::db
