/*
 * Moves a value list between memory and the items stored under its name, and translates between
 * values and texts. Both vectors run in parallel: the text at a position names the value at that
 * position, so they must be changed together.
 */
#include "value_list.h"

#include <string>

#include "base/try_code.h"

namespace tamrel::tefdb {

TdbStatus StoredValueList::load(SystemTable& items, std::string_view name, StoredValueList& list) {
    std::uint32_t count = 0;
    std::string texts;
    Bytes values;
    TAMREL_TRY_CODE(items.read(name, property::kListOperators, list.operators));
    TAMREL_TRY_CODE(items.read(name, property::kListEntryCount, count));
    TAMREL_TRY_CODE(items.read(name, property::kListTexts, texts));
    TAMREL_TRY_CODE(items.read(name, property::kListValues, values));
    // Each value takes four bytes, so a count of 3 needs at least 12; fewer would leave the loop
    // below without data.
    if (values.size() / sizeof(Le32) < count) return kTdbReadFailed;
    // Fills up to `count` entries in all, so the caller must pass an empty list.
    for (ByteReader reader(values); list.values.size() < count;) list.values.push_back(reader.u32());
    list.texts = TextList(texts);
    return kTdbOk;
}

TdbStatus StoredValueList::store(SystemTable& items, std::string_view name) const {
    ByteWriter image;
    for (const std::uint32_t value : values) image.u32(value);
    return items.add(name, {{property::kListOperators, operators},
                            {property::kListEntryCount, values.size()},
                            {property::kListTextsLength, texts.image().size()},
                            {property::kListTexts, asBytes(texts.image())},
                            {property::kListValues, image.view()}});
}

std::optional<std::string_view> StoredValueList::textFor(std::uint32_t value) const {
    // If a value occurs twice, its first text is used.
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return texts[i];
    return std::nullopt;
}

std::optional<std::uint32_t> StoredValueList::valueFor(std::string_view text) const {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (equalIgnoringCase(texts[i], text)) return values[i];
    return std::nullopt;
}

}  // namespace tamrel::tefdb
