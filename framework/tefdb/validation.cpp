// Checks a handle and its table's descriptors, as an aid to those who define tables. Only findings that the
// layer's own structures can have are looked for; what would be unsafe is refused when a table is loaded.
#include <algorithm>

#include "field_value.h"
#include "table_object.h"
#include "tefdb/tefdb.h"

namespace tamrel {

using namespace tefdb;

namespace {

/// Counts and traces the findings of one check.
class Findings {
public:
    /// Without an object, nothing can have silenced the trace.
    explicit Findings(CLTEFDB* object) : object_(object) {}

    /// Answers `isFault`.
    bool errorIf(bool isFault, std::string_view text) {
        // The running count goes into the trace, so the third error of a check is traced with 3.
        if (isFault) say(++errors_, text);
        return isFault;
    }
    // Leaves the error count alone, so a warning never changes the status that result() gives.
    void warnIf(bool isOdd, std::string_view text) const {
        if (isOdd) say(kTdbOk, text);
    }

    /// `failure` if there were errors, else `otherwise`.
    TdbStatus result(TdbStatus failure, TdbStatus otherwise = kTdbOk) const {
        // The errors counted here take precedence over `otherwise`, which callers use to pass on
        // the status of a nested check.
        return errors_ > 0 ? failure : otherwise;
    }

private:
    void say(int count, std::string_view text) const {
        object_ ? object_->diagnostics().trace(count, kDbOk, text) : trace(count, kDbOk, text);
    }

