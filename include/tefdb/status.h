// What the calls of the schema layer answer.
#pragma once

namespace tamrel {

/// 0, one of the codes below, or an engine error mapped into 33 to 130. After a failure inside the engine,
/// TEFDB::engineError holds the engine's own code.
using TdbStatus = int;

enum : TdbStatus {
    kTdbFailed = -1,
    kTdbOk = 0,
    kTdbNoMemory = 1,
    kTdbNoTable = 3,
    kTdbBadFieldNumber = 4,
    kTdbReadFailed = 5,
    kTdbAddFailed = 6,  ///< Most often a unique key that exists already.
    kTdbUpdateFailed = 7,
    kTdbDeleteFailed = 8,
    kTdbLockFailed = 9,
    kTdbNotFound = 10,
    kTdbNoMoreRecords = 11,
    kTdbNoPath = 12,
    kTdbNoSession = 13,
    kTdbCannotOpenForReading = 14,
    kTdbCannotCreate = 15,
    kTdbNoFields = 18,
    kTdbBadFieldType = 19,
    kTdbUnknownIndex = 21,
    kTdbCannotOpenForUpdate = 22,
    kTdbNoExternalNames = 23,
    kTdbNoIndexes = 24,
    kTdbNoSegments = 25,
    kTdbNoTableGiven = 26,
    kTdbBadRecordBuffer = 27,
    kTdbNoObject = 28,
    kTdbNoUserData = 29,
    kTdbNoUserDataLength = 30,
    kTdbCannotMakeTableHandle = 31,
    kTdbSharedHandle = 32,
    kTdbBadCopyRequest = 131,
    kTdbBadCopySource = 132,
    kTdbBadCopyTarget = 133,
    kTdbInvalidHandle = 134,
    kTdbInvalidObject = 135,
    kTdbInvalidFields = 136,
    kTdbInvalidIndexes = 137,
    kTdbInvalidSegments = 138,
    kTdbNoKey = 139,
    kTdbBadFindMode = 140,
    kTdbNoTableToOpen = 141,
    kTdbNoOutputBuffer = 142,
    kTdbNoField = 143,
    kTdbBeingCreated = 144,
    kTdbBadPath = 145,
    kTdbNoInfoBuffer = 146,
    kTdbBadArgument = 147,  ///< Null, or a name too long for the schema.
    kTdbIndexesDiffer = 148,
    kTdbNoIndexDescriptors = 149,
    kTdbBadDescriptorSize = 150,
    kTdbRecordDeleted = 151,  ///< The record was read, but its replication stamp marks it deleted.
    kTdbIndexesRefused = 152,
};

}  // namespace tamrel
