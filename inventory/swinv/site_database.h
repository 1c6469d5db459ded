#pragma once

#include <string>

namespace tamrel::swinv {

/// The file that SWINVOPEN opens.
std::string siteDatabasePath();

}  // namespace tamrel::swinv
