/*
 * Keeps how a user left a table, namely its position, sort order, view flags and column widths, in
 * a configuration record that is found by user, database and table. A StateStore builds the key
 * once; load turns the record back into a SavedState, or gives nothing when it does not fit the
 * table, and save writes the current display. The record is a fixed header followed by one 16-bit
 * width for each column.
 */
#include "saved_state.h"

#include "base/site.h"
#include "source.h"
#include "tautil/codec.h"
#include "tefcfg/tefcfg.h"
#include "velnet/network.h"

namespace tamrel::table_parser {
namespace {

constexpr std::uint32_t kHighestIndex = INT32_MAX;

// This is the stored layout: seven fields of 4 bytes and one of 2 make 30. load compares that size
// with the record's, so a record with a header of another size is ignored.
struct StateHeader {
    Le32 columns;
    Le32 widthBytes;
    Le32 topRow;
    Le32 leftColumn;
    Le32 sort;
    Le32 orderIndex;
    Le32 viewFlags;
    Le16 widthSize = sizeof(Le16);
};
static_assert(sizeof(StateHeader) == 30);

// Keys that differ only beyond the room stay apart by their checksum.
std::string fitted(const std::string& key) {
    if (key.size() <= TEFCFG::kMaxTextLength) return key;
    // The checksum covers the whole key and is written as a tilde and four digits, so the last 5
    // characters of the room are given up for it.
    const std::string tail = formatText("~%04X", TaUtil_MemoryGetCRC16(asBytes(key)));
    return key.substr(0, TEFCFG::kMaxTextLength - tail.size()) + tail;
}

// Null when the configurations cannot be read.
ConfigurationBlock lookUp(const std::string& key) {
    // An empty key means that there is no store, and nothing is looked up. Otherwise a block comes
    // back even if no record matches, so callers must ask found().
    ConfigurationBlock block(key.empty() ? nullptr : TEFCFGSTART(1));
    if (!block) return nullptr;
    block->appName = kParserName;
    block->alternateKey = key;
    block->flags = kCfgFindAlternateKey | kCfgFirst;
    return TEFCFGGETCONFIGURATION(block.get()) == kCfgOk ? std::move(block) : nullptr;
}

// Keeps a large stored number from turning negative: 0xFFFFFFFF becomes 2147483647, which the
// checks against the table then reject or clamp.
int asIndex(std::uint32_t stored) {
    return static_cast<int>(std::min(stored, kHighestIndex));
}

}  // namespace

void SavedState::applyAppearance(SSTABLE& table) const {
    if (viewFlags & kViewChangedByUser) {
        // The options are replaced as a group, so one that the user switched off does not survive
        // from the defaults. The mark of the user's change is set again, so that the next save
        // carries it on.
        table.fileInfo->removeViewFlags(kViewTableOptions);
        table.fileInfo->addViewFlags(viewFlags & (kViewTableOptions | kViewChangedByUser));
    }
    if (widths.empty() || table.display.wantsFieldWidths) return;
    table.display.widths = widths;
    table.display.widthsInCharacters = false;
}

StateStore::StateStore(std::string_view database, std::string_view table) {
    // If the site check fails, the key stays empty, and load and save then do nothing.
    if (Site::check().ok())
        key_ =
            fitted(formatText("%s_%s_%s", Net_GetCurrentUserName(Net_GetPrimaryServer()), database, table));
}

std::optional<SavedState> StateStore::load(const SSTABLE& table) const {
    const ConfigurationBlock block = lookUp(key_);
    if (!block || !block->found() || block->appBinInfo.empty() ||
        block->appBinInfo.front().size != sizeof(StateHeader))
        return std::nullopt;

    ByteReader reader(block->appBin);
    const auto header = reader.read<StateHeader>();
    // The widths belong to columns by position, so a table with another number of columns takes
    // nothing from the record.
    if (asIndex(header.columns) != table.columnCount) return std::nullopt;
    // The direction bit is masked off before the comparison. In a table of 3 columns, a descending
    // sort by column 3 is out of range, since columns count from 0, and becomes no sort.
    const bool hasSortColumn = asIndex(header.sort & ~kSortDescending) < table.columnCount;
    SavedState state{.topLeft = table.clamped({asIndex(header.topRow), asIndex(header.leftColumn)}),
                     .sort = hasSortColumn ? header.sort.value() : kSortNoColumn,
                     .orderIndex = header.orderIndex,
                     .viewFlags = header.viewFlags};
    for (int column = 0; column < table.columnCount; ++column) state.widths.push_back(reader.u16());
    // The loop does not check each width; a record that is too short shows here and is dropped
    // whole.
    return reader.ok() ? std::optional(state) : std::nullopt;
}

void StateStore::save(const SSTABLE& table) const {
    const SSDISP& display = table.display;
    // Widths that still count characters are not stored, since applyAppearance marks loaded ones
    // as not being in characters.
    const ConfigurationBlock block = display.widthsInCharacters ? nullptr : lookUp(key_);
    if (!block) return;
    if (!block->found()) {
        // A new record is first added without its contents; after that it takes the same path as a
        // found one, an update by id.
        block->flags = kCfgAdd;
        if (TEFCFGSETCONFIGURATION(block.get()) != kCfgOk) return;
    }

    // With 5 columns this is 10, so the image has 30 + 10 = 40 bytes and its second part begins at
    // 30.
    const auto widthBytes = static_cast<std::uint32_t>(display.widths.size() * sizeof(Le16));
    ByteWriter image;
    image.write(StateHeader{.columns = static_cast<std::uint32_t>(display.widths.size()),
                            .widthBytes = widthBytes,
                            .topRow = static_cast<std::uint32_t>(display.topLeft.row),
                            .leftColumn = static_cast<std::uint32_t>(display.topLeft.column),
                            .sort = table.sort,
                            .orderIndex = table.orderIndex,
                            .viewFlags = table.fileInfo->allViewFlags()});
    for (const int width : display.widths) image.u16(static_cast<std::uint16_t>(width));
    block->appBin = image.take();
    block->appBinInfo = {{.size = sizeof(StateHeader), .count = 1},
                         {.size = widthBytes, .offset = sizeof(StateHeader), .count = 1}};
    block->flags = kCfgUpdate | kCfgById;
    TEFCFGSETCONFIGURATION(block.get());  // It tells the user of a failure.
}

}  // namespace tamrel::table_parser
