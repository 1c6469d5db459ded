#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace tamrel::site {

/// What one part of the suite adds to a new site, which is the current one when the step runs.
/// `create` also completes a site that is in use, so it makes only what is missing.
struct Step {
    std::string_view what;
    Status (*create)();      ///< Null if the part needs no file.
    Status (*addSamples)();  ///< Null if it has none.
};

/// Leaves a file that is there alone. After a failure none is left that could later pass for a whole one.
Status createIfMissing(const std::string& path, const std::function<Status()>& create);

Status createConsoleSettings();
Status addSampleNetwork();
Status createJournal();
Status addSampleEvents();
Status createMeteringFiles();
Status addSampleLicenses();
Status createJobQueue();
Status addSampleJob();
Status createSiteList();
Status addSampleSites();
Status addSampleProduct();
Status createViewerSettings();
Status createApplicationDatabase();
Status addSampleApplications();
Status createInventoryDatabase();
Status addSampleInventory();

/// All files are created, in this order, before any samples are added.
constexpr Step kSteps[] = {
    {"console settings", createConsoleSettings, nullptr},
    {"viewer settings", createViewerSettings, nullptr},
    {"network", nullptr, addSampleNetwork},
    {"job queue", createJobQueue, addSampleJob},
    {"site list", createSiteList, addSampleSites},
    {"product disks", nullptr, addSampleProduct},
    {"journal", createJournal, addSampleEvents},
    {"applications", createApplicationDatabase, addSampleApplications},
    {"inventory", createInventoryDatabase, addSampleInventory},
    {"metering files", createMeteringFiles, addSampleLicenses},
};

}  // namespace tamrel::site
