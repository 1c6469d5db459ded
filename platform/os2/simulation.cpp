#include "os2/simulation.h"

#include <map>
#include <mutex>

#include "calls.h"

namespace tamrel::os2 {
namespace {

struct CallState {
    int count = 0;
    Code fault = kNoError;
    int successesLeft = 0;
};

std::mutex mutex;
std::map<std::string, CallState> calls;
std::vector<SentMessage> messages;

}  // namespace

void resetSimulation() {
    const std::lock_guard lock(mutex);
    calls.clear();
    messages.clear();
    netware::forgetAttachments();
}

void failCall(const std::string& call, Code code, int successes) {
    const std::lock_guard lock(mutex);
    calls[call].fault = code;
    calls[call].successesLeft = successes;
}

int callCount(const std::string& call) {
    const std::lock_guard lock(mutex);
    return calls[call].count;
}

std::vector<SentMessage> sentMessages() {
    const std::lock_guard lock(mutex);
    return messages;
}

Code enterCall(const std::string& call) {
    const std::lock_guard lock(mutex);
    CallState& state = calls[call];
    ++state.count;
    if (state.successesLeft == 0) return state.fault;
    --state.successesLeft;
    return kNoError;
}

void keepMessage(SentMessage message) {
    const std::lock_guard lock(mutex);
    messages.push_back(std::move(message));
}

}  // namespace tamrel::os2
