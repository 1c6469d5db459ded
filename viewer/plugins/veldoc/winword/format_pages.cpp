/*
 * Collects formatting runs from their pages into one sorted list and looks up file positions in
 * it. load takes the page numbers from the bin table, and addPage checks each page and appends its
 * runs, trimmed so that none overlaps the one before. find relies on that order for its binary
 * search. Both public loads append to the same list, so an object is meant for one load of one
 * kind.
 */
#include "winword/format_pages.h"

#include <algorithm>
#include <limits>

namespace tamrel::veldoc {
namespace {

constexpr std::uint64_t kPageSize = 512;

}  // namespace

Status FormatPages::loadCharacterRuns(ByteSource& source, const FileInformation& block) {
    return load(source, block, block.characterBins, 1);
}

Status FormatPages::loadParagraphRuns(ByteSource& source, const FileInformation& block) {
    return load(source, block, block.paragraphBins, block.word6 ? 7 : 1);
}

Status FormatPages::load(ByteSource& source, const FileInformation& block, FileRange bins,
                         std::size_t entrySize) {
    TAMREL_ASSIGN(const Bytes table, source.readExactly(bins.position, bins.length));
    if (table.size() < 4) return kReadFailure;
    // n + 1 dwords and n words take 6n + 4 bytes: a table of 22 bytes lists 3 pages, with their
    // numbers from byte 16 on.
    const std::size_t count = (table.size() - 4) / 6;

    ByteReader numbers(bytesFrom(table, 4 * (count + 1)));
    std::uint64_t position = 0;
    for (std::size_t i = 0; i < count; ++i) {
        position = numbers.u16() * kPageSize;
        TAMREL_ASSIGN(Bytes page, source.readExactly(position, kPageSize));
        addPage(std::move(page), entrySize);
    }

    // A full save may list only the first pages. The others follow them, each going on where the last ended.
    const std::uint64_t limit = block.complex || count == 0 ? 0 : block.formatPagesEnd;
    for (position += kPageSize; position < limit && source.holds(position, kPageSize);
         position += kPageSize) {
        TAMREL_ASSIGN(Bytes page, source.readExactly(position, kPageSize));
        if (dwordAt(page, 0) != end()) break;
        addPage(std::move(page), entrySize);
    }
    return {};
}

void FormatPages::addPage(Bytes page, std::size_t entrySize) {
    const ByteView body = ByteView(page).first(kPageSize - 1);
    const std::size_t count = page.back();
    const std::size_t entries = 4 * (count + 1);
    // The entries must end before the count byte, which leaves room for 101 runs with 1-byte
    // entries and for 46 with 7-byte ones. A page that claims more is skipped whole.
    if (entries + count * entrySize > body.size()) return;

    const std::size_t runsBefore = runs_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // After a run that ends at 1000, one from 900 to 1200 becomes 1000 to 1200, and one from
        // 900 to 950 is dropped.
        const std::uint32_t start = std::max(dwordAt(body, 4 * i), end());
        const std::uint32_t runEnd = dwordAt(body, 4 * (i + 1));
        const std::size_t offset = 2 * body[entries + i * entrySize];
        if (start < runEnd) runs_.push_back({start, runEnd, offset == 0 ? ByteView() : body.subspan(offset)});
    }
    // The new runs view the bytes of this page, so it has to live as long as they do. A page that
    // added no run has no views into it and can go.
    if (runs_.size() > runsBefore) pages_.push_back(std::move(page));
}

FormatPages::Run FormatPages::find(std::uint32_t filePosition) const {
    // Finds the first run that ends behind the position. With runs 100-200 and 300-400, position
    // 200 lies in the gap and gives 200-300, and 450 gives a run up to the largest position.
    const auto run = std::ranges::upper_bound(runs_, filePosition, {}, &Run::end);
    if (run != runs_.end() && run->start <= filePosition) return *run;
    return {filePosition, run == runs_.end() ? std::numeric_limits<std::uint32_t>::max() : run->start, {}};
}

}  // namespace tamrel::veldoc
