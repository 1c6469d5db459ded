// The publishers' names, kept so that lists need not look each one up in the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamrel::swinv {

struct PublisherName {
    std::uint32_t id = 0;
    std::string name;  ///< ANSI.
};

/// By name, with "(Unknown)" for id 0 among them. Empty while there is no cache.
std::vector<PublisherName> cachedPublishers();

/// Builds the cache anew, if there is one.
void refreshPublisherCache();

}  // namespace tamrel::swinv
