#pragma once

namespace tamrel::tefsite {

/// False when a site manager module is loaded that hides the Servers page.
bool showsServersPage();

}  // namespace tamrel::tefsite
