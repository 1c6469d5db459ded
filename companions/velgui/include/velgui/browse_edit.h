// An edit field with a button that lets the user choose its content.
//
//     Form{{"&Database:", BrowseEdit{kDatabase}.limit(255)}}
//
// To a dialog it is an edit field: text(), setText(), edit() and onChange work as usual. Its button, or F4 in
// the field, leads to Dialog::onClick with the field's number.
#pragma once

#include <string_view>

#include "base/export.h"
#include "window/dialog_template.h"

namespace tamrel {

constexpr std::string_view kBrowseEditClass = "TGTunnelButton:7:WIN";

namespace ui {

struct TAMREL_API BrowseEdit : CustomElement<BrowseEdit> {
    explicit BrowseEdit(int id);
};

}  // namespace ui
}  // namespace tamrel
