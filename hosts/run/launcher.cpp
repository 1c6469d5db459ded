#include "launcher/launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/format.h"
#include "base/local_socket.h"
#include "base/process.h"
#include "base/site.h"
#include "base/text.h"
#include "taisr/protocol.h"

namespace tamrel {
namespace {

// The statuses of a shell.
constexpr int kCannotRun = 126;
constexpr int kNotFound = 127;

constexpr std::string_view kUsage =
    "Start a program under licence metering.\n"
    "Usage: tamrel run PROGRAM [ARGUMENT...]\n\n"
    "Asks the workstation's agent, tanodew, for a licence, which is given back when the program ends. The "
    "exit\n"
    "status is the program's; 126 if it is refused, 127 if there is no such program. Without an agent the\n"
    "program runs unmetered.";

int fail(int exitStatus, std::string_view text) {
    printErrorLine("tamrel run: " + std::string(text));
    return exitStatus;
}

/// For a name that the ANSI code page cannot hold, and that findProgram therefore cannot be asked for.
Result<HostPath> findByHostName(const std::string& name) {
    for (const std::string& directory : splitWords(textOf(std::getenv("PATH")), ":")) {
        std::error_code error;
        const auto path = std::filesystem::absolute(std::filesystem::path(directory) / name, error);
        if (access(path.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(path, error))
            return HostPath{path};
    }
    return Error::kFileNotFound;
}

/// A bare name in the PATH, a host path, or a DOS path.
Result<HostPath> locate(const std::string& word) {
    if (word.find('/') != std::string::npos) {
        struct stat info;
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(word, error);
        if (error || stat(path.c_str(), &info) != 0) return Error::kFileNotFound;
        // ".." is the host's to follow: behind a link it leads elsewhere than the text says.
        const bool climbs = word.find("../") != std::string::npos;
        const auto directory =
            climbs ? std::filesystem::canonical(path.parent_path(), error) : path.parent_path();
        if (error) return Error::kFileNotFound;
        return HostPath{(directory / path.filename()).lexically_normal()};
    }
    const std::string name = utf8ToAnsi(word);
    return ansiToUtf8(name) == word ? findProgram(name) : findByHostName(word);
}

Result<Bytes> ask(Result<LocalConnection>& agent, const HostPath& program, std::int64_t quietMilliseconds) {
    TAMREL_TRY(agent);
    TAMREL_TRY(agent->send(asBytes(program.native)));
    Result<Bytes> answer = agent->receive(quietMilliseconds);
    if (answer || answer.status().error() != Error::kTimedOut) return answer;
    // Giving up would let anyone who stops the agent run without a licence.
    printErrorLine(
        "tamrel run: Waiting for the metering agent (tanodew) to answer. Ctrl+C cancels the start.");
    return agent->receive(kWaitForever);
}

}  // namespace

int runMetered(std::vector<std::string> words, std::int64_t quietMilliseconds) {
    if (!words.empty() && (words[0] == "--help" || words[0] == "-h")) {
        printLine(kUsage);
        return endPrinting("tamrel run");
    }
    if (!words.empty() && words[0] == "--") words.erase(words.begin());
    if (words.empty()) return fail(kBadCommandLine, "Name the program to run. See tamrel run --help.");

    const std::string name = utf8ToAnsi(words[0]);
    const auto notFound = [&] {
        return fail(kNotFound, Status::about(name, Error::kFileNotFound).message());
    };
    const Result<HostPath> program = locate(words[0]);
    if (!program) return notFound();

    Result<LocalConnection> agent = LocalConnection::connect(kProgramStartSocket);
    const Result<Bytes> answer = ask(agent, *program, quietMilliseconds);
    if (!answer) {
        // An agent refuses a site that cannot keep the workstations apart. It says so in a box, which nobody
        // sees of one that was started hidden at login, so the reason is given here too.
        if (const Status mount = Site::checkMount(); !mount.ok())
            printErrorLine("tamrel run: " + mount.message());
        else if (const Status finished = Site::checkFinished(); !finished.ok())
            printErrorLine("tamrel run: " + finished.message());
        printErrorLine(
            formatText("tamrel run: No metering agent is running (tanodew); %s runs unmetered.", name));
    } else if (const StartResult result{answer->front()}; result != StartResult::kRun) {
        return result == StartResult::kFileNotFound ? notFound()
                                                    : fail(kCannotRun, asText(*answer).substr(1));
    } else if (answer->size() > 1) {
        printErrorLine(formatText("tamrel run: %s\n%s runs unmetered.", asText(*answer).substr(1), name));
    }

    const Status failure = becomeProgram({*program, {words.begin() + 1, words.end()}});
    if (answer) agent->send(bytesOf(static_cast<std::uint8_t>(failure.error()))).ignore();
    const bool isMissing = failure.error() == Error::kFileNotFound || failure.error() == Error::kPathNotFound;
    return fail(isMissing ? kNotFound : kCannotRun, failure.message());
}

}  // namespace tamrel
