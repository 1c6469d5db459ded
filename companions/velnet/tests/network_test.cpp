#include "velnet/network.h"

#include <algorithm>

#include "base/file_system.h"
#include "base/module.h"
#include "base/network.h"
#include "base/site.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "velnet/drives.h"

namespace tamrel {
namespace {

using NetworkTest = SiteTest;
using Names = std::vector<std::string>;

TEST_F(NetworkTest, TakesAccountsFromTheHostWithoutANetworkFile) {
    EXPECT_EQ(Net_GetNetworkType(), kNetworkNetWare);
    EXPECT_EQ(Net_ServersEnum(), Names{"FSABC"});
    EXPECT_TRUE(Net_IsMemberOfGroup("", "ROOT", "ROOT"));
    EXPECT_FALSE(Net_IsMemberOfGroup("", "root", "ALICE"));
    EXPECT_EQ(Net_GroupsImInEnum("", "ALICE"), Names{"EVERYONE"});
    EXPECT_EQ(std::ranges::count(Net_UsersEnum(""), "ALICE"), 1);
}

TEST_F(NetworkTest, TakesAccountsFromTheNetworkFile) {
    must(
        writeFile(Site::networkFilePath(),
                  "[Network]\nType=2\n[Server FSABC]\nUsers=CAROL\n[Groups fsabc]\nSales=ALICE, BOB\nEmpty=\n"
                  "[Groups LAB]\nTesters=BOB\n"));
    EXPECT_EQ(Net_ServersEnum(), (Names{"FSABC", "LAB"}));
    EXPECT_EQ(Net_UsersEnum(""), (Names{"ALICE", "BOB", "CAROL"}));
    EXPECT_EQ(Net_GroupsEnum("FSABC"), (Names{"(EVERYONE)", "Empty", "Sales"}));
    EXPECT_EQ(Net_GroupsImInEnum("\\\\lab", "bob"), (Names{"(EVERYONE)", "Testers"}));
    EXPECT_FALSE(Net_IsMemberOfGroup("", "root", "root"));
    EXPECT_FALSE(Net_IsMemberOfGroup("NOWHERE", "SALES", "BOB"));

    const auto isMember =
        must(Module::load("VELNET7.DLL")).find<decltype(NETISMEMBEROFGROUP)>("NetIsMemberOfGroup");
    ASSERT_NE(isMember, nullptr);
    EXPECT_EQ(isMember(0, "", "SALES", "alice"), 0);
    EXPECT_EQ(isMember(0, nullptr, "TESTERS", "BOB"), 267);
}

TEST_F(NetworkTest, AMalformedNetworkFileIsNoNetwork) {
    for (const char* text : {"[Network]\nType=three", "[Network]\nUnsupported=14x", "[Volumes A]\nSYS=1,2,3",
                             "[Volumes A]\nSYS=70000,1,1,1,1,0", "[Network",
                             "[Connections A]\n1=BOB,PC2,00000001:00000000000G,1996-01-01 00:00:00",
                             "[Connections A]\n1=BOB,PC2,00000001:000000000001,1996-02-30 00:00:00"}) {
        must(writeFile(Site::networkFilePath(), text));
        EXPECT_EQ(Network::current().error(), Error::kInvalidData) << text;
        EXPECT_EQ(Net_Init(), kNetFailed);
        EXPECT_EQ(Net_GetNetworkType(), kNetworkNone);
        EXPECT_EQ(Net_Done(), kNetOk);  // a failed open is counted too, as its callers close it all the same
    }
}

TEST_F(NetworkTest, KnowsTheWorkstationAndTheTime) {
    must(Workstation::setIdentity({"DESK", "DANA", 0x2A, {0x00, 0x80, 0xC7, 0x12, 0x34, 0xFF}}));
    EXPECT_EQ(Net_GetMachineName() + "/" + Net_GetCurrentUserName(), "DESK/DANA");
    EXPECT_EQ(Net_AddressToText(Net_GetNodeAddress()), "0000002A:0080C71234FF");

    const TestClock clock({2040, 2, 29, 23, 59, 58});
    EXPECT_EQ(Net_GetServerDateAndTime(), (Timestamp{140, 2, 29, 23, 59, 58}));
}

TEST(NetObjectTest, KeepsItsTextInTheFieldOfItsType) {
    const std::tuple<NetObjectType, std::string, std::size_t> cases[] = {
        {kNetObjectUser, "BOB", 2},
        {kNetObjectServer, "HQ", 93},
        {kNetObjectAddress, "00000041:0080C71234FF", 67}};
    for (const auto& [type, text, offset] : cases) {
        const TSO_OBJECT object = Net_MakeObject(type, text).value();
        EXPECT_EQ(Net_ObjectToText(object), text);
        EXPECT_EQ(asText(bytesOf(object)).find_first_not_of('\0', 1), offset);
    }
    EXPECT_EQ(Net_MakeObject(kNetObjectGroup, "SALES", "HQ")->server, "HQ");
    EXPECT_FALSE(Net_MakeObject(kNetObjectUser, std::string(65, 'U')));
    EXPECT_FALSE(Net_MakeObject(kNetObjectAddress, "00000041:0080C71234"));
}

TEST_F(NetworkTest, FindsTheDriveThatReachesAUncPath) {
    site.addShare("\\\\HQ\\APPS");
    site.addShare("\\\\HQ\\APPS2");
    EXPECT_EQ(Net_GetShareFromUnc("\\\\HQ\\APPS\\BIN\\A.EXE"), "\\\\HQ\\APPS");
    EXPECT_EQ(Net_GetShareFromUnc("\\\\HQ"), std::nullopt);
    EXPECT_EQ(Net_FindDriveForUnc("\\\\HQ\\APPS\\BIN"), std::nullopt);

    must(mapDrive(Net_GetFreeDrive().value(), "\\\\HQ\\APPS"));
    EXPECT_EQ(Net_GetFreeDrive(), 'G');
    EXPECT_EQ(Net_UncToDrivePath("\\\\hq\\apps\\Bin\\a.exe"), "F:\\Bin\\a.exe");
    EXPECT_EQ(Net_UncToDrivePath("\\\\HQ\\APPS"), "F:\\");
    EXPECT_EQ(Net_UncToDrivePath("\\\\HQ\\APPS2\\A"), std::nullopt);
    EXPECT_EQ(Net_GetServerFromPath("F:\\BIN"), "HQ");
    EXPECT_EQ(Net_GetServerFromPath("C:\\BIN"), "FSABC");
}

}  // namespace
}  // namespace tamrel
