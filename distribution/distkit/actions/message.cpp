// The message action.
#include "velutil/message.h"

#include "actions/refusal.h"
#include "distkit/steps.h"
#include "log/reporting.h"

namespace tamrel {

using namespace distkit;

DlStatus DL_MESSAGE(DL_CONTEXT* context) {
    if (!context->action) return kDlFailed;
    const auto action = context->action->as<MessageAction>();
    if (!(action.options & MessageAction::kShow)) return kDlOk;

    const std::string title = context->job->Job_Title.str();
    const std::string text = action.text.str();
    if (action.options & MessageAction::kShownByHost) {
        notify(*context, kDlShowMessage, action.hostValue, toParam(title.c_str()), toParam(text.c_str()));
        return kDlOk;
    }

    const bool mayRefuse = context->job->has(kJobMayRefuse) && !isForced(*context);
    const int answer = Util_MsgBoxFormat(context->owner, "%s", title, mayRefuse ? MB_OKCANCEL : MB_OK, text);
    if (!mayRefuse || answer != IDCANCEL) return kDlOk;
    log(*context, kJobRefused);
    cancel(*context);
    return kDlRefused;
}

}  // namespace tamrel