    // Null when there is no object; messages then go through the free trace function.
    CLTEFDB* object_;
    int errors_ = 0;
};

/// The index types that suit a field type.
struct KeyRule {
    TdbFieldType fieldType;
    // A field type that suits just one index type names it twice, so checkKey() can compare both
    // without a special case.
    TdbIndexType indexType, otherIndexType;
    std::string_view warning;
};

constexpr std::string_view kBinaryKeyWarning =
    "A lpsfi table member's lpsfi->byDataType is BINARY, but its lpsidx->byDataType is Not BINARY ";

// A breach of these rules only warns. Types without an entry, such as kFieldFloat and
// kFieldReplication, may have any index type without a warning; the long and custom types reach an
// entry through keyedAs().
constexpr KeyRule kKeyRules[] = {
    {kFieldChar, kIndexString, kIndexStringNoCase,
     "A lpsfi table member's lpsfi->byDataType is CHAR, but its lpsidx->byDataType is Neither STRING nor "
     "STRING_NOCASE "},
    {kFieldVarChar, kIndexString, kIndexStringNoCase,
     "A lpsfi table member's lpsfi->byDataType is VARCHAR, but its lpsidx->byDataType is Neither STRING nor "
     "STRING_NOCASE "},
    {kFieldVarBinary, kIndexBinary, kIndexBinary, kBinaryKeyWarning},
    {kFieldInteger, kIndexLong, kIndexLong,
     "A lpsfi table member's lpsfi->byDataType is INTEGER (32bit), but its lpsidx->byDataType is Not LONG "},
    {kFieldSmallInt, kIndexShort, kIndexUShort,
     "A lpsfi table member's lpsfi->byDataType is SMALLINT (16bit), but its lpsidx->byDataType is Neither "
     "SHORT nor USHORT "},
    {kFieldTime, kIndexBinary, kIndexBinary,
     "A lpsfi table member's lpsfi->byDataType is TDBTIME, but its lpsidx->byDataType is Not BINARY "},
    {kFieldDate, kIndexBinary, kIndexBinary,
     "A lpsfi table member's lpsfi->byDataType is TDBDATE, but its lpsidx->byDataType is Not BINARY "},
    {kFieldDateTime, kIndexBinary, kIndexBinary,
     "A lpsfi table member's lpsfi->byDataType is TDBDATETIME, but its lpsidx->byDataType is Not BINARY "},
};

struct SizeRule {
    TdbFieldType fieldType;
    std::size_t size;
    std::string_view error;
};

// Only types of a fixed size are listed. One without an entry, such as kFieldVarChar, passes
// checkType() with any size.
constexpr SizeRule kSizeRules[] = {
    {kFieldReplication, sizeof(TDBREPLICATE),
     "A lpsfi table member's lpsfi->byDataType is TDBREPLICATE, but lpsfi->dwMaxBufSize is Not "
     "sizeof(TDBREPLICATE) "},
    {kFieldChar, 1,
     "A lpsfi table member's lpsfi->byDataType is CHAR, but lpsfi->dwMaxBufSize is Not sizeof(BYTE) "},
    {kFieldInteger, 4,
     "A lpsfi table member's lpsfi->byDataType is INTEGER (32bit), but lpsfi->dwMaxBufSize is Not "
     "sizeof(DWORD) "},
    {kFieldSmallInt, 2,
     "A lpsfi table member's lpsfi->byDataType is SMALLINT (16bit), but lpsfi->dwMaxBufSize is Not "
     "sizeof(WORD) "},
    {kFieldTime, sizeof(TDBTIME),
     "A lpsfi table member's lpsfi->byDataType is TDBTIME, but lpsfi->dwMaxBufSize is Not sizeof(TDBTIME) "},
    {kFieldDate, sizeof(TDBDATE),
     "A lpsfi table member's lpsfi->byDataType is TDBDATE, but lpsfi->dwMaxBufSize is Not sizeof(TDBDATE) "},
    {kFieldDateTime, sizeof(TDBDATETIME),
     "A lpsfi table member's lpsfi->byDataType is TDBDATETIME, but lpsfi->dwMaxBufSize is Not "
     "sizeof(TDBDATETIME) "},
};

constexpr std::string_view kNoHandle = "lpTefDB is NULL or Invalid Memory Area ";
constexpr std::string_view kNoObject = "lpTefDB->lpclTefDB (class) is NULL or Invalid Memory Area ";
constexpr std::string_view kNoFields = "clTefDB.pro_lpsfi is NULL or Invalid Memory Area ";

/// The type whose key rule a field follows.
std::uint8_t keyedAs(std::uint8_t type) {
    if (type == kFieldLongVarChar) return kFieldVarChar;
    // A custom field is treated as plain bytes, so giving it a kIndexString index draws the BINARY
    // warning.
    if (type == kFieldLongVarBinary || type == kFieldCustom) return kFieldVarBinary;
    return type;
}

// Called only for fields that name an index; `index` is null if the file has none of that number.
void checkKey(const SCHMFLDINFO& field, const SCHMIDX* index, Findings& findings) {
    if (findings.errorIf(
            !index, "A lpsfi table member's Index Number (lpsfi->dwIndex) was Not Found in lpsidx table "))
        return;
    // An error, unlike the mismatches below.
    findings.errorIf(
        field.byDataType == kFieldSegmentedKey && index->byDataType != kIndexSegmented,
        "A lpsfi table member's lpsfi->byDataType is COMPLEX, but its lpsidx->byDataType is Not IDX_SEG ");
    // Each field type has at most one rule, so a field gets at most one of these warnings. A
    // kFieldSmallInt field passes with kIndexShort or kIndexUShort and is warned about with
    // kIndexLong.
    for (const KeyRule& rule : kKeyRules)
        findings.warnIf(rule.fieldType == keyedAs(field.byDataType) && index->byDataType != rule.indexType &&
                            index->byDataType != rule.otherIndexType,
                        rule.warning);
}

void checkType(const SCHMFLDINFO& field, Findings& findings) {
    const std::uint8_t type = field.byDataType;
    // A type matches at most one rule: a kFieldInteger field of 2 bytes gives one error, one of 4
    // bytes none.
    for (const SizeRule& rule : kSizeRules)
        findings.errorIf(rule.fieldType == type && field.dwMaxBufSize != rule.size, rule.error);
    // kFieldColorEnumeration is the highest type number accepted, so a type added after it must
    // raise this bound.
    findings.errorIf(type > kFieldColorEnumeration, "A lpsfi table member's lpsfi->byDataType is Not Valid ");
    // These types are accepted and merely mentioned; the table does not fail because of them.
    findings.warnIf(type == kFieldFloat || type == kFieldDouble || isEnumeration(field),
                    "Unrecognized Datatype as of last version of Validate Functions of TefDB ");
}

// Looks only at the handle's own members and needs no object. It does not stop at the first error,
// so one call traces all that is wrong with the handle.
void checkHandle(const TEFDB& handle, Findings& findings) {
    findings.errorIf(handle.dwStrucLen != TEFDB::kSize, "lpTefDB->dwStrucLen is not sizeof(TEFDB) ");
    findings.errorIf(textOf(handle.lpszDBFile).empty(), "lpTefDB->lpszDBFile is NULL or Empty ");
    findings.errorIf(textOf(handle.lpszInternalTblName).empty(),
                     "lpTefDB->lpszInternalTblName is NULL or Empty ");
    findings.errorIf(textOf(handle.lpszExternalTblName).empty(),
                     "lpTefDB->lpszExternalTblName is NULL or Empty ");
    findings.errorIf(handle.dwPrimIdx == 0, "lpTefDB->dwPrimIdx is 0 ");
    findings.errorIf(handle.dwNumFlds == 0, "lpTefDB->dwNumFlds is 0 ");
    findings.errorIf(handle.dwNumIdxs == 0, "lpTefDB->dwNumIdxs is 0 ");
}

// `fieldCount` comes from the handle, and the names and descriptors loaded from the schema are
// measured against it.
void checkNames(const TableSchema& schema, std::size_t fieldCount, Findings& findings) {
    const TextList &internal = schema.internalNames, &external = schema.externalNames;
    // The shortest name takes two bytes, one character and its terminator, so three fields need at
    // least 6 bytes.
    findings.errorIf(internal.image().size() < 2 * fieldCount,
                     "clTefDB.pro_dwIntFldNamesLen is 0 or Too Small ");
    findings.errorIf(external.image().size() < 2 * fieldCount,
                     "clTefDB.pro_dwExtFldNamesLen is 0 or Too Small ");
    // If the first name is empty, the count would be 0 and differ as well; skipping it avoids a
    // second error for the same cause. An empty name further on ends the count early: "A", "", "B"
    // counts as 1.
    if (!findings.errorIf(!*internal[0], "clTefDB.pro_lpInternalFldNames is NULL or Empty "))
        findings.errorIf(
            internal.countUpToFirstEmpty() != fieldCount,
            "Internal Count of clTefDB.pro_lpInternalFldNames does not match lpTefDB->dwNumFlds ");
    if (!findings.errorIf(!*external[0], "clTefDB.pro_lpExternalFldNames is NULL or Empty "))
        findings.errorIf(
            external.countUpToFirstEmpty() != fieldCount,
            "Internal Count of clTefDB.pro_lpExternalFldNames does not match lpTefDB->dwNumFlds");
    findings.errorIf(schema.descriptorSize != SCHMFLDINFO::kSize,
                     "clTefDB.pro_dwSFIStrucSize is not sizeof(SCHMFLDINFO) ");
    findings.errorIf(schema.fields.size() != fieldCount, "clTefDB.pro_dwSFILen does not match Field Count ");
}

/// The first rule is too loose to fail a table by.
void checkCallbacks(const CurrentTable& table, const Findings& findings) {
    const TableSchema& schema = table.schema();
    const bool hasModule = !schema.callbackModule.empty(), hasFunction = !schema.formatFunction.empty();
    findings.warnIf((schema.userDataLength != 1) != (hasModule == hasFunction),
                    "clTefDB.pro_lpszCallBackDll & pro_lpszCallBackFunc & pro_dwUserStuffLen are not all "
                    "defined for a Callback ");
    // A named module has nothing to format when the table has no custom field.
    findings.warnIf(
        hasModule && std::ranges::count(table.fields(), kFieldCustom, &SCHMFLDINFO::byDataType) == 0,
        "Callback defined but NO DataType in SFI Table are Custom ");
}

/// The file's indexes serve all its tables, so a segment's field number means something only to the table
/// that has the index's key. `fieldCount` is 0 for the others.
TdbStatus checkSegments(CLTEFDB* object, const SCHMSEGFLDS* segments, std::size_t count,
                        std::size_t fieldCount) {
    // Counts its own errors, so the numbers in the trace start again at 1 for each list of
    // segments.
    Findings findings(object);
    if (findings.errorIf(!segments, "lpssf is NULL or Invalid Memory Area ")) return kTdbInvalidSegments;
    // The count is kept in the index descriptor, hence the status for indexes rather than the one
    // for segments. Both tests must come before the span is formed.
    if (findings.errorIf(count == 0, "lpsidx->wNumSegFlds is 0 ")) return kTdbInvalidIndexes;
    for (const SCHMSEGFLDS& segment : std::span(segments, count)) {
        findings.errorIf(segment.wSize != SCHMSEGFLDS::kSize,
                         "A lpssf table member's lpssf->wSize is not sizeof(SCHMSEGFLDS) ");
        // Field numbers start at 0, so with 20 fields 19 is the last valid one. A count of 0 turns
        // the test off.
        findings.errorIf(fieldCount != 0 && segment.dwField >= fieldCount,
                         "A lpssf table member's lpssf->dwField is greater than Fields exist ");
        // The range ends at kIndexDouble, whereas an index as a whole may go up to
        // kIndexSegmented.
        findings.errorIf(segment.byDataType < kIndexString || segment.byDataType > kIndexDouble,
                         "A lpssf table member's lpssf->byDataType is Not Valid ");
        findings.errorIf(segment.bSegAscending > 1,
                         "A lpssf table member's lpssf->bSegAscending is Neither DESCENDING nor ASCENDING ");
    }
    return findings.result(kTdbInvalidSegments);
}

// Runs from the names to the fields and then the indexes. `findings` is the caller's, so its
// numbering continues, while the two nested validations count their own errors.
TdbStatus checkObject(CLTEFDB& object, Findings& findings) {
    const TEFDB& handle = object.handle();
    const CurrentTable* table = object.table();
    // Everything below reads the current table, so without one the check ends here.
    if (findings.errorIf(!table, "clTefDB.pro_szFldName is NULL or Empty ")) return kTdbInvalidObject;
    checkNames(table->schema(), handle.dwNumFlds, findings);
    // Bad fields end the check before the indexes are looked at. If the names had errors too,
    // kTdbInvalidObject is returned instead of the status of the fields.
    if (const TdbStatus status = object.SCHMVALIDATESCHM(nullptr))
        return findings.result(kTdbInvalidObject, status);
    checkCallbacks(*table, findings);

    const IndexSet& indexes = *object.connection().indexes;
    // The primary index named in the handle must be among the indexes of the file.
    findings.errorIf(!indexes.find(handle.dwPrimIdx), "clTefDB.pro_dwPrimIdx Not Found in Idx Table ");
    findings.errorIf(indexes.descriptors().size() != handle.dwNumIdxs,
                     "clTefDB.pro_dwSIDXLen does not match Index Count ");
    // The index check is an argument and so runs in any case: its findings are traced even when
    // earlier errors decide the status.
    return findings.result(kTdbInvalidObject, object.SCHMVALIDATEINDEX());
}

/// Runs a check on the handle's object, if there are both.
template <class Check>
TdbStatus withObject(TEFDB* handle, Check check) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    Findings findings(object);
    // The handle is tested before the object, so a null handle gives kTdbInvalidHandle and not
    // kTdbInvalidObject.
    if (findings.errorIf(!handle, kNoHandle)) return kTdbInvalidHandle;
    if (findings.errorIf(!object, kNoObject)) return kTdbInvalidObject;
    return check(*object);
}

}  // namespace

