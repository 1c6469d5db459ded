// Makes the records that an inventory agent would write, for sample sites, tests and benchmarks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "invdb/items.h"
#include "invdb/store.h"

namespace tamrel::invdb {

/// Texts are stored as given.
class WorkstationBuilder {
public:
    /// The key has kKeyLength characters. The compression applies to all blobs and tracked files.
    WorkstationBuilder(std::string_view key, std::string_view siteId, std::uint16_t compressionType = 0);

    WorkstationBuilder& takenAt(Timestamp moment);
    template <class Item>
    WorkstationBuilder& item(const Item& value, std::uint16_t index = 0) {
        setItem(items_, value, index);
        return *this;
    }
    WorkstationBuilder& applications(std::string_view directory, const std::vector<std::uint32_t>& ids);
    WorkstationBuilder& trackedFile(std::string_view path, std::string_view contents, Timestamp modified,
                                    std::uint8_t attributes = 0);
    WorkstationBuilder& systemFile(std::string_view path, std::uint32_t size, const SystemFileData& data);
    /// One change set, with a record for each of its parts.
    WorkstationBuilder& changeSet(Timestamp moment, const std::vector<ItemList>& parts);

    Status addTo(Store& store);

private:
    template <class Row>
    void pack(const ItemList& items, Row& row);
    void check(bool fits) { fits_ &= fits; }

    WorkstationRecords records_;
    ItemList items_;
    bool fits_ = true;
};

struct SampleApplication {
    std::uint32_t id = 0;
    std::string directory;
};

std::string sampleKey(int number);
/// One of any number of different workstations, which has some of the applications.
WorkstationBuilder sampleWorkstation(int number, std::string_view siteId,
                                     std::span<const SampleApplication> applications = {});
/// Adds the samples from 0 on to a database, which is created if it is missing.
Status addSampleWorkstations(const std::string& path, int count, std::string_view siteId,
                             std::span<const SampleApplication> applications = {});

}  // namespace tamrel::invdb
