// Performs any action body on a small tree. Nothing outside that tree may change, and an undo must bring it
// back.
#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "distkit/steps.h"
#include "distkit_testing/jobs.h"
#include "distkit_testing/tree.h"
#include "testing/fuzz.h"

namespace tamrel {
namespace {

constexpr std::string_view kTarget = "C:\\W\\";

/// An action may name any file, so its path is kept below the target.
void confine(FixedText<251>& path) {
    std::ranges::copy(kTarget, path.chars);
    for (char* at = path.chars + kTarget.size(); at != std::end(path.chars); ++at)
        if (*at == '%' || (*at == '.' && at[-1] == '.')) *at = '_';
}

template <class Body>
Body confined(const TDQ_ACTION& action, FixedText<251> Body::*path) {
    Body body = action.as<Body>();
    confine(body.*path);
    body.search.flags &= ~(SearchBlock::kFirstLocalDrive | SearchBlock::kAllLocalDrives);
    return body;
}

TDQ_ACTION confined(const TDQ_ACTION& action) {
    switch (action.type) {
    case ActionType::kCopy: return TDQ_ACTION::from(confined(action, &CopyAction::destination));
    case ActionType::kDelete: return TDQ_ACTION::from(confined(action, &DeleteAction::path));
    case ActionType::kExecute:
    case ActionType::kExecuteEx: return TDQ_ACTION::from(confined(action, &ExecuteAction::commandLine));
    case ActionType::kTextEdit:
    case ActionType::kIniEdit: {
        EditAction edit = confined(action, &EditAction::path);
        edit.options |= EditAction::kBackup;
        return TDQ_ACTION::from(edit);
    }
    case ActionType::kMessage: {
        auto message = action.as<MessageAction>();
        message.options |= MessageAction::kShownByHost;
        return TDQ_ACTION::from(message);
    }
    default: return action;
    }
}

struct Scene {
    Scene() {
        setenv("PATH", "C:\\W", 1);  // Where searches look.
        put("C:\\SRC\\A.INI", "new");
        put("C:\\SRC\\SUB\\B.TXT", "b");
        put("C:\\W\\A.INI", "[s]\r\n k = v\r\nrem x\r\n\r\n[t]\nload=1\x1A");
        put("C:\\W\\SUB\\B.TXT", "line");
        copyId = job.copy("C:\\SRC\\*.*", copyTo(""));
        before = treeOf("C:\\", true);
    }

    TestQueue queue;
    TestJob job{queue, kJobKeepBackups | kJobDeleteUndoneRecords};
    std::uint32_t copyId = 0;
    Tree before;
};

Tree outsideOf(Tree tree) {
    std::erase_if(tree, [](const auto& entry) { return entry.first.starts_with("W\\"); });
    return tree;
}

}  // namespace

std::vector<Bytes> fuzzSeeds() {
    std::vector<Bytes> seeds;
    const auto add = [&](const auto& body) { seeds.push_back(toBytes(bytesOf(body))); };
    add(copyTo("C:\\W\\"));
    add(searching(copyTo("C:\\W\\NEW"), "A.INI", SearchBlock::kPath));
    add(deletion("C:\\W\\*.*"));
    add(execution("C:\\W\\A.INI x"));
    add(MessageAction());
    add(PackageAction());
    for (const EditOperation operation :
         {EditOperation::kReplaceLine, EditOperation::kAddEntry, EditOperation::kReplaceEntry}) {
        EditAction edit = replacement("C:\\W\\A.INI", "s", "k");
        edit.operation = operation;
        add(edit);
    }
    return seeds;
}

void fuzzOne(ByteView input) {
    static Scene scene;
    TestJob& job = scene.job;
    TDQ_ACTION action =
        confined(ByteReader(ByteWriter().bytes(input).padTo(sizeof(TDQ_ACTION)).view()).read<TDQ_ACTION>());
    action.ActionID = scene.copyId;

    TDQ_LOGHEADER header;
    DL_CONTEXT context{.queue = scene.queue, .job = &job.job, .station = &job.station, .header = &header};
    const bool goesOn = ACTIONRECORDCALLBACK(job.job.JobID, &action, 0, &context, nullptr);
    assert(goesOn || (context.hasFailed() && job.header().NumErrors > 0));
    assert(outsideOf(treeOf("C:\\", true)) == outsideOf(scene.before));

    DL_UNDOMARK(&context);
    DL_UNDOJOB(&context);
    assert(treeOf("C:\\", true) == scene.before);
    header = job.header();
    mustBeZero(TDQLOGHEADERDELETE(scene.queue, &header));
}

}  // namespace tamrel
