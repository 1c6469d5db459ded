/*
 * Runs real programs, child processes and local sockets inside the site that the fixture sets up.
 * The socket test moves in lockstep with its child: each pause() in the agent marks a point where
 * the test acts before it calls resume() or kill().
 */
#include "base/process.h"

#include "base/file_system.h"
#include "base/local_socket.h"
#include "base/site.h"
#include "testing/child_process.h"
#include "testing/test.h"

namespace tamrel {
namespace {

using ProcessTest = SiteTest;

TEST_F(ProcessTest, ArgumentsReachTheProgramUnread) {
    // Yields four arguments: [%s], a b, $HOME;x and an empty one. printf repeats its format for
    // each of the last three, so the output shows that no shell expanded or split them.
    std::vector<std::string> arguments = splitCommandLine("[%s]  \"a b\" $HOME;x \"\"");
    EXPECT_EQ(runProgram(must(findProgram("PRINTF")).native, arguments).output, "[a b][$HOME;x][]");
}

TEST_F(ProcessTest, SaysWhyAProgramCannotStart) {
    EXPECT_EQ(findProgram("no-such-program").error(), Error::kFileNotFound);
    ASSERT_OK(writeFile("C:\\TEXT.EXE", "no program"));
    const Command command{must(findProgram("c:\\text.exe"))};
    EXPECT_EQ(Process::start(command).error(), Error::kAccessDenied);
}

TEST_F(ProcessTest, ASocketBelongsToOneLivingProgramOfOneWorkstation) {
    enterSite({}, site.folder() / std::string(120, 'w'));  // Deeper than a socket address can say.
    ChildProcess agent([] {
        LocalListener listener = must(LocalListener::listen("agent"));
        ChildProcess::pause();
        LocalConnection caller = must(listener.accept());
        must(caller.send(must(caller.receive(kWaitForever))));
        ChildProcess::pause();
        return 0;
    });
    ASSERT_TRUE(agent.waitUntilPaused());
    Process watch = must(Process::watch(agent.id()));

    LocalConnection connection = must(LocalConnection::connect("agent"));
    EXPECT_EQ(connection.peer(), agent.id());
    // The agent is still paused ahead of accept(), so connecting and sending must both succeed on
    // a connection that nobody has accepted yet.
    ASSERT_OK(connection.send(asBytes("hello")));
    agent.resume();
    EXPECT_EQ(asText(must(connection.receive(kWaitForever))), "hello");

    EXPECT_EQ(LocalListener::listen("agent").error(), Error::kAlreadyExists);
    EXPECT_TRUE(watch.isRunning());
    agent.kill();
    EXPECT_FALSE(watch.isRunning());
    EXPECT_EQ(connection.receive(kWaitForever).error(), Error::kEndOfFile);
    const LocalListener successor = must(LocalListener::listen("agent"));

    // The successor still listens here, so the failure comes from the workstation alone.
    site.enterWorkstation("PC2", "BOB");
    EXPECT_EQ(LocalConnection::connect("agent").error(), Error::kFileNotFound);
}

}  // namespace
}  // namespace tamrel
