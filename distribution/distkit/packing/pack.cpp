// Packing, which is the copy action with the transfer file for a disk.
#include "distkit/steps.h"
#include "log/reporting.h"
#include "packing/request.h"
#include "teftfile/transfer_file.h"

namespace tamrel {

using namespace distkit;

int DL_COPYFILESTOTFILECB(std::uint32_t actionId, TdqPosition position, const char* fileName,
                          std::uint16_t subDir, void* user, void*) {
    auto* const request = static_cast<DL_TFILEREQUEST*>(user);
    if (!isValid(request) || !request->file) return 0;
    DL_CONTEXT context{.flags = kDlNoLog | kDlPacking,
                       .actionId = actionId,
                       .action = request->action,
                       .notify = DL_TFILECOPYCB,
                       .hostData = request,
                       .transferFile = request->file};

    TDQ_FILE record{.ActionID = actionId, .SubDir = subDir};
    if (!record.FileName.assign(textOf(fileName)) ||
        request->file->writeRecord(request->recordType, 0, bytesOf(record)) != kTFileOk)
        fail(context, kCannotCreate, fileName);
    else if (request->packFiles)
        DL_COPYFILEENUMCALLBACK(actionId, position, fileName, subDir, &context, nullptr);
    return 1;
}

int DL_TFILECOPYCB(DlNotification, std::uint16_t, LPARAM, LPARAM, TDQ_JOB*, TDQ_RECIP*, void* request) {
    return !request || goesOn(*static_cast<DL_TFILEREQUEST*>(request));
}

}  // namespace tamrel
