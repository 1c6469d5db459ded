// The exports that define and describe tables.
#include <cstdlib>
#include <cstring>

#include "base/try_code.h"
#include "field_value.h"
#include "table_object.h"
#include "tefdb/tefdb.h"

namespace tamrel {

using namespace tefdb;

// Stores the table first and then selects it, since select() looks it up by the number in
// dwPrimIdx. A step that fails returns its status at once, and a table that was added before a
// failing select() is not taken back here.
TdbStatus SCHMADDTABLEENTRY(TEFDB* handle, const SCHMTABLEENTRY* entry) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (!entry) return kTdbBadArgument;
    TableSchema schema;
    TAMREL_TRY_CODE(TableSchema::fromEntry(*entry, schema));
    TAMREL_TRY_CODE(object->addTable(schema, {entry->lpSIDX, entry->dwNumIdxs}, entry->dwTDBflags));
    TAMREL_TRY_CODE(object->select(entry->dwPrimIdx, {entry->lpSFI}));

    // Validation needs the new table to be current, so it comes last. With validate set but
    // failOnValidationError clear, the check still runs, yet the answer is kTdbOk. The table stays
    // defined whatever the findings are.
    const DebugSettings settings = DebugSettings::current();
    const TdbStatus findings = settings.validate ? TDBVALIDATETEFDB(handle) : kTdbOk;
    return settings.failOnValidationError ? findings : kTdbOk;
}

TdbStatus SCHMADDSIDXENTRIES(TEFDB* handle, const SCHMIDX* indexes, std::uint16_t count) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    return indexes ? object->appendIndexes({indexes, count}) : kTdbBadArgument;
}

// Each table is shown in the handle before its callback runs, so the callback reads it from there.
// A callback that answers false ends the walk with that table still shown; a walk that reaches the
// end puts the current table back.
TdbStatus SCHMENUMTBLS(HWND window, TEFDB* handle, TdbTableCallback callback, void* userData) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (!callback) return kTdbBadArgument;
    // Listed first, because a callback that selects a table moves the cursor that the walk would use.
    std::vector<TableName> tables;
    TAMREL_TRY_CODE(object->listTables(tables));
    for (const TableName& table : tables) {
        object->showTable(table);
        if (!callback(window, handle, userData)) return kTdbOk;
    }
    object->showCurrentTable();
    return kTdbOk;
}

TdbStatus SCHMGETFIELDINFO(TEFDB* handle, std::uint16_t number, SCHMFIELDDETAILS* details,
                           std::uint16_t size) {
    return SCHMGETFIELDINFOEX(handle, number, details, size, false);
}

// The field is looked up before the buffer is checked, so a bad number is reported even when
// details is null.
TdbStatus SCHMGETFIELDINFOEX(TEFDB* handle, std::uint16_t number, SCHMFIELDDETAILS* details,
                             std::uint16_t size, std::uint16_t includeHidden) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (!object->table()) return object->diagnostics().noTable();
    SCHMFIELDDETAILS found;
    TAMREL_TRY_CODE(object->table()->describeField(number, includeHidden, found));
    if (!details || size == 0) return kTdbNoInfoBuffer;
    // The assignment below covers the whole structure. For a caller with a smaller size,
    // colorField is first taken from its own memory, so that the same value goes back there.
    if (size < SCHMFIELDDETAILS::kSize) found.colorField = details->colorField;
    *details = found;
    return kTdbOk;
}

// An enumeration counts the name of its value list and the closing zero: a name of 8 characters
// gives 9. A custom field with user data gives the length from the schema, which is one figure for
// the whole table.
std::uint32_t SCHMGETUSERDATALEN(TEFDB* handle, const SCHMFLDINFO* field) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    const CurrentTable* table = object ? object->table() : nullptr;
    if (!table || !field) return 0;
    if (isEnumeration(*field)) return static_cast<std::uint32_t>(std::strlen(table->valueListOf(*field)) + 1);
    return field->byDataType == kFieldCustom && field->lpUserData ? table->schema().userDataLength : 0;
}

// Null values are accepted when count is 0. The numbers are copied into a vector, so the caller's
// array need not outlive the call.
TdbStatus SCHMADDQUERYINFO(TEFDB* handle, const char* name, std::uint32_t operators, std::uint32_t count,
                           const std::uint32_t* values, std::uint32_t textLength, const char* texts) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (textOf(name).empty() || (count != 0 && !values)) return kTdbBadArgument;
    return object->addValueList(name, {operators, {values, values + count}, {texts, textLength}});
}

// The name in info points into the stored list, so it is good for no longer than that list is.
TdbStatus SCHMGETQUERYINFO(TEFDB* handle, const char* name, std::uint16_t entry, SCHMQUERYINFO* info,
                           std::uint16_t size) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    if (!object) return kTdbNoObject;
    if (!name) return kTdbBadArgument;
    if (!info || size == 0) return kTdbNoInfoBuffer;
    const CLTEFDB::NamedValueList* found = nullptr;
    TAMREL_TRY_CODE(object->findValueList(name, found));

    const auto& [listName, list] = *found;
    *info = {listName.c_str(), entry, static_cast<std::uint32_t>(list.values.size()), list.operators};
    // An entry past the end is no error. For a list of three values, entry 3 still reports the
    // count and operators, but gets no value or text, so a caller can learn the count from any
    // entry.
    if (entry < list.values.size()) {
        info->value = list.values[entry];
        info->text = list.texts[entry];
    }
    return kTdbOk;
}

// Packs count texts into one block. The ids run from first, also as positions in texts: first 5
// and count 3 use texts[5] to texts[7]. If both are given, source wins, and its strings are not
// converted from OEM.
TdbStatus SCHMLOADSTRINGS(const StringTable* source, char** block, std::uint32_t* size,
                          const char* const* texts, std::uint16_t first, std::uint16_t count) {
    constexpr std::size_t kClosingZeros = 2;
    if (!size || count == 0 || (!source && !texts)) return kTdbBadArgument;
    TextList list;
    for (std::size_t id = first; id < std::size_t{first} + count; ++id)
        list.append(source ? std::string((*source)[static_cast<std::uint16_t>(id)])
                           : oemToAnsi(textOf(texts[id])));

    *size = static_cast<std::uint32_t>(list.image().size() + kClosingZeros);
    // A null block asks for the size alone.
    if (!block) return kTdbOk;
    *block = static_cast<char*>(std::calloc(*size, 1));
    if (!*block) return kTdbNoMemory;
    // The closing zeros are not copied, because calloc has already cleared them: an image of 10
    // bytes sits in a block of 12. The block passes to the caller, who releases it with free().
    list.image().copy(*block, list.image().size());
    return kTdbOk;
}

}  // namespace tamrel
