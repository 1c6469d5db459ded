#pragma once

#include <string>
#include <vector>

#include "base/site.h"
#include "tefsite/tefsite.h"
#include "testing/test.h"
#include "testing/test_clock.h"

namespace tamrel {

using Texts = std::vector<std::string>;

/// A site database that holds the central site ABC, which is the console's own.
class SiteListTest : public SiteTest {
protected:
    void SetUp() override {
        ASSERT_EQ(list.CREATE(Site::dataDirectory()), kSiteOk);
        add("ABC", "", Site::dataDirectory());
        ASSERT_EQ(list.SETSITEMGR("ABC"), kSiteOk);
    }

    /// By default its data path is C:\ and its ID.
    void add(const std::string& id, const std::string& parent, const std::string& path = {}) {
        SITE_STRUCT record = TCSITE().GET();
        record.Site_ID.assignCut(id);
        record.Site_Name.assignCut("Site " + id);
        record.setParentId(parent);
        ASSERT_TRUE(record.setDataPath(path.empty() ? "C:\\" + id : path));
        ASSERT_EQ(list.SAVESITERECORD(record), kSiteOk);
    }

    SITE_STRUCT stored(std::string_view id) {
        SITE_STRUCT record;
        EXPECT_EQ(list.GETSITERECORD(id, &record), kSiteOk) << id;
        return record;
    }

    /// Each site's parent and ID, in the order of the IDs.
    static Texts parentKeys(TCSITELIST& sites) {
        Texts keys;
        const auto note = [&](const TCSITE& each) {
            keys.push_back(each.GET().Site_Parent_Key.str());
            return true;
        };
        EXPECT_EQ(sites.ENUM(note), kSiteOk);
        return keys;
    }

    static std::vector<SiteSchedule> schedules(TCSITELIST& sites, std::string_view id) {
        std::vector<SiteSchedule> all;
        SiteSchedule one;
        for (bool found = sites.FINDFIRSTSITESCH(id, &one); found; found = sites.FINDNEXTSITESCH(id, &one))
            all.push_back(one);
        return all;
    }

    const TestClock clock;
    TCSITELIST list;
};

}  // namespace tamrel
