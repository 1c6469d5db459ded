// The dialog "Software Publisher Information".
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "apprec/application_database.h"
#include "window/types.h"

namespace tamrel::swinv {

enum PublisherEditorControl {
    kNameEdit = 104,
    kAddressEdit = 105,    // the first of three
    kTelephoneEdit = 108,  // the first of two
    kPublisherNotesEdit = 110,
};

/// Whether a publisher other than the one of that id has the name (ANSI, without surrounding blanks).
using PublisherNameTaken = std::function<bool(std::string_view name, std::uint32_t id)>;

/// True for OK. Cancel leaves the record as it was. A name that `isTaken` knows is refused.
bool editPublisher(HWND owner, SWINV_PUBREC& publisher, const PublisherNameTaken& isTaken = {});

}  // namespace tamrel::swinv
