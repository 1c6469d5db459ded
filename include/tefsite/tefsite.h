// TEFSITE, the site manager: the steps of editing sites, for callers that need one by itself. A record that
// is given must come from a list that is open, unless the call only looks at it.
#pragma once

#include <cstdint>

#include "base/export.h"
#include "tefsite/site_list.h"
#include "window/types.h"

namespace tamrel {

/// Gives the site a configuration for each connection method that it lacks one for, and brings the others up
/// to date with its data path.
TAMREL_EXPORT SiteStatus TASITE_INITDEFAULTFTL(HWND owner, const SITE_STRUCT& site);

}  // namespace tamrel
