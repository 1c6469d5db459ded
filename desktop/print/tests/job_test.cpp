#include "job.h"

#include "errors.h"
#include "print_test.h"
#include "velgui/range_controls.h"

namespace tamrel::print {
namespace {

class JobTest : public PrintTest {
protected:
    std::uint16_t start(HDC& context, const char* application = "App", const char* document = "Doc",
                        const char* printer = nullptr, std::uint16_t needsBitmaps = 0) {
        return TPTSTARTDOCUMENTEX(owner, &context, &dialog, application, document, TPTABORTEDPROC,
                                  needsBitmaps, 2, 0, &info, printer);
    }

    HWND dialog = 0;
    TPTPRINTERINFO info;
};

TEST_F(JobTest, ShowsItsStateWhileTheOwnerIsDisabled) {
    HDC context = nullptr;
    ASSERT_EQ(start(context), 0);
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_EQ(info.copies, 1);
    EXPECT_STREQ(info.technology, "PAGELOG");
    EXPECT_NEAR(info.paperSize.cx, info.width + 2 * info.printingOffset.x, 1);

    SendMessage(dialog, kTptSetProgressRange, 0, MAKELONG(0, 200));
    SendMessage(dialog, kTptSetProgress, 120);
    const WindowDriver status = ui.window("App - Doc");
    EXPECT_EQ(status.text(kStatusDocument) + status.text(kStatusDevice) + status.text(kStatusPort),
              "DocLogC:\\OUT.TXT");
    EXPECT_EQ(RangeControl(status.item(kStatusProgress)).value(), 120);
    look(status, "printing");

    EXPECT_EQ(TPTENDDOCUMENT(owner, &context, 0), 0);
    EXPECT_EQ(context, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(JobTest, RefusesUnsoundOrdersWithOneMessageAndNoContext) {
    const std::string name(61, 'n');
    const auto last = [&](std::size_t count) { return name.c_str() + name.size() - count; };
    const struct {
        const char* application;
        const char* document;
        const char* printer;
        std::uint16_t needsBitmaps;
        std::uint16_t result;
        std::size_t messages;
    } cases[] = {{last(25), last(60), nullptr, 0, 0, 0},
                 {"App", last(61), nullptr, 0, 0xFDA1, 1},
                 {last(26), "Doc", nullptr, 0, 0xFDB5, 1},
                 {"App", "Doc", "Log,PAGELOG", 0, 0x7D98, 1},
                 {"App", "Doc", "Log,,C:\\OUT.TXT", 0, 0x7D98, 1},
                 {"App", "Doc", "Laser,NODRIVER,LPT1:", 0, 0x419E, 1},
                 {"App", "Doc", nullptr, 1, 15776, 0}};
    for (const auto& c : cases) {
        HDC context = nullptr;
        EXPECT_EQ(start(context, c.application, c.document, c.printer, c.needsBitmaps), c.result);
        EXPECT_EQ(context != nullptr, c.result == 0) << c.result;
        EXPECT_EQ(TPTENDDOCUMENT(owner, &context, 1), 0);
        EXPECT_EQ(ui.takeMessages().size(), c.messages) << c.result;
    }
    EXPECT_FALSE(fileExists(kLogPath));
}

TEST_F(JobTest, TwentyFiveRunAtOnce) {
    HDC contexts[26] = {};
    for (HDC& context : contexts) EXPECT_EQ(start(context), &context == &contexts[25] ? 0xFDA3 : 0);
    EXPECT_EQ(ui.takeMessage().text, "Too many print jobs are running at this time.");
    TPTENDDOCUMENT(owner, &contexts[25], 1);
    TPTENDDOCUMENT(owner, &contexts[3], 1);
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_EQ(start(contexts[3]), 0);
    for (HDC& context : contexts) TPTENDDOCUMENT(owner, &context, 1);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(JobTest, CancelStopsThatJobAloneWhoeverDispatchedIt) {
    HDC other = nullptr;
    HDC context = nullptr;
    start(other);
    start(context);
    WindowDriver(dialog).click(IDCANCEL);
    EXPECT_EQ(GetProp(owner, "TptABORTED"), 1);
    EXPECT_EQ(TPTABORTPROC(context, 0), 0);
    EXPECT_EQ(TPTENDPAGE(owner, &context), kTptCanceledByApplication);
    EXPECT_EQ(TPTENDPAGE(owner, &other), 0);
    TPTENDDOCUMENT(owner, &context, 1);
    TPTENDDOCUMENT(owner, &other, 1);
    EXPECT_TRUE(ui.takeMessages().empty());
}

TEST_F(JobTest, ASpoolErrorIsShownUnlessTheSpoolerHasShownIt) {
    EXPECT_EQ(reportSpoolError(owner, SP_OUTOFDISK & ~SP_NOTREPORTED), 0x4000 | 15784);
    EXPECT_TRUE(ui.takeMessages().empty());
    EXPECT_EQ(reportSpoolError(owner, SP_OUTOFDISK), 0x4000 | 15784);
    EXPECT_EQ(ui.takeMessage().text, "Out of disk space.  Cannot continue printing.");
}

TEST_F(JobTest, APlainContextHasNoJob) {
    HDC context = nullptr;
    std::uint16_t printsBitmaps = 0, banding = 1, width = 0, height = 0;
    EXPECT_EQ(
        TPTGETPLAINPRINTERDC(owner, 1, &printsBitmaps, &context, &banding, &width, &height, "P,PDF,FILE:"),
        0);
    const std::unique_ptr<Canvas> printer(context);
    EXPECT_EQ(printer->size(), (Size{width, height}));
    EXPECT_TRUE(printsBitmaps && !banding && IsWindowEnabled(owner));
}

TEST(PrintVersion, ANewerCallerIsToldOfTheMismatch) {
    const auto onMismatch = [](auto...) { return 42; };
    VERREC caller = suiteVersion("caller");
    EXPECT_EQ(TPTCHECKVERSION(&caller, onMismatch), 0);
    caller.minor = 2;
    EXPECT_EQ(CHECKVERSION(&caller, onMismatch), 42);
}

}  // namespace
}  // namespace tamrel::print
