// The actions of a job. Each type has a body of its own, which begins with the same frame. The queue and the
// executor pass any of them as a TDQ_ACTION:
//
//     MessageAction message;
//     message.options = MessageAction::kShow;
//     TDQ_ACTION action = TDQ_ACTION::from(message);
//     ...
//     if (action.type == ActionType::kMessage) show(action.as<MessageAction>().text);
#pragma once

#include <cstddef>
#include <cstdint>

#include "apprec/application_record.h"
#include "base/bytes.h"
#include "base/text.h"

namespace tamrel {

enum class ActionType : std::uint8_t {
    kCopy = 1,
    kMessage,
    kExecute,
    kDelete,
    kTextEdit,
    kIniEdit,
    kPackage,
    kExecuteEx,
};

struct ActionFrame {
    ActionType type{};
    Le32 length;    ///< Of the whole body, this frame included.
    Le32 ActionID;  ///< Given by the queue.
};
static_assert(sizeof(ActionFrame) == 9);

/// Has room for the longest body. In one that the queue hands out, all beyond `length` is zero and every text
/// is terminated.
struct TDQ_ACTION : ActionFrame {
    static constexpr std::size_t kMaxLength = 2507;

    std::uint8_t rest[kMaxLength - sizeof(ActionFrame)] = {};

    template <class Body>
    static TDQ_ACTION from(const Body& body) {
        return ByteReader(ByteWriter().write(body).padTo(kMaxLength).view()).template read<TDQ_ACTION>();
    }
    template <class Body>
    Body as() const {
        return ByteReader(bytesOf(*this)).read<Body>();
    }
};
static_assert(sizeof(TDQ_ACTION) == TDQ_ACTION::kMaxLength);

/// What to search for and where: an application record in its older layout.
struct SearchBlock {
    enum Flag : std::uint8_t {
        kFirstLocalDrive = 0x01,
        kAllLocalDrives = 0x02,
        kPath = 0x04,
        kPathSubdirectories = 0x08,
        kAllMatches = 0x10,
        kMustFind = 0x20,
    };

    std::uint8_t flags = 0;
    std::uint8_t unusedFlags[3] = {};
    ApplicationFields application;
    std::uint8_t reserved[4] = {};
};
static_assert(sizeof(SearchBlock) == 460);

/// Its sources are the action's file records.
struct CopyAction : ActionFrame {
    enum Option : std::uint32_t {
        kReplace = 0x01,
        kOnlyNewer = 0x02,
        kReplaceReadOnly = 0x04,
        kKeepAttributes = 0x08,  ///< Those of the replaced file.
        kKeepTime = 0x10,        ///< Likewise.
        kSearch = 0x20,
        kCheckSpace = 0x40,
        kLocal = 0x100,  ///< No drive is mapped, and backups are made by copying.
    };

    CopyAction() : ActionFrame{ActionType::kCopy, sizeof(CopyAction), {}} {}

    Le32 options;
    FixedText<251> destination;
    SearchBlock search;
    std::uint8_t unused[4] = {};
    Le32 kilobytesNeeded;
    std::uint8_t reserved[2] = {};
};
static_assert(sizeof(CopyAction) == 734);

struct MessageAction : ActionFrame {
    enum Option : std::uint32_t { kShow = 0x01, kShownByHost = 0x04 };

    MessageAction() : ActionFrame{ActionType::kMessage, sizeof(MessageAction), {}} {}

    Le32 options;
    Le16 hostValue;
    FixedText<251> text;
};
static_assert(sizeof(MessageAction) == 266);

struct ExecuteAction : ActionFrame {
    enum Option : std::uint32_t { kMustStart = 0x01, kWait = 0x02, kSearch = 0x04, kNoMapping = 0x08 };

    ExecuteAction() : ActionFrame{ActionType::kExecute, sizeof(ExecuteAction), {}} {}

    Le32 options;
    SearchBlock search;
    FixedText<251> commandLine;
};
static_assert(sizeof(ExecuteAction) == 724);

struct ExecuteExAction : ExecuteAction {
    explicit ExecuteExAction(const ExecuteAction& plain = {}) : ExecuteAction(plain) {
        type = ActionType::kExecuteEx;
        length = sizeof(ExecuteExAction);
    }

    std::uint8_t reserved[40] = {};
};
static_assert(sizeof(ExecuteExAction) == 764);

struct DeleteAction : ActionFrame {
    enum Option : std::uint32_t { kReadOnlyToo = 0x01, kSearch = 0x02, kLocal = 0x04 };

    DeleteAction() : ActionFrame{ActionType::kDelete, sizeof(DeleteAction), {}} {}

    Le32 options;
    SearchBlock search;
    FixedText<251> path;  ///< May hold wildcards.
};
static_assert(sizeof(DeleteAction) == 724);

enum class EditOperation : std::uint8_t {
    kInsertLine = 1,
    kDeleteLine,
    kReplaceLine,
    kAppendToLine,
    kAddSection,
    kDeleteSection,
    kReplaceEntry,
    kAddEntry,
    kDeleteEntry,
};

/// Of the types kTextEdit and kIniEdit. What the four texts mean depends on the operation:
///
///                      subject         first           second          block
///     insert line      the line        insert before   insert after
///     delete line      search text
///     replace, append  search text     new text
///     add section      section                                         its lines
///     delete section   section
///     add entry        section         key             value
///     delete entry     section         key             value to find
///     replace entry    section         key             value to find   new value
struct EditAction : ActionFrame {
    enum Option : std::uint32_t {
        kIgnoreWhiteSpace = 0x01,
        kIgnoreCase = 0x02,
        kSearch = 0x04,
        kLocal = 0x08,
        kBackup = 0x10'0000,
    };
    enum TextOption : std::uint8_t {
        kAtBeginning = 0x01,
        kAtEnd = 0x02,
        kBefore = 0x04,
        kAfter = 0x08,
        kMatchWholeLine = 0x20,
        kReplaceWholeLine = 0x40,
    };
    enum IniOption : std::uint8_t {
        kKeepKey = 0x01,        ///< Delete entry: only the value goes.
        kRemoveSection = 0x04,  ///< Add section: an existing one first. Delete section: required.
        kMatchValue = 0x08,
        kAlwaysAdd = 0x10,
        kReplaceValue = 0x20,  ///< Add entry: instead of appending to the value.
    };

    explicit EditAction(ActionType editType = ActionType::kTextEdit)
        : ActionFrame{editType, sizeof(EditAction), {}} {}

    Le32 options;
    SearchBlock search;
    FixedText<251> path;
    EditOperation operation{};
    std::uint8_t textOptions = 0;
    std::uint8_t iniOptions = 0;
    std::uint8_t reserved[2] = {};
    FixedText<251> subject, first, second;
    FixedText<1025> block;
};
static_assert(sizeof(EditAction) == TDQ_ACTION::kMaxLength);

struct PackageAction : ActionFrame {
    PackageAction() : ActionFrame{ActionType::kPackage, sizeof(PackageAction), {}} {}

    Le32 options;  ///< None is defined.
    FixedText<31> name;
};
static_assert(sizeof(PackageAction) == 44);

}  // namespace tamrel
