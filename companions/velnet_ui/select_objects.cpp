#include "velnet/select_objects.h"

#include "base/scope_exit.h"
#include "object_kinds.h"
#include "select_dialog.h"
#include "velnet/network.h"

namespace tamrel {

std::optional<std::vector<TSO_OBJECT>> Net_SelectObjects(const NETSELECTOBJECTS& request) {
    const NetStatus status = Net_Init();
    const ScopeExit endSession([] { Net_Done(); });
    if (status != kNetOk) {
        MessageBox(request.owner, "The network is not available.  Check the site's network file.",
                   request.title, MB_ICONSTOP);
        return {};
    }
    velnet_ui::SelectDialog dialog(request);
    if (dialog.run(request.owner) != IDOK) return {};
    return dialog.selection();
}

int Net_AddListItem(const ListControl& list, const TSO_OBJECT& object, LPARAM data) {
    return list.add(Net_ObjectToText(object), data, velnet_ui::iconOf(object));
}

}  // namespace tamrel
