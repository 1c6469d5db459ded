#include "os2_testing/provider_test.h"

#include "base/file_system.h"
#include "base/format.h"
#include "nw3prov/shims.h"
#include "os2/netware.h"
#include "testing/test_clock.h"

namespace tamrel::netprov {
namespace {

namespace netware = os2::netware;
using Messages = std::vector<os2::SentMessage>;

// HQ is the default server. The workstation is attached to LAB1 too, but not to STORE.
class NetWareTest : public ProviderTest {
protected:
    NetWareTest() : ProviderTest(NW3_GETFUNCTION) {}

    std::string userOn(const char* server) {
        char name[16] = "untouched";
        const Status status = numbered(6, NW3_GETCURRENTUSERNAME)(kNetwork, server, name, sizeof name);
        return status == kOk ? name : formatText("status %X", status);
    }
};

TEST_F(NetWareTest, SupportsExactlyItsNumbers) {
    const auto in = [](int number, int first, int last) { return number >= first && number <= last; };
    for (int n = 0; n < 100; ++n) {
        const bool expected =
            in(n, 6, 10) || in(n, 12, 22) || in(n, 26, 38) || in(n, 40, 41) || in(n, 51, 54) || in(n, 62, 67);
        EXPECT_EQ(NW3_FUNCTIONSUPPORTED(kNetwork, n), expected ? 0 : 263) << n;
        EXPECT_EQ(NW3_GETFUNCTION(kNetwork, n) != nullptr, expected) << n;
    }
    EXPECT_EQ(numbered(53, NW3_MAPROOTTOPATH)(0, 0, 0), 263);
    EXPECT_EQ(numbered(54, NW3_VALIDATEPASSWORD)(0, 0, 0), 263);
    EXPECT_EQ(numbered(62, NW3_LOGINTONETWORK)(0, 0, 0, 0), 263);
    EXPECT_EQ(numbered(63, NW3_LOGOUTFROMNETWORK)(0, 0, 0), 263);
    EXPECT_EQ(numbered(65, NW3_ADDMEMBERTOGROUP)(0, 0, 0, 0), 263);
    EXPECT_EQ(numbered(66, NW3_GETCONNECTIONSTATE)(0, 0, 0), 263);
    EXPECT_EQ(numbered(67, NW3_RESTORECONNECTIONSTATE)(0, 0, 0, 0), 263);
}

TEST_F(NetWareTest, NamesTheUserOfEachServer) {
    EXPECT_EQ(userOn(nullptr), "ALICE");
    EXPECT_EQ(userOn("lab1"), "DANA");
    EXPECT_EQ(userOn("STORE"), "status 880F");
    change("Connections STORE", "0", "ERIN, PC1, 0000002C:0080C7000001, 1996-07-04 10:00:00");
    os2::resetSimulation();
    EXPECT_EQ(userOn("STORE"), "status 101");
}

TEST_F(NetWareTest, AConnectionHoldsUntilTheNextLogin) {
    struct Case {
        const char* server;
        const char* section;
        const char* number;
        const char* newLogin;
    };
    const Case cases[] = {
        {"", "Connections HQ", "5", "ALICE, PC1, 0000002A:0080C7000001, 1996-07-04 08:30:01"},
        {"HQ", "Connections HQ", "5", "ALICE, PC1, 0000002A:0080C7000007, 1996-07-04 08:30:01"},
        {"LAB1", "Connections LAB1", "2", "DANA, PC1, 0000002B:0080C7000001, 1996-07-05 10:00:00"},
        {"LAB1", "Connections LAB1", "2", "BOB, PC1, 0000002B:0080C7000001, 1996-07-05 10:00:00"},
    };
    const auto verify = numbered(14, NW3_VERIFYCONNECTION);
    for (const Case& c : cases) {
        ConnectionRecord record;
        ASSERT_EQ(numbered(13, NW3_GETCONNECTIONINFO)(kNetwork, c.server, &record), kOk);
        record.objectName[0] = toLower(record.objectName[0]);
        EXPECT_EQ(verify(kNetwork, c.server, &record), kOk) << c.newLogin;
        EXPECT_EQ(verify(kNetwork, "STORE", &record), 262);
        change(c.section, c.number, c.newLogin);
        EXPECT_EQ(verify(kNetwork, c.server, &record), 262) << c.newLogin;
    }
}

TEST_F(NetWareTest, FillsItsRecordsByteForByte) {
    const auto imageOf = [](const auto& record) { return toBytes(bytesOf(record)); };
    const Bytes node{0x00, 0x80, 0xC7, 0, 0, 1};

    ConnectionRecord connection;
    ASSERT_EQ(NW3_GETCONNECTIONINFO(kNetwork, nullptr, &connection), kOk);
    EXPECT_EQ(imageOf(connection), ByteWriter()
                                       .u32(105)
                                       .u32(5)
                                       .text("ALICE")
                                       .padTo(73)
                                       .bytes(Bytes{0, 0, 0, 0x2A})
                                       .bytes(node)
                                       .padTo(99)
                                       .bytes(Bytes{96, 7, 4, 8, 30, 0})
                                       .take());

    AddressRecord address{.zeros = {1}};
    ASSERT_EQ(numbered(12, NW3_GETNICADDRESS)(kNetwork, &address), kOk);
    EXPECT_EQ(imageOf(address), ByteWriter().u32(0x2A).bytes(node).padTo(26).take());

    InternetAddress internet;
    ASSERT_EQ(numbered(31, NW3_GETINTNETADDRESS)(0, &internet), kOk);
    EXPECT_EQ(imageOf(internet), ByteWriter().u32(0x2A).bytes(node).u8(0x40).u8(3).take());
    EXPECT_EQ(NW3_GETINTNETADDRESS(7, &internet), netware::kBadStationNumber);

    ConnectionRecord2 second;
    ASSERT_EQ(numbered(32, NW3_GETCONNINFO2)(300, &second), kOk);
    EXPECT_EQ(imageOf(second), ByteWriter()
                                   .u16(300)
                                   .text("BOB")
                                   .padTo(49)
                                   .u16(1)
                                   .u32(0x01000002)
                                   .bytes(Bytes{96, 7, 4, 9, 15, 0, 4})
                                   .take());
    EXPECT_EQ(NW3_GETCONNINFO2(7, &second), netware::kBadStationNumber);
    EXPECT_STREQ(second.objectName, "");

    const TestClock clock({2026, 12, 31, 23, 59, 58});
    ServerTime time;
    ASSERT_EQ(numbered(7, NW3_GETSERVERDATEANDTIME)(kNetwork, &time), kOk);
    EXPECT_EQ(time, (ServerTime{126, 12, 31, 23, 59, 58}));
}

TEST_F(NetWareTest, AFailedStepIsNoSuccess) {
    ConnectionRecord record;
    char name[48];
    EXPECT_EQ(NW3_GETCONNECTIONINFO(kNetwork, "STORE", &record), netware::kNoConnectionToServer);
    for (const char* call : {"loginAt", "serverName", "detach", "beginTransaction", "spxVersion"})
        os2::failCall(call, netware::kFailure);
    EXPECT_EQ(NW3_GETCONNECTIONINFO(kNetwork, "HQ", &record), netware::kFailure);
    EXPECT_EQ(NW3_GETPRIMARYSERVER(kNetwork, name, sizeof name), 257);
    EXPECT_EQ(NW3_DETACH(kNetwork, "LAB1"), 261);
    EXPECT_EQ(NW3_STARTTRANSACTION(), 257);
    EXPECT_EQ(NW3_ENDTRANSACTION(), 257);
    EXPECT_EQ(NW3_GETIPXSPXVERSION(kNetwork, nullptr, nullptr, nullptr, nullptr), 257);
}

TEST_F(NetWareTest, ListsTheBinderyOfTheNamedServerOnly) {
    const auto users = numbered(17, NW3_USERSENUM);
    const auto groups = numbered(16, NW3_GROUPSENUM);
    const auto servers = numbered(18, NW3_SERVERSENUM);
    EXPECT_EQ(list<NameRecord>(99, users, ""), Listing(kOk, {"ALICE", "BOB", "CAROL"}));
    EXPECT_EQ(list<NameRecord>(1, users, "LAB1"), Listing(kOk, {"BOB"}));
    EXPECT_EQ(list<NameRecord>(99, groups, "LAB1"), Listing(kOk, {"EVERYONE", "TESTERS"}));
    EXPECT_EQ(list<ServerRecord>(99, servers, "HQ"), Listing(kOk, {"FILES", "HQ", "LAB1", "STORE"}));
    EXPECT_EQ(list<NameRecord>(99, users, "STORE"), Listing(kOk, {}));
    EXPECT_EQ(list<ServerRecord>(99, servers, "STORE"), Listing(kOk, {}));
    EXPECT_EQ(users(kNetwork, "HQ", 0, nullptr), kOk);

    char name[16];
    EXPECT_EQ(numbered(22, NW3_GETEVERYONEGROUP)(kNetwork, name, sizeof name), kOk);
    EXPECT_STREQ(name, "EVERYONE");
}

TEST_F(NetWareTest, TestsAndListsMembership) {
    const auto member = numbered(8, NW3_ISMEMBEROFGROUP);
    EXPECT_EQ(member(kNetwork, nullptr, "managers", "bob"), kOk);
    EXPECT_EQ(member(kNetwork, "LAB1", "MANAGERS", "BOB"), 267);
    EXPECT_EQ(member(kNetwork, "STORE", "MANAGERS", "BOB"), 267);

    const auto groupsOf = numbered(9, NW3_GROUPSIMINENUM);
    EXPECT_EQ(list<NameRecord>(99, groupsOf, "HQ", "BOB"), Listing(kOk, {"CLERKS", "EVERYONE", "MANAGERS"}));
    EXPECT_EQ(list<NameRecord>(99, groupsOf, "HQ", "DANA"), Listing(netware::kNoSuchObject, {}));
    EXPECT_EQ(list<NameRecord>(99, groupsOf, "STORE", "BOB"), Listing(netware::kNoConnectionToServer, {}));

    for (int i = 0; i < 40; ++i) change("Groups HQ", formatText("G%02d", i), "CAROL");
    EXPECT_EQ(list<NameRecord>(99, groupsOf, "HQ", "CAROL").second.size(), 41u);
    EXPECT_EQ(list<NameRecord>(32, groupsOf, "HQ", "CAROL").second.size(), 32u);
    os2::failCall("objectById", netware::kNoSuchObject, 1);
    EXPECT_EQ(list<NameRecord>(99, groupsOf, "HQ", "CAROL"), Listing(netware::kNoSuchObject, {"EVERYONE"}));
}

TEST_F(NetWareTest, DescribesVolumes) {
    const auto volumes = numbered(10, NW3_VOLENUM);
    EXPECT_EQ(list<VolumeRecord>(99, volumes, ""), Listing(kOk, {"SYS", "CD"}));
    EXPECT_EQ(list<VolumeRecord>(99, volumes, "LAB1"), Listing(kOk, {"WORK"}));
    EXPECT_EQ(list<VolumeRecord>(99, volumes, "STORE"), Listing(257, {}));

    const auto describe = numbered(21, NW3_VOLGETINFO);
    VolumeRecord record{.size = 47, .totalBlocks = 1};
    EXPECT_EQ(describe(kNetwork, "LAB1", "WORK", &record), 271);
    record.size = 48;
    EXPECT_EQ(describe(kNetwork, "HQ", "WORK", &record), 257);
    EXPECT_EQ(record.totalBlocks, 1u);
    ASSERT_EQ(describe(kNetwork, "LAB1", "work", &record), kOk);
    EXPECT_EQ(
        (std::vector{record.totalBlocks, record.sectorsPerBlock, record.availableBlocks, record.totalEntries,
                     record.availableEntries, record.removable, record.bytesPerSector, record.network}),
        (std::vector<std::uint32_t>{900, 8, 100, 512, 12, 0, 512, kNetwork}));

    os2::failCall("serverInfo", netware::kFailure);
    EXPECT_EQ(list<VolumeRecord>(99, volumes, "HQ"), Listing(257, {"SYS", "CD"}));
}

TEST_F(NetWareTest, BroadcastsInBatchesWithTheRealResults) {
    const std::uint32_t numbers[] = {5, 300, 6, 301};
    EXPECT_EQ(NW3_SENDBROADCASTMESSAGE("hi", numbers, nullptr, 3), kOk);
    EXPECT_EQ(os2::sentMessages(), (Messages{{"HQ", {5}, "hi"}, {"HQ", {300, 6}, "hi"}}));

    Bytes results(4, 9);
    EXPECT_EQ(NW3_SENDBROADCASTMESSAGE("hi", numbers, results.data(), 4), kOk);
    EXPECT_EQ(results, (Bytes{0, 0, 0, netware::kMessageNoSuchStation}));

    os2::resetSimulation();
    os2::failCall("broadcast", netware::kFailure, 1);
    EXPECT_EQ(NW3_SENDBROADCASTMESSAGE("hi", numbers, nullptr, 4), netware::kFailure);
}

TEST_F(NetWareTest, SendsMessagesOnTheNamedServer) {
    const auto send = numbered(15, NW3_MESSAGESEND);
    EXPECT_EQ(send(kNetwork, "LAB1", "bob", "one", 0), kOk);
    EXPECT_EQ(numbered(20, NW3_MESSAGESENDTOCONSOLE)(kNetwork, "LAB1", "two", 0), kOk);
    EXPECT_EQ(send(kNetwork, "LAB1", "ALICE", "lost", 0), 257);
    EXPECT_EQ(send(kNetwork, "STORE", "BOB", "lost", 0), 257);
    EXPECT_EQ(os2::sentMessages(), (Messages{{"LAB1", {9}, "one"}, {"LAB1", {}, "two"}}));

    os2::resetSimulation();
    EXPECT_EQ(numbered(64, NW3_MESSAGESENDALL)(kNetwork, "LAB1", "all", 0), kOk);
    std::uint32_t next = 1;
    std::vector<std::size_t> sizes;
    for (const os2::SentMessage& message : os2::sentMessages()) {
        EXPECT_EQ(message.server, "LAB1");
        for (const std::uint32_t number : message.connectionNumbers) ASSERT_EQ(number, next++);
        sizes.push_back(message.connectionNumbers.size());
    }
    EXPECT_EQ(next, 1001u);
    sizes.resize(4);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{100, 100, 55, 25}));

