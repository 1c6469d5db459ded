#pragma once

// Word keeps character and paragraph properties in pages of 512 bytes. A page begins with the n + 1 file
// positions that bound its n runs; then comes, for each run, half the offset of its property record (0 for
// none); its last byte is n. A bin table lists the pages of one kind.

#include <deque>
#include <vector>

#include "document/byte_source.h"
#include "winword/file_information.h"

namespace tamrel::veldoc {

/// All the runs of one kind, in the order of the file.
class FormatPages {
public:
    struct Run {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        ByteView record;  ///< From its length byte to the end of its page; empty for default properties.
    };

    Status loadCharacterRuns(ByteSource& source, const FileInformation& block);
    Status loadParagraphRuns(ByteSource& source, const FileInformation& block);

    /// The run around a file position. What no page covers has default properties.
    Run find(std::uint32_t filePosition) const;

private:
    Status load(ByteSource& source, const FileInformation& block, FileRange bins, std::size_t entrySize);
    void addPage(Bytes page, std::size_t entrySize);
    std::uint32_t end() const { return runs_.empty() ? 0 : runs_.back().end; }

    std::deque<Bytes> pages_;
    std::vector<Run> runs_;
};

}  // namespace tamrel::veldoc
