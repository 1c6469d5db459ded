#pragma once

// The program-start hook. It sees the starts that are made through `tamrel run`.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "base/drives.h"
#include "base/export.h"
#include "base/process.h"
#include "taisr/protocol.h"

namespace tamrel {

struct StartAnswer {
    StartResult result = StartResult::kRun;
    std::string reason;  ///< Of a refusal, or why a program that may run is not metered.
};

/// Both are called from the message loop.
struct ProgramStartCallbacks {
    /// The process waits for the answer.
    std::function<StartAnswer(ProcessId, const HostPath& program)> beforeLoad;
    /// For a start that was let run: Error::kNone, or why the program could not be loaded.
    std::function<void(ProcessId, Error)> afterLoad;
};

/// Destroying it removes the hook (Isr_UnhookProgramStart), but not from within a callback.
class TAMREL_API ProgramStartHook {
public:
    virtual ~ProgramStartHook() = default;
};

/// Null if the workstation has a hook already, or none can be had.
TAMREL_API std::unique_ptr<ProgramStartHook> Isr_HookProgramStart(ProgramStartCallbacks callbacks);

/// What the resident DOS part of the metering system shares with the agent.
struct ResidentDataBlock {
    std::uint16_t version = 0;
    std::span<char> name;
    std::uint8_t* hasName = nullptr;
};

/// The presence check. This platform has no resident part, so the answer is null.
TAMREL_API const ResidentDataBlock* Isr_FindResidentPart();

}  // namespace tamrel
