#pragma once

// The services of the OS/2 base system that the run agent and the drive queries use.

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

#include "base/export.h"
#include "os2/reply.h"

namespace tamrel::os2 {

inline constexpr Code kFileNotFound = 2;
inline constexpr Code kPathNotFound = 3;
inline constexpr Code kInvalidDrive = 15;
inline constexpr Code kNotSupported = 50;
inline constexpr Code kTooManyThreads = 164;
inline constexpr Code kInvalidExecutableSignature = 191;
inline constexpr Code kExecutableMarkedInvalid = 192;

/// The flags of an application type. A program or script of the host is 32-bit and window-compatible.
inline constexpr std::uint32_t kWindowCompatible = 0x0002;
inline constexpr std::uint32_t kDosProgram = 0x0020;
inline constexpr std::uint32_t kWindowsProgram = 0x0400;
inline constexpr std::uint32_t k32BitProgram = 0x4000;

TAMREL_API Reply<std::uint32_t> queryApplicationType(std::string_view path);

/// A session has no window here. Its program finds the title in this variable of the environment.
inline constexpr std::string_view kSessionTitleVariable = "TAMREL_SESSION_TITLE";

struct SessionStart {
    std::string title;
    std::string program;
    std::string inputs;  ///< split at blanks, with double quotes to hold a word together
};

/// Starts an independent background session: a process group of its own, which outlives the caller.
TAMREL_API Code startSession(const SessionStart& session);

/// The thread is asked to stop, and waited for, when its object goes.
TAMREL_API Reply<std::jthread> startThread(std::function<void(std::stop_token)> body);

/// Lets the time pass, collecting meanwhile the sessions that have ended. False if it was stopped.
TAMREL_API bool sleep(std::int64_t milliseconds, const std::stop_token& stop);

struct DeviceParameters {
    bool isFixedMedia = false;
};

/// Of drive 0 (A) to 25. kInvalidDrive if there is none, kNotSupported if it is no local device.
TAMREL_API Reply<DeviceParameters> queryDeviceParameters(int drive);

}  // namespace tamrel::os2
