#include "texts.h"

namespace tamrel::tdq {
namespace {

template <class... Fields>
void visitAll(const TextVisitor& visit, Fields&... fields) {
    (visit(fields.chars), ...);
}

/// Visits some members of an action's body, and those of its search block if it has one.
template <class Body, class... Members>
void visitBody(TDQ_ACTION& action, const TextVisitor& visit, Members... members) {
    Body body = action.as<Body>();
    visitAll(visit, body.*members...);
    if constexpr (requires { body.search; }) {
        ApplicationFields& sought = body.search.application;
        visitAll(visit, sought.title, sought.fileName, sought.association, sought.notes, sought.mainFirstKey);
    }
    std::ranges::copy(bytesOf(body), writableBytesOf(action).begin());
}

}  // namespace

void visitTexts(TDQ_ACTION& action, const TextVisitor& visit) {
    switch (action.type) {
    case ActionType::kCopy: return visitBody<CopyAction>(action, visit, &CopyAction::destination);
    case ActionType::kMessage: return visitBody<MessageAction>(action, visit, &MessageAction::text);
    case ActionType::kExecute:
    case ActionType::kExecuteEx: return visitBody<ExecuteAction>(action, visit, &ExecuteAction::commandLine);
    case ActionType::kDelete: return visitBody<DeleteAction>(action, visit, &DeleteAction::path);
    case ActionType::kTextEdit:
    case ActionType::kIniEdit:
        return visitBody<EditAction>(action, visit, &EditAction::path, &EditAction::subject,
                                     &EditAction::first, &EditAction::second, &EditAction::block);
    case ActionType::kPackage: return visitBody<PackageAction>(action, visit, &PackageAction::name);
    }
}

void visitTexts(TDQ_JOB& job, const TextVisitor& visit) {
    visitAll(visit, job.Job_Title);
}

void visitTexts(TDQ_RECIP& recipient, const TextVisitor& visit) {
    visitAll(visit, recipient.Recipient);
    TSO_OBJECT& object = recipient.Object;
    if (object.type == kNetObjectUser || object.type == kNetObjectGroup) visitAll(visit, object.name);
    if (object.type == kNetObjectServer) visit({object.server.chars, TDQ_RECIP::kMaxServerLength + 1});
}

void visitTexts(TDQ_FILE& file, const TextVisitor& visit) {
    visitAll(visit, file.FileName);
}

void visitTexts(TDQ_PACKAGE& package, const TextVisitor& visit) {
    visitAll(visit, package.Name, package.Comments);
}

void visitTexts(TDQ_LOGRECORD& record, const TextVisitor& visit) {
    visitAll(visit, record.Text, record.BackupName);
}

void visitTexts(TDQ_LOGHEADER& header, const TextVisitor& visit) {
    visitAll(visit, header.UserName);
}

void visitTexts(TDQ_MACHINE& machine, const TextVisitor& visit) {
    visitAll(visit, machine.User_Name);
}

}  // namespace tamrel::tdq
