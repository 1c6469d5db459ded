#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tdq/records.h"
#include "teftfile/transfer_file.h"

namespace tamrel::tdq {

/// DISTRIB.DAT: a station's newest log headers, by which it knows its own state until its log transfer files
/// have reached the queue. The file is opened on first use. The calls answer a TFileStatus.
class HeaderCache {
public:
    void setDirectory(std::string_view directory);
    void close() { file_.close(); }

    int store(std::string_view site, const TDQ_LOGHEADER& header);
    /// Replaces the header by a newer cached one, or drops one that is not newer. kTdqFailed without either.
    int takeNewer(std::string_view site, TDQ_LOGHEADER& header);
    /// Drops what is damaged or old, and the site's entries of jobs that are gone. An empty file goes too.
    int purge(std::string_view site, const std::function<bool(std::uint32_t jobId)>& jobIsGone);

private:
    struct Entry {
        TdqSiteId site;
        TDQ_LOGHEADER header;
    };
    static_assert(sizeof(Entry) == 158);

    TFileStatus open();
    /// Calls visit(entry, position), with null for a damaged entry, until it answers false.
    void forEach(const std::function<bool(const Entry*, std::uint32_t)>& visit);
    /// The entry's position, or 0.
    std::uint32_t find(std::string_view site, const TDQ_LOGHEADER& header, Entry& found);

    std::string path_;
    TransferFile file_;
};

}  // namespace tamrel::tdq