    EXPECT_EQ(numbered(29, NW3_SETBROADCASTMODE)(2), 2);
    EXPECT_EQ(numbered(27, NW3_GETBROADCASTMODE)(), 2);
}

TEST_F(NetWareTest, AttachesAndDetaches) {
    const auto attach = numbered(51, NW3_ATTACH);
    const auto detach = numbered(52, NW3_DETACH);
    EXPECT_EQ(attach(kNetwork, "hq", 0, 0), kOk);
    EXPECT_EQ(attach(kNetwork, "NOWHERE", 0, 0), 261);
    EXPECT_EQ(attach(kNetwork, "store", 0, 0), kOk);
    EXPECT_EQ(list<NameRecord>(99, NW3_USERSENUM, "STORE"), Listing(kOk, {"ERIN"}));
    EXPECT_EQ(userOn("STORE"), "");
    EXPECT_EQ(detach(kNetwork, "STORE"), kOk);
    EXPECT_EQ(detach(kNetwork, "STORE"), 261);
    EXPECT_EQ(detach(kNetwork, ""), 261);
}

TEST_F(NetWareTest, TellsTheDefaultConnectionFromThePrimary) {
    std::uint16_t lab = 0;
    ASSERT_EQ(NW3_GETCONNECTIONID("LAB1", &lab), kOk);
    NW3_SETPREFERREDCONNECTIONID(lab);

    char name[kNw3NameBufferSize];
    EXPECT_EQ(numbered(33, NW3_GETSERVERNAME)(name), kOk);
    EXPECT_STREQ(name, "LAB1");
    EXPECT_EQ(numbered(28, NW3_GETCONNECTIONNUMBER)(), 2);
    EXPECT_EQ(NW3_CHECKTTSAVAIL(), 0);
    EXPECT_EQ(numbered(19, NW3_GETPRIMARYSERVER)(kNetwork, name, sizeof name), kOk);
    EXPECT_STREQ(name, "HQ");
    EXPECT_EQ(numbered(26, NW3_GETPRIMESERVER)(), 1);

    std::uint8_t versions[4] = {};
    EXPECT_EQ(
        numbered(41, NW3_GETIPXSPXVERSION)(kNetwork, versions, versions + 1, versions + 2, versions + 3),
        kOk);
    EXPECT_EQ(toBytes(versions), (Bytes{3, 10, 3, 2}));
}

