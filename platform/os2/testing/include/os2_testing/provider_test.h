#pragma once

#include <string>
#include <vector>

#include "base/file.h"
#include "base/ini_file.h"
#include "base/site.h"
#include "os2/simulation.h"
#include "testing/test.h"

namespace tamrel {

/// A network of four servers in three domains, seen from ALICE's workstation PC1. BOB of SALES and BOB of LAB
/// are two people.
class ProviderTest : public SiteTest {
protected:
    using Names = std::vector<std::string>;
    using Listing = std::pair<std::uint16_t, Names>;  ///< An enumeration's status, and what it reported.
    using GetFunction = void (*(std::uint32_t network, std::uint32_t number))();

    static constexpr std::uint32_t kNetwork = 77;

    explicit ProviderTest(GetFunction* getFunction) : getFunction_(getFunction) {
        must(writeFile(Site::networkFilePath(), R"(
[Network]
Server=HQ
Domain=OFFICE
LogonDomain=SALES
OtherDomains=LAB, DEPOT

[Server HQ]
Domain=SALES
Controller=1
Users=ALICE, BOB, CAROL
Transactions=1
TransactionalFiles=ADMIN\DATA\ORDERS.DB
[Groups HQ]
CLERKS=ALICE, BOB
MANAGERS=BOB
[Volumes HQ]
SYS=5000, 8, 1200, 4096, 3000, 0
CD=300, 4, 0, 64, 0, 1
[Connections HQ]
5=ALICE, PC1, 0000002A:0080C7000001, 1996-07-04 08:30:00
6=BOB, PC2, 0000002A:0080C7000002, 1996-07-04 09:00:00
300=BOB, PC3, 0000002A:0080C7000003, 1996-07-04 09:15:00

[Server FILES]
Domain=SALES
Users=

[Server LAB1]
Domain=LAB
Controller=1
[Groups LAB1]
TESTERS=BOB, DANA
[Volumes LAB1]
WORK=900, 8, 100, 512, 12, 0
[Connections LAB1]
2=DANA, PC1, 0000002B:0080C7000001, 1996-07-04 10:00:00
9=BOB, PC9, 0000002B:0080C7000009, 1996-07-04 10:30:00

[Server STORE]
Domain=DEPOT
Users=ERIN
)"));
        os2::resetSimulation();
    }

    static void change(std::string_view section, std::string_view key, std::string_view value) {
        must(writeSetting(Site::networkFilePath(), section, key, value));
    }

    /// The provider's entry point for a number, which must be the given export.
    template <typename Procedure>
    Procedure* numbered(std::uint32_t number, Procedure* expected) const {
        const auto entry = reinterpret_cast<Procedure*>(getFunction_(kNetwork, number));
        EXPECT_EQ(entry, expected) << number;
        return entry;
    }

    /// Runs an enumeration, and tells it to stop at the `limit`th item.
    template <typename Record, typename Procedure, typename... Arguments>
    static Listing list(std::size_t limit, Procedure* enumerate, Arguments... arguments) {
        struct Found {
            std::size_t limit;
            Names names;
        } found{limit};
        const auto takeDown = [](Record* record) -> std::uint32_t {
            EXPECT_EQ(record->network, kNetwork);
            auto& [limit, names] = *reinterpret_cast<Found*>(record->data);
            names.push_back(record->name);
            return names.size() < limit;
        };
        const auto status =
            enumerate(kNetwork, arguments..., reinterpret_cast<std::uintptr_t>(&found), takeDown);
        return {status, found.names};
    }

private:
    GetFunction* getFunction_;
};

}  // namespace tamrel
