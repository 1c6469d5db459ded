#include "operations.h"

namespace tamrel {

using namespace tdq;

namespace {

TdqStatus findPackage(Queue& queue, std::uint32_t id) {
    return renamed(queue.packages.findKey(idKey(id)), kTdqNotFound, kTdqJobNotFound);
}

TDQ_PACKAGE withKey(TDQ_PACKAGE package) {
    package.PackageKey.assignCut(idKey(package.PackageID));
    return package;
}

}  // namespace

TdqStatus TDQPACKAGEASSIGNID(TDQ_QUEUE handle, TDQ_PACKAGE* package) {
    return changeQueue(handle, package, [&](Queue& queue) -> TdqStatus {
        TAMREL_TRY_CODE(queue.newId(package->PackageID));
        *package = withKey(*package);
        return kTdqOk;
    });
}

TdqStatus TDQPACKAGEADD(TDQ_QUEUE handle, TDQ_PACKAGE* package) {
    return changeQueue(handle, isStorable(package), [&](Queue& queue) {
        if (package->PackageID == 0) TAMREL_TRY_CODE(queue.newId(package->PackageID));
        *package = withKey(*package);
        return queue.packages.add(toOem(*package));
    });
}

TdqStatus TDQPACKAGEUPDATE(TDQ_QUEUE handle, const TDQ_PACKAGE* package) {
    return changeQueue(handle, isStorable(package), [&](Queue& queue) {
        TAMREL_TRY_CODE(findPackage(queue, package->PackageID));
        return queue.packages.outcome(queue.packages.update(toOem(withKey(*package))));
    });
}

TdqStatus TDQPACKAGEDELETE(TDQ_QUEUE handle, const TDQ_PACKAGE* package) {
    const TdqStatus status = changeQueue(handle, package, [&](Queue& queue) {
        TAMREL_TRY_CODE(findPackage(queue, package->PackageID));
        TAMREL_TRY_CODE(queue.packages.outcome(queue.packages.remove()));
        return removeActions(queue, package->PackageID);
    });
    return status == kTdqJobNotFound ? status : okOrFailed(status);
}

TdqStatus TDQPACKAGEENUM(TDQ_QUEUE handle, TdqPackageCallback callback, void* user1, void* user2) {
    return withQueue(handle, callback, [&](Queue& queue) {
        return queue.walk(queue.packages, "", [&] {
            TDQ_PACKAGE package = toAnsi(queue.packages.row());
            return callback(&package, user1, user2) != 0;
        });
    });
}

int TDQFINDPACKAGE(TDQ_QUEUE handle, const char* name, TDQ_PACKAGE* package) {
    return withQueue(handle, name, [&](Queue& queue) -> int {
        Table<TDQ_PACKAGE>& table = queue.packages;
        const TdqStatus status =
            table.fetch(table.outcome(table.find(kPackageByName, ansiToOem(name))), package);
        if (status == kTdqOk) return 1;
        return status == kTdqNotFound ? 0 : kTdqFailed;
    });
}

}  // namespace tamrel