TEST_F(NetWareTest, TracksTransactions) {
    EXPECT_EQ(numbered(35, NW3_CHECKTTSAVAIL)(), 1);
    EXPECT_EQ(numbered(37, NW3_STARTTRANSACTION)(), kOk);
    EXPECT_EQ(numbered(38, NW3_ENDTRANSACTION)(), kOk);
    EXPECT_EQ(numbered(34, NW3_SETTTSIMPLICITOFF)(), kOk);
    EXPECT_EQ(os2::callCount("setImplicitTransactionThresholds"), 8);
    os2::failCall("transactionTrackingState", netware::kTransactionsDisabled);
    EXPECT_EQ(NW3_CHECKTTSAVAIL(), 1);
}

TEST_F(NetWareTest, ResolvesDrivesAndPaths) {
    must(mapDrive('F', "\\\\HQ\\ADMIN\\data"));
    char path[kNw3PathBufferSize];
    EXPECT_EQ(numbered(40, NW3_GETUNCFROMLETTER)('F', path, sizeof path), kOk);
    EXPECT_STRCASEEQ(path, "\\\\HQ\\ADMIN\\DATA");
    EXPECT_EQ(NW3_GETUNCFROMLETTER(6, path, 8), 257);
    EXPECT_EQ(NW3_GETUNCFROMLETTER('C', path, sizeof path), netware::kInvalidDrive);
    EXPECT_EQ(numbered(30, NW3_GETDIRPATHHANDLE)(6, path), kOk);
    EXPECT_STRCASEEQ(path, "ADMIN:DATA");
    EXPECT_EQ(NW3_GETDIRPATHHANDLE(0, path), netware::kBadDirectoryHandle);

    EXPECT_EQ(numbered(36, NW3_GETEXTATTRIBUTES)("F:\\orders.db"), netware::kTransactionalAttribute);
    EXPECT_EQ(NW3_GETEXTATTRIBUTES("F:\\OTHER.DB"), 0);
    EXPECT_EQ(NW3_GETEXTATTRIBUTES("C:\\ORDERS.DB"), 0);
}

