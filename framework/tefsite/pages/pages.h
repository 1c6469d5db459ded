// The pages of a SiteSheet.
#pragma once

#include <memory>

#include "velgui/property_sheet.h"

namespace tamrel::tefsite {

std::unique_ptr<PropertyPage> makeGeneralPage();
std::unique_ptr<PropertyPage> makeConnectPage();
std::unique_ptr<PropertyPage> makeSecurityPage();
std::unique_ptr<PropertyPage> makeDataPage();
std::unique_ptr<PropertyPage> makeServersPage();

}  // namespace tamrel::tefsite
