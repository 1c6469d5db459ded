// tamrel job: stands in for the console's side of software distribution.

#include <algorithm>

#include "base/file.h"
#include "base/format.h"
#include "commands.h"
#include "host/host.h"
#include "velnet/network.h"

namespace tamrel::job {
namespace {

constexpr char kDescriptionHelp[] = R"(A description is a [Job] section and then its actions, in order:

  [Job]
  Title=Install the editor
  Groups=SALES
  Options=UndoOnError

  [Copy]
  Tree=\\SERVER\APPS\EDITOR
  To=C:\EDITOR
  Options=Replace

docs/formats/job-description.md has all sections and keys.)";

/// Only a note, since the account may yet be made.
void noteIfUnknown(const TDQ_RECIP& recipient) {
    const bool isUser = recipient.Object.type == kNetObjectUser;
    if (!isUser && recipient.Object.type != kNetObjectGroup) return;
    const auto isIt = [&](const std::string& name) { return equalIgnoringCase(name, recipient.Recipient); };
    if (std::ranges::none_of(isUser ? Net_UsersEnum("") : Net_GroupsEnum(""), isIt))
        printErrorLine(
            formatText("Note: the network lists no %s %s.", isUser ? "user" : "group", recipient.Recipient));
}

Status addFromFile(SiteQueue& queue, const std::string& argument) {
    TAMREL_ASSIGN(const std::string path, pathFromArgument(argument));
    TAMREL_ASSIGN(const std::string text, readTextFile(path));
    const Result<Description> description = parseDescription(text);
    if (!description)
        return {description.error(), utf8ToAnsi(argument) + ": " + description.status().message()};
    TAMREL_ASSIGN(const std::uint32_t id, queue.add(*description));

    if (const auto* const job = std::get_if<TDQ_JOB>(&description->head))
        printLine(formatText("Queued job %u: %s", id, job->Job_Title));
    else
        printLine(formatText("Added the package %s", std::get<TDQ_PACKAGE>(description->head).Name));
    for (const TDQ_RECIP& recipient : description->recipients) noteIfUnknown(recipient);
    return {};
}

}  // namespace
}  // namespace tamrel::job

int main(int argc, char** argv) {
    using namespace tamrel;
    std::string file;
    std::optional<std::uint32_t> id;
    bool brief = false;

    CLI::App app("Queue distribution jobs, follow them and take them back. 'tamrel distribute' runs them.",
                 "tamrel job");
    app.require_subcommand(1);
    CLI::App* const add = app.add_subcommand("add", "Queue a job, or add a package, from its description");
    add->add_option("FILE", file, "The description")->required();
    add->footer(job::kDescriptionHelp);
    CLI::App* const list = app.add_subcommand("list", "Show each job's state and log");
    list->add_option("ID", id, "Only this job");
    list->add_flag("--brief", brief, "Leave the logs out");
    CLI::App* const undo =
        app.add_subcommand("undo", "Ask the workstations to take back what a job has changed");
    undo->add_option("ID", id, "The job, as 'list' numbers it")->required();
    app.add_subcommand("cleanup", "Ask the workstations to delete the backups that a job has kept")
        ->add_option("ID", id, "The job, as 'list' numbers it")
        ->required();

    return runHost(app, argc, argv, [&]() -> Status {
        job::SiteQueue queue;
        TAMREL_TRY(list->parsed() ? queue.openForReading() : queue.open());
        if (add->parsed()) return job::addFromFile(queue, file);
        if (list->parsed()) return job::listJobs(queue, id, !brief);
        // An empty argument counts as given, and leaves no number.
        if (!id) return {Error::kInvalidArgument, "Name the job by its number, as 'list' shows it"};
        return undo->parsed() ? job::requestUndo(queue, *id) : job::requestCleanup(queue, *id);
    });
}
