#include "tsbkgnd/agent.h"

#include "testing/test.h"
#include "window/window.h"

namespace tamrel {
namespace {

struct Client {
    HWND agent = 0;
    int runs = 0;
};

int callBack(TSCAL*, std::uint16_t code, LPARAM value, LPARAM, void* record) {
    Client& client = *static_cast<Client*>(record);
    if (code == kBkgndAnnounce) client.agent = static_cast<HWND>(value);
    return code == kBkgndRun ? ++client.runs : 1;
}

using BackgroundAgentTest = SiteTest;

TEST_F(BackgroundAgentTest, RunsItsOwnClientsRequestsWhileItLives) {
    Client client;
    std::optional<BackgroundAgent> agent;
    agent.emplace(BKGNDREQUEST{.callback = callBack, .record = &client});
    ASSERT_TRUE(IsWindow(client.agent));
    EXPECT_FALSE(IsWindowVisible(client.agent));
    EXPECT_EQ(agent->run(), 1);

    SendMessage(client.agent, RegisterWindowMessage(kBkgndMessageName), kBkgndRun, 0x12345);
    EXPECT_EQ(client.runs, 1);

    agent.reset();
    EXPECT_FALSE(IsWindow(client.agent));
}

}  // namespace
}  // namespace tamrel
