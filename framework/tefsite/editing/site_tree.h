#pragma once

#include <string>

#include "tefsite/records.h"

namespace tamrel::tefsite {

/// The text of a site's item. Its key is the site's ID.
std::string treeText(const SITE_STRUCT& site);

}  // namespace tamrel::tefsite
