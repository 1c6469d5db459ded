#include "os2/system.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <system_error>

#include "base/clock.h"
#include "base/file.h"
#include "base/format.h"
#include "base/process.h"
#include "base/text.h"
#include "calls.h"

namespace tamrel::os2 {
namespace {

constexpr std::int64_t kSleepSliceMilliseconds = 1000;
constexpr std::size_t kHeaderSize = 64;

// The platform's errors have the system's numbers.
Code codeOf(const Status& status) {
    return static_cast<Code>(status.error());
}

class Sessions {
public:
    void add(Process process) {
        const std::lock_guard lock(mutex_);
        running_.push_back(std::move(process));
    }

    void collectEnded() {
        const std::lock_guard lock(mutex_);
        std::erase_if(running_, [](Process& process) { return !process.isRunning(); });
    }

private:
    std::mutex mutex_;
    std::vector<Process> running_;
};

Sessions& sessions() {
    static Sessions all;
    return all;
}

Reply<std::uint32_t> typeOfHostBinary(ByteView header) {
    constexpr std::size_t kTypeOffset = 16;
    constexpr std::uint16_t kExecutable = 2;
    constexpr std::uint16_t kPositionIndependent = 3;
    const std::uint16_t type = ByteReader(header).seek(kTypeOffset).u16();
    if (header.size() < kHeaderSize || (type != kExecutable && type != kPositionIndependent))
        return {kExecutableMarkedInvalid};
    return {kNoError, k32BitProgram | kWindowCompatible};
}

std::uint32_t typeOfDosFile(const File& file, ByteView header) {
    constexpr std::size_t kNewHeaderPointerOffset = 60;
    std::array<std::uint8_t, 2> signature{};
    file.readExactlyAt(ByteReader(header).seek(kNewHeaderPointerOffset).u32(), signature).ignore();
    return asText(signature) == "NE" ? kWindowsProgram : kDosProgram;
}

}  // namespace

Reply<std::uint32_t> queryApplicationType(std::string_view path) {
    if (const Code code = enterCall(__func__)) return {code};
    const Result<File> file = File::open(path);
    if (!file) return {codeOf(file.status())};
    std::array<std::uint8_t, kHeaderSize> buffer{};
    const Result<std::size_t> count = file->readAt(0, buffer);
    if (!count) return {codeOf(count.status())};

    const ByteView header = ByteView(buffer).first(*count);
    if (asText(header).starts_with("#!")) return {kNoError, k32BitProgram | kWindowCompatible};
    if (asText(header).starts_with("\177ELF")) return typeOfHostBinary(header);
    if (asText(header).starts_with("MZ")) return {kNoError, typeOfDosFile(*file, header)};
    return {kInvalidExecutableSignature};
}

Code startSession(const SessionStart& session) {
    if (const Code code = enterCall(__func__)) return code;
    const Result<HostPath> program = toHostPath(session.program);
    if (!program) return codeOf(program.status());

    Result<Process> process = Process::start(
        {.program = *program,
         .arguments = splitCommandLine(ansiToUtf8(session.inputs)),
         .environment = {ansiToUtf8(formatText("%s=%s", kSessionTitleVariable, session.title))},
         .ownProcessGroup = true});
    if (!process) return codeOf(process.status());
    sessions().add(*std::move(process));
    return kNoError;
}

Reply<std::jthread> startThread(std::function<void(std::stop_token)> body) {
    if (const Code code = enterCall(__func__)) return {code};
    try {
        return {kNoError, std::jthread(std::move(body))};
    } catch (const std::system_error&) {
        return {kTooManyThreads};
    }
}

bool sleep(std::int64_t milliseconds, const std::stop_token& stop) {
    for (; milliseconds > 0 && !stop.stop_requested(); milliseconds -= kSleepSliceMilliseconds) {
        Clock::sleep(std::min(milliseconds, kSleepSliceMilliseconds));
        sessions().collectEnded();
    }
    return !stop.stop_requested();
}

Reply<DeviceParameters> queryDeviceParameters(int drive) {
    if (const Code code = enterCall(__func__)) return {code};
    const auto found =
        drive >= 0 && drive <= 'Z' - 'A' ? findDrive(static_cast<char>('A' + drive)) : std::nullopt;
    if (!found) return {kInvalidDrive};
    if (found->isRemote()) return {kNotSupported};
    return {kNoError, {.isFixedMedia = true}};
}

}  // namespace tamrel::os2
