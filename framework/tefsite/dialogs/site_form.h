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

/// Whether the record's data path is well formed and no other site's. Drops a trailing separator from it, or
/// says what is wrong.
bool checkDataPath(Dialog& form, SITE_STRUCT& site);

/// For the button of the login script's field.
void browseForLoginScript(Dialog& form);

}  // namespace tamrel::tefsite
