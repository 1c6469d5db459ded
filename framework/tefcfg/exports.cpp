#include "manager.h"
#include "tefcfg/tefcfg.h"

namespace tamrel {
namespace {

using Request = tefcfg::Manager::Request;

bool isUsable(const TEFCFG* block) {
    return block && block->manager;
}

int submit(TEFCFG* block, const Request& request) {
    return isUsable(block) ? block->manager->submit(request) : kCfgFailed;
}

}  // namespace

TEFCFG* TEFCFGSTART(std::uint16_t) {
    return &(new tefcfg::Manager)->block();
}

int TEFCFGDONE(TEFCFG* block) {
    return isUsable(block) ? submit(block, {.code = Request::kDone}) : 0;
}

int TEFCFGGETCONFIGURATION(TEFCFG* block) {
    return submit(block, {.code = Request::kGet});
}

int TEFCFGSETCONFIGURATION(TEFCFG* block) {
    return submit(block, {.code = Request::kSet});
}

int TEFCFGENUMCONFIGURATION(std::uint16_t word, TEFCFG* block, CfgEnumProc callback, LPARAM value) {
    return submit(block, {.code = Request::kEnumerate, .callback = callback, .value = value, .word = word});
}

int TEFCFGEXTENDEDSERVICES(std::uint16_t, std::uint16_t, std::uint16_t) {
    return 0;
}

int TCBKGNDCB(TSCAL*, std::uint16_t code, LPARAM value, LPARAM, void* record) {
    TEFCFG* const block = record ? static_cast<Request*>(record)->block : nullptr;
    if (!isUsable(block)) return 0;
    if (code == kBkgndAnnounce) block->agentWindow = static_cast<HWND>(value);
    if (code == kBkgndRun) block->manager->runSubmitted();
    return 1;
}

}  // namespace tamrel
