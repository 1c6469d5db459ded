// Actions, and the files of the copy actions.

#include <optional>

#include "operations.h"

namespace tamrel {

using namespace tdq;

namespace {

/// A whole action from the bytes of its body; nothing unless they are a sound one.
std::optional<TDQ_ACTION> actionOf(ByteView body) {
    TDQ_ACTION action;
    if (body.size() < sizeof(ActionFrame) || body.size() > sizeof action) return std::nullopt;
    std::ranges::copy(body, writableBytesOf(action).begin());
    if (action.length != body.size() || !textsAreTerminated(action)) return std::nullopt;
    return action;
}

std::optional<TDQ_ACTION> currentAction(const Queue& queue) {
    return actionOf(queue.actions.row().body.bytes());
}

TdqStatus findAction(TDQ_QUEUE handle, TDQ_ACTION* action, std::uint32_t* size,
                     const std::function<TdqStatus(Table<ActionRow>&)>& find) {
    return withQueue(handle, action && size, [&](Queue& queue) {
        if (*size < TDQ_ACTION::kMaxLength) {
            *size = TDQ_ACTION::kMaxLength;
            return kTdqFailed;
        }
        const std::optional<TDQ_ACTION> found =
            find(queue.actions) == kTdqOk ? currentAction(queue) : std::nullopt;
        if (found) *action = *found;
        return found ? kTdqOk : kTdqFailed;
    });
}

}  // namespace

TdqStatus tdq::removeActions(Queue& queue, std::uint32_t owner) {
    TdqStatus removed = kTdqOk;
    TAMREL_TRY_CODE(queue.walk(queue.actions, idKey(owner), [&] {
        const auto frame = ByteReader(queue.actions.row().body.bytes()).read<ActionFrame>();
        removed = queue.actions.outcome(queue.actions.remove());
        if (removed == kTdqOk && frame.type == ActionType::kCopy)
            removed = queue.files.removeAll(kFileByKey, idKey(frame.ActionID));
        return removed == kTdqOk;
    }));
    return removed;
}

TdqStatus TDQACTIONADDTOJOB(TDQ_QUEUE handle, std::uint32_t owner, TDQ_ACTION* action,
                            std::uint16_t sequence) {
    std::optional<TDQ_ACTION> body =
        action ? actionOf(ByteReader(bytesOf(*action)).bytes(action->length)) : std::nullopt;
    return changeQueue(handle, body.has_value(), [&](Queue& queue) -> TdqStatus {
        TAMREL_TRY_CODE(queue.newId(body->ActionID));
        action->ActionID = body->ActionID;
        ActionRow& row = queue.actions.row();
        row.key.assignCut(idKey(owner) + idKey(sequence));
        row.owner = owner;
        if (!row.body.assign(bytesOf(toOem(*body)).first(body->length))) return kTdqFailed;
        return queue.actions.outcome(queue.actions.add());
    });
}

TdqStatus TDQACTIONDELETEALL(TDQ_QUEUE handle, std::uint32_t owner) {
    return changeQueue(handle, true, [&](Queue& queue) { return removeActions(queue, owner); });
}

TdqStatus TDQACTIONENUM(TDQ_QUEUE handle, std::uint32_t owner, TdqActionCallback callback, void* user1,
                        void* user2) {
    return withQueue(handle, callback, [&](Queue& queue) -> TdqStatus {
        bool malformed = false;
        TAMREL_TRY_CODE(queue.walk(queue.actions, idKey(owner), [&] {
            const std::optional<TDQ_ACTION> stored = currentAction(queue);
            malformed = !stored;
            if (malformed) return false;
            TDQ_ACTION action = toAnsi(*stored);
            return callback(owner, &action, 0, user1, user2) != 0;
        }));
        return malformed ? kTdqNotADatabase : kTdqOk;
    });
}

TdqStatus TDQACTIONFINDFIRST(TDQ_QUEUE handle, std::uint32_t owner, TDQ_ACTION* action, std::uint32_t* size) {
    return findAction(handle, action, size, [&](Table<ActionRow>& table) {
        return table.mark(table.findFrom(idKey(owner), idKey(owner)));
    });
}

TdqStatus TDQACTIONFINDNEXT(TDQ_QUEUE handle, std::uint32_t owner, TDQ_ACTION* action, std::uint32_t* size) {
    return findAction(handle, action, size,
                      [&](Table<ActionRow>& table) { return table.markNext(idKey(owner)); });
}

std::uint32_t TDQACTIONGETMAXBUFFERSIZE() {
    return TDQ_ACTION::kMaxLength;
}

int TDQFINDPACKACTION(TDQ_QUEUE handle, const char* packageName) {
    return withQueue(handle, packageName, [&](Queue& queue) -> int {
        const std::string name = ansiToOem(packageName);
        bool found = false;
        // A failure must not pass for "no action needs this package".
        TAMREL_TRY_CODE(queue.walk(queue.actions, "", [&] {
            const std::optional<TDQ_ACTION> action = currentAction(queue);
            found =
                action && action->type == ActionType::kPackage && action->as<PackageAction>().name == name;
            return !found;
        }));
        return found;
    });
}

TdqStatus TDQFILEADDTOACTION(TDQ_QUEUE handle, std::uint32_t actionId, std::uint16_t subDir,
                             const char* fileName) {
    TDQ_FILE file{.ActionID = actionId, .SubDir = subDir};
    return changeQueue(handle, fileName && file.FileName.assign(fileName), [&](Queue& queue) {
        Le32 id;
        TAMREL_TRY_CODE(queue.newId(id));
        file.FileKey.assignCut(idKey(actionId) + idKey(id));
        return queue.files.outcome(queue.files.add(toOem(file)));
    });
}

TdqStatus TDQFILEDELETEALL(TDQ_QUEUE handle, std::uint32_t actionId) {
    return changeQueue(handle, true,
                       [&](Queue& queue) { return queue.files.removeAll(kFileByKey, idKey(actionId)); });
}

TdqStatus TDQFILEENUM(TDQ_QUEUE handle, std::uint32_t actionId, TdqFileCallback callback, void* user1,
                      void* user2) {
    return withQueue(handle, callback, [&](Queue& queue) {
        return queue.walk(queue.files, idKey(actionId), [&] {
            const TDQ_FILE& file = queue.files.row();
            return callback(actionId, queue.files.position(), oemToAnsi(file.FileName).c_str(), file.SubDir,
                            user1, user2) != 0;
        });
    });
}

}  // namespace tamrel
