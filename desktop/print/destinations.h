#pragma once

// What the print dialog needs in order to send a text somewhere.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "print/tpt.h"

namespace tamrel::print {

// Whether this can name a file, in a directory where files can really be written.
bool canPrintToFile(std::string_view path);

// Gives `use` the path of a file that holds the text, and that only this user can read. The file is gone
// afterwards. kTptFailed when it cannot be written.
TptPrintResult withTemporaryFile(std::string_view text,
                                 const std::function<TptPrintResult(const std::string&)>& use);

// The optional mail library VELMAIL7. It copies a file before its call returns.
class Mailer {
public:
    // Nothing without the library, or when it cannot send.
    static std::optional<Mailer> find();

    void send(const std::string& path, HWND dialog) const { sendDocuments_(path.c_str(), dialog); }

private:
    using SendDocuments = int(const char* path, HWND dialog);
    explicit Mailer(SendDocuments* sendDocuments) : sendDocuments_(sendDocuments) {}

    SendDocuments* sendDocuments_;
};

}  // namespace tamrel::print
