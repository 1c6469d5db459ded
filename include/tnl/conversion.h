#pragma once

// How the converter tells the console that a database is ready to be opened.

namespace tamrel {

constexpr const char* kConsoleClassName = "TamrelNetworkConsole";

/// A registered message, posted after a successful conversion only. wParam: an atom of the path, which the
/// console deletes; lParam: the TnlModuleId of the module that uses the file.
constexpr const char* kConversionEndedMessage = "taconv_ended";

}  // namespace tamrel
