/*
 * Puts a viewer window inside a host window and lets a test send it files and commands. The host's
 * hook takes each kAnswerForDisplay message, adds the number of the message inside it to told, and
 * lets answer choose the result, or gives 0 while answer is empty. view and command call settle
 * before they return, so a test can look at told straight after them.
 */
#pragma once

#include <functional>
#include <vector>

#include "base/file.h"
#include "doubles/display.h"
#include "testing/test.h"
#include "viewer/plugin.h"
#include "viewer/viewer.h"
#include "window_testing/driver.h"

namespace tamrel::viewer {

/// A viewer window in a host that records, and answers, what the fake display is told.
class ViewerTest : public SiteTest {
protected:
    static constexpr char kIniPath[] = "C:\\WINDOWS\\VELVWR7.INI";
    static constexpr char kTwoParsers[] =
        "[Viewer-FileMap]\ntst=a.prs  B.PRS\nzip=MISSING.PRS\n"
        "[Viewer-Parsers]\nA.PRS=First\nB.PRS=Second\n[Defaults]\nDefaultViewer=a.prs\n";

    ViewerTest() {
        useFixtureModules();
        host = CreateWindow({.style = WS_VISIBLE, .rect = {0, 0, 400, 300}});
        SubclassWindow(host, [this](const MSG& message) -> std::optional<LRESULT> {
            if (message.message != kAnswerForDisplay) return {};
            const MSG& asked = *fromParam<const MSG>(message.lParam);
            told.push_back(asked.message);
            return answer ? answer(asked) : 0;
        });
        EXPECT_EQ(VWRCREATE(host, &window, 7, 0, 0, 400, 300), kOk);
    }
    // The function in answer may refer to locals of a test body that has ended, so it is dropped
    // before the destruction of the host can lead to more questions.
    ~ViewerTest() override {
        answer = nullptr;
        DestroyWindow(host);
    }

    LRESULT view(std::string_view path, VWRREQUEST request = {}) {
        request.name = GlobalAddAtom(path);
        const LRESULT status = SendMessage(window, VWM_VIEWFILE, 0, toParam(&request));
        ui.settle();
        return status;
    }
    LRESULT viewNew(std::string_view path, std::string_view contents, const VWRREQUEST& request = {}) {
        must(writeFile(path, contents));
        return view(path, request);
    }
    void viewFake() {
        must(writeFile(kIniPath, kTwoParsers));
        ASSERT_EQ(viewNew("C:\\FILE.TST", "ab fake7.dsp"), kOk);
    }
    // The viewer adds a global atom for each answer, and adopt takes over that reference.
    std::string parser() const { return Atom::adopt(SendMessage(window, VWM_GETPARSER)).text(); }
    void command(int id) {
        SendMessage(window, WM_COMMAND, id);
        ui.settle();
    }

    UiDriver ui;
    HWND host = 0;
    HWND window = 0;
    std::vector<UINT> told;
    std::function<LRESULT(const MSG&)> answer;
};

}  // namespace tamrel::viewer
