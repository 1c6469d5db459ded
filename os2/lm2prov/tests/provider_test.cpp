/*
 * Drives the LM2 provider through its public functions against a small test network and checks the
 * names, the cut-off texts and the status codes that come back. The fixture registers the provider
 * before a test and unregisters it after, and its helpers turn a callback listing into a status
 * with names, and a buffer-filling call into one string. Tests change the network with `change`
 * and make system calls fail with `failCall`. Within a test the order matters, because full names,
 * the primary domain and the registration persist from one call to the next.
 */
#include "os2_testing/provider_test.h"

#include "base/format.h"
#include "base/module.h"
#include "base/text.h"
#include "lm2prov/lm2prov.h"
#include "lm2prov/memory_handles.h"
#include "os2/lan_manager.h"

namespace tamrel::netprov {
namespace {

class LanManagerTest : public ProviderTest {
protected:
    // Registration makes the table of memory handles from which the lists take their buffers;
    // without it they answer 269.
    LanManagerTest() : ProviderTest(LM2_GETFUNCTION) { LM2_REGISTER(0); }
    // As a caller of the provider does, so that the next test's registration is the first again.
    ~LanManagerTest() override { LM2_UNREGISTER(0); }

    // A limit ends the listing early and still gives kOk: with 1, HQ's three users come back as
    // ALICE alone.
    Listing users(const char* server, std::size_t limit = 99) {
        return list<NameRecord>(limit, numbered(17, LM2_USERSENUM), server);
    }
    Listing groups(const char* server, std::size_t limit = 99) {
        return list<NameRecord>(limit, numbered(16, LM2_GROUPSENUM), server);
    }
    Listing groupsOf(const char* user, std::size_t limit = 99) {
        return list<NameRecord>(limit, numbered(9, LM2_GROUPSIMINENUM), "HQ", user);
    }
    Listing servers() { return list<ServerRecord>(99, numbered(18, LM2_SERVERSENUM), "ANY"); }
    Listing domains() { return list<ServerRecord>(99, numbered(47, LM2_DOMAINSENUM)); }

    // Calls a function whose last two parameters are a buffer and its size. The '?' filling keeps
    // a call that succeeds without writing from passing for an empty name. A failure becomes text
    // such as "status 257", so one comparison covers both outcomes.
    template <typename Procedure, typename... Arguments>
    static std::string text(std::uint16_t size, Procedure* get, Arguments... arguments) {
        std::vector<char> buffer(size, '?');
        const Status status = get(arguments..., buffer.data(), size);
        return status == kOk ? buffer.data() : formatText("status %u", status);
    }
    std::string primaryDomain() { return text(64, numbered(46, LM2_GETPRIMARYDOMAIN), kNetwork); }
    std::string primaryServer() { return text(64, numbered(19, LM2_GETPRIMARYSERVER), kNetwork); }

