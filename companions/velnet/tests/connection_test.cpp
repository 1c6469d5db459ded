#include "velnet/connection.h"

#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

using ConnectionTest = SiteTest;
using Texts = std::vector<std::string>;

TEST_F(ConnectionTest, LivesAsLongAsItsProcess) {
    ChildProcess other([&] {
        site.enterWorkstation("PC2", "BOB");
        NetConnectionInfo connection;
        Net_Init();
        if (Net_GetConnectionInfo("", connection) != kNetOk) return 1;
        Net_Done();
        must(writeFile("S:\\RECORD", bytesOf(connection)));
        ChildProcess::pause();
        return 0;
    });
    ASSERT_TRUE(other.waitUntilPaused());
    const auto theirs = ByteReader(must(readFile("S:\\RECORD"))).read<NetConnectionInfo>();
    NetConnectionInfo ours;
    ASSERT_EQ(Net_GetConnectionInfo("", ours), kNetOk);
    EXPECT_EQ(theirs.userName, "BOB");
    EXPECT_NE(theirs.node, ours.node);

    EXPECT_EQ(Net_VerifyConnection("", theirs), kNetOk);
    other.kill();
    EXPECT_EQ(Net_VerifyConnection("", theirs), 262);

    // Asking about our own connection neither finds it dead nor ends it.
    EXPECT_EQ(Net_VerifyConnection("", ours), kNetOk);
    EXPECT_EQ(runInChild([&] { return Net_VerifyConnection("", ours) != kNetOk; }), 0);
    NetConnectionInfo again;
    ASSERT_EQ(Net_GetConnectionInfo("", again), kNetOk);
    EXPECT_EQ(again.number, ours.number);
}

TEST_F(ConnectionTest, IsNeverDeclaredDeadWithoutProof) {
    NetConnectionInfo live;
    ASSERT_EQ(Net_GetConnectionInfo("", live), kNetOk);
    EXPECT_EQ(Net_VerifyConnection("", NetConnectionInfo{}), kNetFailed);
    EXPECT_EQ(Net_VerifyConnection("", NetConnectionInfo{.size = 104}), kNetBadRecordSize);

    // The lock file is taken away behind the suite's back, and then made anew.
    const std::string path = joinPath(Site::dataDirectory(), "NETWORK\\CONNECT.LCK");
    ASSERT_EQ(std::remove(must(toHostPath(path)).c_str()), 0);
    EXPECT_EQ(Net_VerifyConnection("", live), kNetFailed);
    site.enterWorkstation("PC2", "BOB");
    NetConnectionInfo next;
    ASSERT_EQ(Net_GetConnectionInfo("", next), kNetOk);
    EXPECT_EQ(Net_VerifyConnection("", live), kNetFailed);

    must(writeSetting(Site::networkFilePath(), "Network", "Unsupported", "14"));
    EXPECT_EQ(Net_FunctionSupported(kNetFunctionVerifyConnection), 263);
    EXPECT_EQ(Net_VerifyConnection("", next), 263);
}

TEST_F(ConnectionTest, ALoginNeedsAReachableShareAndLeavesNoPassword) {
    site.addShare("\\\\BRANCH\\VOL");
    must(writeSetting(Site::networkFilePath(), "Shares", "\\\\DOWN\\VOL", "not/mounted"));
    must(writeSetting(Site::networkFilePath(), "Server BRANCH", "Users", "ADMIN"));
    ASSERT_EQ(Net_Init(), kNetOk);
    EXPECT_EQ(NETGETCONNECTIONSTATE(Site::serverName()), 279);
    EXPECT_EQ(NETGETCONNECTIONSTATE("BRANCH"), kNetNotLoggedIn);
    EXPECT_EQ(Net_LoginToNetwork("ADMIN", "s3cret", "DOWN"), kNetFailed);
    EXPECT_EQ(Net_LoginToNetwork("ADMIN", "s3cret", "UNKNOWN"), kNetFailed);
    EXPECT_EQ(Net_LoginToNetwork("GUEST", "s3cret", "BRANCH"), kNetFailed);
    EXPECT_EQ(Net_LoginToNetwork("admin", "s3cret", "branch"), kNetOk);
    EXPECT_EQ(NETGETCONNECTIONSTATE("BRANCH"), 279);
    EXPECT_EQ(runProgram("/bin/grep", {"-r", "s3cret", site.folder().native}).exitStatus, 1);
    EXPECT_EQ(Net_LogoutFromNetwork("ADMIN", "BRANCH"), kNetOk);
    EXPECT_EQ(NETGETCONNECTIONSTATE("BRANCH"), kNetNotLoggedIn);
    EXPECT_EQ(Net_Done(), kNetOk);
    EXPECT_EQ(Net_Done(), kNetFailed);
}

TEST_F(ConnectionTest, AMessageReachesTheNamedUserOnce) {
    EXPECT_EQ(Net_MessageSend("", "bob", "first"), kNetOk);
    EXPECT_EQ(Net_MessageSend("", "BOB", "second"), kNetOk);
    EXPECT_EQ(Net_MessageSend("", "..\\MESSAGES\\BOB", "astray"), kNetOk);
    EXPECT_EQ(Net_MessageSend("", "PC3", "for the machine"), kNetOk);
    EXPECT_EQ(Net_MessagesReceive(), Texts{});

    site.enterWorkstation("PC2", "BOB");
    EXPECT_EQ(Net_MessagesReceive(), (Texts{"first", "second"}));
    EXPECT_EQ(Net_MessagesReceive(), Texts{});
    site.enterWorkstation("PC3", "");
    EXPECT_EQ(Net_MessagesReceive(), Texts{"for the machine"});
}

}  // namespace
}  // namespace tamrel
