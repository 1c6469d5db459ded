/*
 * Builds publisher and application records, stores them and opens the database that the tests work
 * on. A test passes a record from publisher() or application() to add() to get its id, and
 * compares totals through countsOf(). The members of SwinvTest depend on their order: the database
 * must be open before own is taken from it, and store is built on own.
 */
#pragma once

#include "site_database.h"
#include "store.h"
#include "swinv/swinv.h"
#include "testing/test.h"
#include "window_testing/driver.h"

namespace tamrel::swinv {

using Texts = std::vector<std::string>;
using Counts = std::array<std::uint32_t, 3>;

inline SWINV_PUBREC publisher(std::string_view name, std::string_view notes = {}) {
    SWINV_PUBREC record;
    // Names are kept in the OEM character set, so an ANSI \xFC is stored as \x81.
    record.name.assignCut(ansiToOem(name));
    record.notes.assignCut(notes);
    return record;
}

inline SWINV_APPREC application(std::string_view title, std::string_view fileName, bool isMain = true,
                                std::uint32_t publisherId = 0) {
    SWINV_APPREC record;
    record.title.assignCut(ansiToOem(title));
    record.fileName.assignCut(fileName);
    record.flags = isMain;
    record.publisherId = publisherId;
    // Comes last, because the keys are derived from the fields set above.
    appdb::deriveKeys(record);
    return record;
}

template <class Record>
std::uint32_t add(PSP* psp, Record record) {
    EXPECT_TRUE(Store(psp).add(record));
    // Read after the add, which puts the new id into this copy.
    return record.id;
}

/// Those of the information record, which must be there.
inline Counts countsOf(PSP* psp) {
    const SWINV_INFOREC info = Store(psp).find<SWINV_INFOREC>(appdb::kInfo, "INFO").value();
    return {info.publishers, info.applications, info.mainApplications};
}

/// With the site's database open.
class SwinvTest : public SiteTest {
protected:
    UiDriver ui;
    SwinvOpen database;
    PSP* const own = database.psp();
    Store store{own};
};

}  // namespace tamrel::swinv
