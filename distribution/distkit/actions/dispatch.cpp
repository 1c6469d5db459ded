// From an action to its handler; packages.
#include <algorithm>

#include "distkit/steps.h"
#include "log/reporting.h"

namespace tamrel {
namespace {

using namespace distkit;

template <std::size_t... Sizes>
bool areTerminated(const FixedText<Sizes>&... texts) {
    return ((texts.view().size() < Sizes) && ...);
}

/// A text without its end has been cut, and a cut path names another file.
bool isSound(const TDQ_ACTION& action) {
    if (action.length < sizeof(ActionFrame) || action.length > TDQ_ACTION::kMaxLength) return false;
    switch (action.type) {
    case ActionType::kCopy: {
        const auto copy = action.as<CopyAction>();
        return areTerminated(copy.destination, copy.search.application.fileName);
    }
    case ActionType::kMessage: return areTerminated(action.as<MessageAction>().text);
    case ActionType::kExecute:
    case ActionType::kExecuteEx: {
        const auto execute = action.as<ExecuteAction>();
        return areTerminated(execute.commandLine, execute.search.application.fileName);
    }
    case ActionType::kDelete: {
        const auto deletion = action.as<DeleteAction>();
        return areTerminated(deletion.path, deletion.search.application.fileName);
    }
    case ActionType::kTextEdit:
    case ActionType::kIniEdit: {
        const auto edit = action.as<EditAction>();
        return areTerminated(edit.path, edit.search.application.fileName, edit.subject, edit.first,
                             edit.second, edit.block);
    }
    case ActionType::kPackage: return areTerminated(action.as<PackageAction>().name);
    }
    return true;
}

bool asksForLocalHandling(const TDQ_ACTION& action) {
    switch (action.type) {
    case ActionType::kCopy: return action.as<CopyAction>().options & CopyAction::kLocal;
    case ActionType::kDelete: return action.as<DeleteAction>().options & DeleteAction::kLocal;
    case ActionType::kTextEdit:
    case ActionType::kIniEdit: return action.as<EditAction>().options & EditAction::kLocal;
    default: return false;
    }
}

DlStatus callHandler(DL_CONTEXT* context) {
    switch (context->action->type) {
    case ActionType::kCopy: return DL_COPYFILES(context);
    case ActionType::kMessage: return DL_MESSAGE(context);
    case ActionType::kExecute: return DL_EXECUTE(context);
    case ActionType::kDelete: return DL_DELETEFILE(context);
    case ActionType::kTextEdit:
    case ActionType::kIniEdit: return DL_SEARCHEDITFILE(context);
    case ActionType::kPackage: return DL_PACKAGE(context);
    case ActionType::kExecuteEx: return DL_EXECUTEEX(context);
    }
    return kDlOk;
}

/// Whether the walk goes on. The action is a copy, since the host may use the queue in a notification.
bool perform(DL_CONTEXT& context, const TDQ_ACTION action) {
    if (!isSound(action)) {
        fail(context, kDamagedAction, action.ActionID);
        return false;
    }
    const std::uint32_t outerId = std::exchange(context.actionId, action.ActionID);
    const TDQ_ACTION* const outer = std::exchange(context.action, &action);
    const DlStatus status = callHandler(&context);
    context.actionId = outerId;
    context.action = outer;
    return status == kDlOk && !context.hasFailed();
}

}  // namespace

int ACTIONRECORDCALLBACK(std::uint32_t, TDQ_ACTION* action, std::uint32_t, void* user, void*) {
    auto& context = *static_cast<DL_CONTEXT*>(user);
    if (action->type == ActionType::kMessage && context.has(kDlServerProxy)) return 1;
    if (asksForLocalHandling(*action)) context.job->Status |= kJobLocalHandling;
    return perform(context, *action);
}

int PACKACTIONRECORDCALLBACK(std::uint32_t, TDQ_ACTION* action, std::uint32_t, void* user, void*) {
    return perform(*static_cast<DL_CONTEXT*>(user), *action);
}

DlStatus DL_PACKAGE(DL_CONTEXT* context) {
    if (!context->action) return kDlFailed;
    const std::string name = context->action->as<PackageAction>().name.str();
    TDQ_PACKAGE package;
    TdqStatus status = TDQFINDPACKAGE(context->queue, name.c_str(), &package);
    // A package deleted after the job was queued would otherwise install nothing and call that success.
    if (status == 0) {
        fail(*context, kNoSuchPackage, name);
        return kDlOk;
    }
    if (status == 1) {
        if (std::ranges::count(context->openPackages, package.PackageID.value()) != 0) {
            fail(*context, kPackageCycle, name);
            return kDlOk;
        }
        context->openPackages.push_back(package.PackageID);
        status = TDQACTIONENUM(context->queue, package.PackageID, PACKACTIONRECORDCALLBACK, context, nullptr);
        context->openPackages.pop_back();
    }
    if (status != kTdqOk) fail(*context, kCannotReadQueue, status);
    return kDlOk;
}

}  // namespace tamrel
