// The dialog "Software Publisher Information".
#pragma once

#include "apprec/application_database.h"
#include "window/types.h"

namespace tamrel::swinv {

enum PublisherEditorControl {
    kNameEdit = 104,
    kAddressEdit = 105,    // the first of three
    kTelephoneEdit = 108,  // the first of two
    kPublisherNotesEdit = 110,
};

/// True for OK. Cancel leaves the record as it was.
bool editPublisher(HWND owner, SWINV_PUBREC& publisher);

}  // namespace tamrel::swinv