    Status member(const char* server, const char* group, const char* user) {
        return numbered(8, LM2_ISMEMBEROFGROUP)(kNetwork, server, group, user);
    }
    Status useFullNames(bool on) { return numbered(48, LM2_DOMAINSETFULLNAMES)(kNetwork, on); }
};

TEST_F(LanManagerTest, SupportsExactlyItsNumbers) {
    std::vector<std::uint32_t> supported;
    for (std::uint32_t number = 0; number < 100; ++number) {
        const bool hasEntry = LM2_GETFUNCTION(kNetwork, number) != nullptr;
        // The two ways of asking must agree on each number: an entry goes with 0, no entry with
        // 263.
        EXPECT_EQ(LM2_FUNCTIONSUPPORTED(kNetwork, number), hasEntry ? 0 : 263);
        if (hasEntry) supported.push_back(number);
    }
    EXPECT_EQ(supported, (std::vector<std::uint32_t>{6,  8,  9,  11, 15, 16, 17, 18, 19, 22, 31,
                                                     39, 45, 46, 47, 48, 62, 63, 64, 65, 66, 67}));
    EXPECT_EQ(LM2_GETFUNCTION(kNetwork, 11), LM2_GETFUNCTION(kNetwork, 39));
    // 0x10006 has 6 in its low 16 bits, so the upper half of the number must not count.
    EXPECT_EQ(LM2_FUNCTIONSUPPORTED(kNetwork, 0x10006), kOk);
    EXPECT_NE(must(Module::load("VELLM27O")).findSymbol("LM2_GETFUNCTION"), nullptr);
}

TEST_F(LanManagerTest, WhatItCannotDoIsNoSuccess) {
    // The table hands out untyped entry points, so each is cast back to its own number of
    // parameters before the call: four here, three for 63 and 66.
    for (const int number : {62, 64, 65, 67})
        EXPECT_EQ(
            reinterpret_cast<Status (*)(Value, Value, Value, Value)>(LM2_GETFUNCTION(0, number))(0, 0, 0, 0),
            263);
    for (const int number : {63, 66})
        EXPECT_EQ(reinterpret_cast<Status (*)(Value, Value, Value)>(LM2_GETFUNCTION(0, number))(0, 0, 0),
                  263);
    EXPECT_EQ(numbered(15, LM2_MESSAGESEND)(kNetwork, "HQ", "BOB", "hello", 0), 263);
    EXPECT_EQ(LM2_GETCONNINFO2(0, 0), 263);
}

TEST_F(LanManagerTest, NamesTheWorkstationAndItsUser) {
    const auto user = [this](std::uint16_t size) {
        return text(size, numbered(6, LM2_GETCURRENTUSERNAME), kNetwork, "X");
    };
    const auto everyone = [this](std::uint16_t size) {
        return text(size, numbered(22, LM2_GETEVERYONEGROUP), kNetwork);
    };
    EXPECT_EQ(text(16, numbered(11, LM2_GETMACHINENAME)), "PC1");
    EXPECT_EQ(user(16), "ALICE");
    // Size 4 leaves room for three characters and the terminator.
    EXPECT_EQ(user(4), "ALI");
    EXPECT_EQ(everyone(32), "(EVERYONE)");

    ASSERT_EQ(useFullNames(true), kOk);
    // "SALES\ALICE" has 11 characters and needs 12 bytes. With 11 the user function drops the
    // domain instead of cutting the name, whereas the everyone group is simply cut, to 7
    // characters at size 8.
    EXPECT_EQ(user(12), "SALES\\ALICE");
    EXPECT_EQ(user(11), "ALICE");
    EXPECT_EQ(everyone(32), "SALES\\(EVERYONE)");
    EXPECT_EQ(everyone(8), "SALES\\(");

    os2::failCall("NetWkstaGetInfo", os2::lanman::kNetworkNotStarted, 1);
    EXPECT_EQ(user(16), "status 257");
}

TEST_F(LanManagerTest, ReadsTheAdapterAddressOrFails) {
    InternetAddress address{.network = 42};
    os2::failCall("NetBiosSubmit", 1);
    EXPECT_EQ(numbered(31, LM2_GETINTNETADDRESS)(0, &address), 257);
    EXPECT_EQ(address.node, NodeAddress{});
    // The adapter must be closed even though the request on it failed.
    EXPECT_EQ(os2::callCount("NetBiosClose"), 1);

    os2::failCall("NetBiosSubmit", os2::kNoError);
    EXPECT_EQ(LM2_GETINTNETADDRESS(0, &address), kOk);
    EXPECT_EQ(address.node, Workstation::identity().node);
    // Only the node is filled in; the caller's network number stays.
    EXPECT_TRUE(address.network == 42);
}

TEST_F(LanManagerTest, ListsAccountsOfTheNamedServer) {
    const Listing ofHq{kOk, {"ALICE", "BOB", "CAROL"}};
    // Case and leading backslashes do not matter, and an empty name leads to HQ here, but a null
    // one is refused below.
    for (const char* server : {"hq", "\\\\HQ", ""}) EXPECT_EQ(users(server), ofHq) << server;
    EXPECT_EQ(users("HQ", 1), Listing(kOk, {"ALICE"}));
    EXPECT_EQ(users(nullptr), Listing(257, {}));
    EXPECT_EQ(users("NOWHERE"), Listing(257, {}));
    EXPECT_EQ(users(std::string(260, 'S').c_str()), Listing(257, {}));

    EXPECT_EQ(groups("HQ"), Listing(kOk, {"(EVERYONE)", "CLERKS", "MANAGERS"}));
    EXPECT_EQ(groups("HQ", 1), Listing(kOk, {"(EVERYONE)"}));
    // The everyone group reaches the callback even when the call then fails.
    EXPECT_EQ(groups("FILES"), Listing(257, {"(EVERYONE)"}));

    // The everyone group is expected twice for this user.
    EXPECT_EQ(groupsOf("alice"), Listing(kOk, {"(EVERYONE)", "(EVERYONE)", "CLERKS"}));
    EXPECT_EQ(groupsOf("alice", 1), Listing(kOk, {"(EVERYONE)"}));

    os2::failCall("findProcedure", 1);
    EXPECT_EQ(groups("HQ").first, 257);
}

TEST_F(LanManagerTest, ListsNeedABufferAndGiveItBack) {
    Names many;
    // 3119 users are the most that fit. With one or three more the listing answers 269 and reports
    // no names, not a shortened list.
    for (int i = 0; i < 3119; ++i) many.push_back(formatText("U%04d", i));
    change("Server STORE", "Users", join(many, ","));
    EXPECT_EQ(users("STORE", 9999), Listing(kOk, many));
    for (const char* more : {",X", ",X,Y,Z"}) {  // the second wraps around in 16 bits
        change("Server STORE", "Users", join(many, ",") + more);
        EXPECT_EQ(users("STORE"), Listing(269, {}));
    }
    // Getting handle 1 shows that the listings above, failed ones included, gave theirs back.
    EXPECT_EQ(lm2prov::MemHandleAlloc(1), 1);

    // Unregistering too often must not keep the next registration from making its table.
    lm2prov::MemHandleTableFree();
    EXPECT_EQ(users("HQ").first, 269);
    LM2_UNREGISTER(0);
    LM2_UNREGISTER(0);
    // Also balances the unregistration in the fixture's destructor.
    LM2_REGISTER(0);
    EXPECT_EQ(users("HQ").first, kOk);
}

TEST_F(LanManagerTest, TestsMembership) {
    EXPECT_EQ(member("HQ", "(EVERYONE)", "ANYONE"), kOk);
    // Membership of the everyone group is settled without asking a server.
    EXPECT_EQ(os2::callCount("NetGroupGetUsers"), 0);
    EXPECT_EQ(member("HQ", "managers", "bob"), kOk);
    EXPECT_EQ(member("HQ", "MANAGERS", "ALICE"), 267);
    EXPECT_EQ(member("HQ", "NOSUCH", "BOB"), 267);
    // An unknown server means "not a member" here, where the lists answer 257.
    EXPECT_EQ(member("NOWHERE", "MANAGERS", "BOB"), 267);
}

TEST_F(LanManagerTest, FullNamesAreTestedInTheUsersOwnDomain) {
    ASSERT_EQ(useFullNames(true), kOk);
    EXPECT_EQ(member("HQ", "SALES\\MANAGERS", "LAB\\BOB"), 267);
    // A group and a user of different domains are told apart by their names alone.
    EXPECT_EQ(os2::callCount("NetGroupGetUsers"), 0);
    // FILES could not list its groups, yet this succeeds: in full names the domain decides, not
    // the server named.
    EXPECT_EQ(member("FILES", "SALES\\MANAGERS", "BOB"), kOk);
    // A group without a domain is sought in the user's, here LAB, although the call names HQ.
    EXPECT_EQ(member("HQ", "TESTERS", "LAB\\BOB"), kOk);
    // Namesakes of the BOB who is a manager; DEPOT has no controller.
    EXPECT_EQ(member("HQ", "MANAGERS", "LAB\\BOB"), 267);
    EXPECT_EQ(member("HQ", "MANAGERS", "DEPOT\\BOB"), 267);
    EXPECT_EQ(groupsOf("SALES\\ALICE"),
              Listing(kOk, {"SALES\\(EVERYONE)", "SALES\\(EVERYONE)", "SALES\\CLERKS"}));
}

TEST_F(LanManagerTest, ListingInFullNamesMovesThePrimaryDomain) {
    ASSERT_EQ(useFullNames(true), kOk);
    EXPECT_EQ(users("FILES", 1), Listing(kOk, {"SALES\\ALICE"}));
    // Listing a server of another domain makes that domain the primary one, which the next two
    // lines observe.
    EXPECT_EQ(users("LAB1"), Listing(kOk, {"LAB\\BOB", "LAB\\DANA"}));
    EXPECT_EQ(primaryDomain(), "LAB");
    EXPECT_EQ(primaryServer(), "\\\\LAB1");
    EXPECT_EQ(users("STORE"), Listing(kOk, {"ERIN"}));
    // After STORE was listed no controller can be found, so full names cannot be switched on;
    // switching them off brings SALES back.
    EXPECT_EQ(useFullNames(true), os2::lanman::kControllerNotFound);
    EXPECT_EQ(useFullNames(false), kOk);
    EXPECT_EQ(primaryDomain(), "SALES");
}

TEST_F(LanManagerTest, ListsTheServersOfThePrimaryDomain) {
    const auto setDomain = numbered(45, LM2_SETPRIMARYDOMAIN);
    EXPECT_EQ(servers(), Listing(kOk, {"FILES", "HQ"}));
    EXPECT_EQ(setDomain(kNetwork, "STORE", 1), kOk);
    EXPECT_EQ(servers(), Listing(kOk, {"STORE"}));
    EXPECT_EQ(primaryServer(), "status 257");
    // With 1 an unknown name is refused at once. With 0 EMPTY is accepted, and its lack of servers
    // shows only when they are listed.
    EXPECT_EQ(setDomain(kNetwork, "NOWHERE", 1), 257);
    EXPECT_EQ(setDomain(kNetwork, "EMPTY", 0), kOk);
    EXPECT_EQ(servers(), Listing(257, {}));
    EXPECT_EQ(setDomain(kNetwork, nullptr, 0), kOk);

    // The buffer is both input and output: an empty name is replaced by that of a server.
    char name[kLm2ServerBufferSize] = "";
    EXPECT_EQ(LM2_VALIDATESERVERNAME(name), kOk);
    EXPECT_STREQ(name, "\\\\HQ");
    EXPECT_EQ(text(16, LM2_SERVERGETINFO, "LAB1"), "LAB");
}

TEST_F(LanManagerTest, FallsBackOnTheWorkstationsOwnListOfDomains) {
    EXPECT_EQ(domains(), Listing(kOk, {"DEPOT", "LAB", "SALES"}));
    os2::failCall("NetServerEnum2", os2::lanman::kInvalidLevel);
    EXPECT_EQ(domains(), Listing(257, {}));
    // This call has to come between the two listings: the same request fails before it and gives
    // the workstation's own list after it.
    EXPECT_EQ(text(16, LM2_GETLOGONDOMAIN), "SALES");
    EXPECT_EQ(domains(), Listing(kOk, {"OFFICE", "SALES", "LAB", "DEPOT"}));
}

}  // namespace
}  // namespace tamrel::netprov
