/*
 * Makes the job queue and, as a sample, a small kit of files with a job that copies it to the
 * workstations. One job text serves twice: it is saved beside the kit, and it is parsed into the
 * queue.
 */
#include "base/file_system.h"
#include "base/format.h"
#include "job_kit/site_queue.h"
#include "steps.h"
#include "velnet/network.h"

namespace tamrel::site {
namespace {

/// Takes the everyone group and the server. It writes only to C:\WELCOME.
constexpr std::string_view kSampleJob = R"([Job]
Title=Install the welcome kit
Groups=%s
Options=UndoOnError

[Copy]
Tree=\\%s\APPS\WELCOME
To=C:\WELCOME
Options=Replace

[AddEntry]
File=C:\WELCOME\WELCOME.INI
Section=Welcome
Key=Installed
Value=Yes

[Message]
Text=The welcome kit is now in C:\WELCOME.
Options=Print
)";

}  // namespace

Status createJobQueue() {
    return createIfMissing(siteQueuePath(), [] { return job::SiteQueue().create(); });
}

Status addSampleJob() {
    const std::string kit = "S:\\shares\\apps\\WELCOME";
    const std::string text = formatText(kSampleJob, Net_GetEveryoneGroup(), Site::serverName());
    TAMREL_TRY(createDirectories(kit));
    TAMREL_TRY(writeFile(joinPath(kit, "README.TXT"), "This file was put here by a distribution job.\r\n"));
    // Says No here, so that the job's AddEntry has something to change: it sets the copied file to
    // Yes.
    TAMREL_TRY(writeFile(joinPath(kit, "WELCOME.INI"), "[Welcome]\r\nInstalled=No\r\n"));
    TAMREL_TRY(writeFile(kit + ".JOB", text));  // As a pattern for one's own.

    // The job is queued last, when the files that it copies are in place.
    job::SiteQueue queue;
    TAMREL_TRY(queue.open());
    TAMREL_ASSIGN(const job::Description description, job::parseDescription(text));
    return queue.add(description).status();
}

}  // namespace tamrel::site
