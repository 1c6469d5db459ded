#include "dbengine/maintenance.h"
#include "handle/handles.h"
#include "tree/checker.h"

namespace tamrel {

using namespace dbengine;

DbStatus _BCHECK(PSP* psp, const DbNodeProgress& progress) {
    return withConnection(psp, [&](Connection& connection) {
        psp->finding = {};
        const auto check = [&] {
            psp->finding = checkStructure(connection.pager(), connection.keys(), [&](std::int32_t nodes) {
                if (progress) progress(nodes, psp);
            });
            return psp->finding.code == kDbOk ? kDbOk : kDbFailed;
        };
        return connection.reading(check, Connection::Damage::kTolerate);
    });
}

DbStatus BCHECK(PSP* psp) {
    return _BCHECK(psp, {});
}

}  // namespace tamrel
