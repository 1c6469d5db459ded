#pragma once

#include "records/records.h"

namespace tamrel::dbengine {

/// A view of a description's replication stamp.
class Stamp {
public:
    /// The entry of type kDbFieldStamp that has the right length and a variable, or null.
    static DATALIST* findIn(Description fields);
    /// Makes the entry the string key as which it is stored and checksummed.
    static void retype(DATALIST& entry);

    Stamp(const DATALIST& entry, const PSP& psp)
        : bytes_(static_cast<std::uint8_t*>(entry.value)), keepSite_(psp.flags & kDbKeepStampSite) {}

    char status() const { return static_cast<char>(bytes_[0]); }
    /// The unique index that identifies the record.
    int identifyingIndex() const;
    void mark(char status);
    void prepareForNewRecord();

private:
    std::uint8_t* bytes_;
    bool keepSite_;
};

/// The record operations of one call, with the handling of the replication stamp: a deleted record stays in
/// the file, marked, so that its deletion can travel to other sites. Without a stamp they are those of
/// Records. The description's stamp entry is retyped while this object lives.
class ReplicatedRecords {
public:
    ReplicatedRecords(Connection& connection, PSP& psp, DATALIST* description);
    ReplicatedRecords(const ReplicatedRecords&) = delete;
    ~ReplicatedRecords();

    /// Whether a stamp in this description is acted on.
    static bool marksRecords(Description fields, const PSP& psp);

    DbStatus add();
    DbStatus update();
    DbStatus remove();
    DbStatus read();
    /// `key` is in the file's word order.
    DbStatus find(int index, ByteView key, int mode);
    DbStatus skip(int index, int direction);

    /// Makes the record with the description's unique key current, and loads it.
    DbStatus findTwin(int uniqueIndex);
    const Bytes& stored() const { return records_.stored(); }

private:
    bool isMarked(const FieldValues& values) const;
    /// Reads the current record, unless it is marked (kDbRecordDeleted).
    DbStatus readIfLive();

    Connection& connection_;
    PSP& psp_;
    Records records_;
    Description fields_;
    DATALIST* stampEntry_;
    DATALIST callersEntry_;
    std::optional<Stamp> stamp_;
};

}  // namespace tamrel::dbengine