TdbStatus CLTEFDB::SCHMVALIDATESCHM(std::uint16_t* cleared) {
    // The caller may pass null. Otherwise the count is always 0, as none of the checks clears
    // anything.
    if (cleared) *cleared = 0;
    Findings findings(this);
    if (findings.errorIf(!table_, kNoFields)) return kTdbInvalidFields;
    for (const SCHMFLDINFO& field : table_->fields()) {
        // Index number 0 means that the field has no index.
        if (field.dwIndex != 0) checkKey(field, connection_->indexes->find(field.dwIndex), findings);
        checkType(field, findings);
    }
    // Reached only after the last field, so a single call traces the findings of all fields.
    return findings.result(kTdbInvalidFields);
}

TdbStatus CLTEFDB::SCHMVALIDATEINDEX() {
    Findings findings(this);
    const std::span<const SCHMIDX> indexes = connection_->indexes->descriptors();
    if (findings.errorIf(indexes.empty(), "clTefDB.pro_lpsidx is NULL or Invalid Memory Area "))
        return kTdbInvalidIndexes;
    for (const SCHMIDX& index : indexes) {
        findings.errorIf(index.wSize != SCHMIDX::kSize,
                         "A lpsidx table member's lpsidx->wSize is not sizeof(SCHMIDX) ");
        findings.errorIf(
            index.byKeyType != TDB_INDEX_UNIQUE && index.byKeyType != TDB_INDEX_DUPS,
            "A lpsidx table member's lpsidx->byKeyType is Neither TDB_INDEX_UNIQUE nor TDB_INDEX_DUPS ");
        findings.errorIf(index.byDataType < kIndexString || index.byDataType > kIndexSegmented,
                         "A lpsidx table member's lpsidx->byDataType is Invalid ");
        if (!index.lpSegFlds) continue;
        // True if a field of the current table uses this index. For an index of another table, the
        // segments are checked without their field numbers: field 8 may exist there though the
        // current table has only five fields.
        const bool isOurs =
            table_ && std::ranges::count(table_->fields(), index.dwIndex, &SCHMFLDINFO::dwIndex) != 0;
        // The first faulty list of segments ends the loop, and later indexes are not examined. Its
        // status is passed on unless the descriptors seen so far had errors of their own.
        if (const TdbStatus status =
                checkSegments(this, index.lpSegFlds, index.wNumSegFlds, isOurs ? handle_.dwNumFlds : 0))
            return findings.result(kTdbInvalidIndexes, status);
    }
    return findings.result(kTdbInvalidIndexes);
}

