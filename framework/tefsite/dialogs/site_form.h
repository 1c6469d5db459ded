// The fields that the General page and the New Site dialog share. tefsite/tefsite.h has the calls that fill
// them and take them back.
#pragma once

#include <optional>
#include <string>

#include "tefsite/records.h"
#include "window/dialog.h"

namespace tamrel::tefsite {

ui::Node siteForm();

/// Takes the name, description, data path and login script into the record, unchecked.
void readSiteTexts(const Dialog& form, SITE_STRUCT& site);

/// Takes the data path into the record, less a trailing separator. False, after saying why, unless it is well
/// formed and no other site's.
bool checkDataPath(Dialog& form, SITE_STRUCT& site);

/// For the button of the login script's field.
void browseForLoginScript(Dialog& form);

}  // namespace tamrel::tefsite