TEST_F(NetWareTest, ShimsWalkFromAUserToItsGroupsAndStations) {
    std::uint32_t id = netware::kScanStart;
    char name[kNw3NameBufferSize];
    ASSERT_EQ(NW3_SCANBINDERYOBJECT(0, "B*", 1, &id, name, nullptr, nullptr, nullptr, nullptr), kOk);
    EXPECT_STREQ(name, "BOB");

    std::uint32_t numbers[1];
    std::uint16_t count = 0;
    ASSERT_EQ(NW3_GETOBJECTCONNECTIONNUMBERS(name, 1, &count, numbers, 1), kOk);
    EXPECT_EQ(count, 1);
    std::uint32_t idAtStation = 0;
    ASSERT_EQ(NW3_GETCONNECTIONINFORMATION(numbers[0], nullptr, nullptr, &idAtStation, nullptr), kOk);
    EXPECT_EQ(idAtStation, id);

    std::uint8_t segment[128];
    ASSERT_EQ(NW3_READPROPERTYVALUE(0, "BOB", 1, "GROUPS_I'M_IN", 1, segment, nullptr, nullptr), kOk);
    ASSERT_EQ(NW3_GETBINDERYOBJECTNAME(0, NW3_SWAPLONG(ByteReader(segment).u32()), name, nullptr), kOk);
    EXPECT_STREQ(name, "CLERKS");
    EXPECT_EQ(NW3_ISBINDERYOBJECTINSET(0, "CAROL", 1, "GROUPS_I'M_IN", name, 2), netware::kNoSuchMember);
}

}  // namespace
}  // namespace tamrel::netprov