TdbStatus TDBVALIDATETEFDB(TEFDB* handle) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    Findings findings(object);
    if (findings.errorIf(!handle, kNoHandle)) return kTdbInvalidHandle;
    // Done before the object is tested, so that the handle's own errors are traced even if there
    // is no object.
    checkHandle(*handle, findings);
    if (findings.errorIf(!object, kNoObject)) return kTdbInvalidObject;
    // The object is examined only if the handle had no errors, since the later checks compare
    // against the counts in it.
    if (const TdbStatus status = findings.result(kTdbInvalidHandle)) return status;
    // Compares addresses, so a copy of a TEFDB is refused even if its contents are equal.
    if (findings.errorIf(&object->handle() != handle, "clTefDB.lpTefDB does not match lpTefDB "))
        return kTdbInvalidHandle;
    return checkObject(*object, findings);
}

TdbStatus SCHMVALIDATESCHM(TEFDB* handle, std::uint16_t* cleared) {
    return withObject(handle, [&](CLTEFDB& object) { return object.SCHMVALIDATESCHM(cleared); });
}

TdbStatus SCHMVALIDATEINDEX(TEFDB* handle) {
    return withObject(handle, [](CLTEFDB& object) { return object.SCHMVALIDATEINDEX(); });
}

TdbStatus SCHMVALIDATESEG(TEFDB* handle, const SCHMSEGFLDS* segments, std::uint16_t count) {
    // The segments are taken to belong to the current table, so their field numbers are checked
    // against its field count, unless that is 0.
    return withObject(
        handle, [&](CLTEFDB& object) { return checkSegments(&object, segments, count, handle->dwNumFlds); });
}

// Answers the position counted from 1, since 0 means not found: among indexes numbered 4, 9 and 7,
// number 9 gives 2. Of duplicates the first counts.
std::uint32_t SCHMVERIFYIDXIDEXISTS(const SCHMIDX* indexes, std::uint32_t number, std::uint32_t count) {
    Findings(nullptr).warnIf(!indexes, "lpsidx is NULL ");
    // A null list is traced as a warning and then treated as an empty one.
    for (std::uint32_t i = 0; indexes && i < count; ++i)
        if (indexes[i].dwIndex == number) return i + 1;
    return 0;
}

}  // namespace tamrel
