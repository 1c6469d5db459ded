#include "base/faults.h"

#include <csignal>
#include <cstdlib>

#include "base/text.h"
#include "host.h"

namespace tamrel {
namespace {

struct Injection {
    Fault fault = Fault::kFailOnce;
    std::uint64_t writesToGo = 0;  ///< 0 when none is pending.
    bool hasStruck = false;
};

Injection injectionFromEnvironment() {
    const std::vector<std::string> words = split(textOf(std::getenv("TAMREL_FAULT")), ':');
    if (words.size() != 2) return {};
    const Fault fault = words[0] == "kill"   ? Fault::kKill
                        : words[0] == "full" ? Fault::kDiskFull
                                             : Fault::kFailOnce;
    return {fault, static_cast<std::uint64_t>(leadingInteger(words[1]))};
}

Injection injection = injectionFromEnvironment();

FileServerQuirks quirksFromEnvironment() {
    if (textOf(std::getenv("TAMREL_FILE_SERVER")) != "strict") return {};
    return {.renameOntoOpenFails = true,
            .lockTestsSeeNothing = true,
            .mandatoryLocks = true,
            .sharedHandles = true};
}

FileServerQuirks quirks = quirksFromEnvironment();
std::string mountTable;

}  // namespace

void injectFault(Fault fault, std::uint64_t nth) {
    injection = {fault, nth};
}

bool clearFault() {
    return std::exchange(injection, {}).hasStruck;
}

void emulateFileServer(const FileServerQuirks& chosen) {
    quirks = chosen;
}

FileServerQuirks emulatedFileServer() {
    return quirks;
}

void emulateMountTable(std::string table) {
    mountTable = std::move(table);
}

const std::string& base::emulatedMountTable() {
    return mountTable;
}

Status base::passFaultSeam(std::string_view subject, WriteKind kind) {
    if (injection.writesToGo != 0 && --injection.writesToGo == 0) {
        if (injection.fault == Fault::kKill) std::raise(SIGKILL);
        injection.hasStruck = true;
        return Status::about(subject, Error::kDiskFull);
    }
    if (injection.hasStruck && injection.fault == Fault::kDiskFull && kind != WriteKind::kDeletion)
        return Status::about(subject, Error::kDiskFull);
    return {};
}

}  // namespace tamrel
