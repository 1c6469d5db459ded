#pragma once

#include "viwcust/wizard.h"
#include "wanjob/job_file.h"
#include "window/window.h"

namespace tamrel::batchins {

/// Stands in for the install wizard: takes RINSTALL through its steps, copies the product in between, and
/// gives the site the rest of a new site's files.
class Wizard : private Window {
public:
    explicit Wizard(const wanjob::Job& job);

    /// Installs at the job's site of that place.
    Status install(std::size_t place);

private:
    Status writeControlFile(const std::string& path, std::size_t place) const;
    Status runSteps(WizardState& state, std::string_view siteId) const;
    Status call(WizardHook* hook, WizardState& state) const;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    const wanjob::Job& job_;
    bool mayContinue_ = false;
};

}  // namespace tamrel::batchins
