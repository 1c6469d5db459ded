#include "base/format.h"
#include "print_test.h"

namespace tamrel::print {
namespace {

constexpr const char* kInput = "C:\\IN.TXT";

class TextTest : public PrintTest {
protected:
    std::uint16_t printFile(std::string_view content, bool wrap = false, const char* printer = nullptr) {
        must(writeFile(kInput, content));
        return TPTPRINTASCIIFILEEX(owner, "App", "Doc", kInput, wrap, 0, printer);
    }

    static Lines bodyLines() {
        Lines body;
        for (const Lines& page : pages())
            for (const std::string& line : page)
                if (line != "App - Doc" && !line.starts_with("Page ")) body.push_back(line);
        return body;
    }
};

TEST_F(TextTest, OnePageHasNoNumberAndTwoHaveBoth) {
    EXPECT_EQ(TPTPRINTBUFFER(owner, nullptr, nullptr, "one\r\n\ttwo\r\n", 0, 0), 0);
    EXPECT_EQ(pages(), (std::vector<Lines>{{"Untitled", "one", "\ttwo"}}));

    std::string text;
    for (int line = 1; line <= 70; ++line) text += formatText("line %d\r\n", line);
    EXPECT_EQ(TPTPRINTBUFFER(owner, "App", "Doc", text.c_str(), 0, 0), 0);
    ASSERT_EQ(pages().size(), 2U);
    for (const int number : {1, 2}) {
        EXPECT_EQ(pages()[number - 1].front(), "App - Doc");
        EXPECT_EQ(pages()[number - 1].back(), formatText("Page %d", number));
    }
    EXPECT_EQ(bodyLines(), splitWords(text, "\r\n"));
}

TEST_F(TextTest, AFormFeedInAFileEndsThePageAndANulEndsNothing) {
    using namespace std::string_view_literals;
    EXPECT_EQ(printFile("one\ftwo\0three\f"sv), 0);
    EXPECT_EQ(pages(),
              (std::vector<Lines>{{"App - Doc", "one", "Page 1"}, {"App - Doc", "two three", "Page 2"}}));
}

TEST_F(TextTest, ALargeFileWithLongLinesPrintsWhole) {
    std::string text;
    for (int word = 0; text.size() < 100'000; ++word)
        text += formatText(word % 500 == 499 ? "w%d\r\n" : "w%d ", word);
    EXPECT_EQ(printFile(text, true), 0);
    EXPECT_EQ(splitWords(join(bodyLines(), " ")), splitWords(text, " \r\n"));
    EXPECT_EQ(printFile(text + "\n", false), 0);
    EXPECT_EQ(bodyLines().size(), splitWords(text, "\r\n").size());
    EXPECT_EQ(bodyLines().back(), trim(splitWords(text, "\r\n").back()));
}

TEST_F(TextTest, WrappingBreaksAnOverWideWordAndTestsALinesLastWord) {
    EXPECT_EQ(printFile(std::string(200, 'x'), true), 0);
    const std::string full = bodyLines().front();
    ASSERT_EQ(bodyLines(), (Lines{full, full, std::string(200 - 2 * full.size(), 'x')}));

    EXPECT_EQ(printFile(full + "\r\n" + full.substr(4) + " last\r\n", true), 0);
    EXPECT_EQ(bodyLines(), (Lines{full, full.substr(4), "last"}));
}

TEST_F(TextTest, CancelPrintsNothingAndSaysNothing) {
    SubclassWindow(owner, [this](const MSG& message) -> std::optional<LRESULT> {
        if (message.message == WM_USER) ui.window("App - Doc").click(IDCANCEL);
        return {};
    });
    PostMessage(owner, WM_USER);
    EXPECT_EQ(TPTPRINTBUFFER(owner, "App", "Doc", "text", 0, 0), 0xFFFF);
    PostMessage(owner, WM_USER);
    EXPECT_EQ(printFile("one\ftwo"), 2989);
    EXPECT_FALSE(fileExists(kLogPath));
    EXPECT_TRUE(ui.takeMessages().empty());
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetProp(owner, kTptAbortedProperty), 0);
}

TEST_F(TextTest, FailuresAreShownOnceAndPassedOn) {
    EXPECT_EQ(TPTPRINTASCIIFILEEX(owner, "App", "Doc", "C:\\NONE.TXT", 0, 0, nullptr), 0x7DB4);
    EXPECT_EQ(ui.takeMessage().text, "File C:\\NONE.TXT not found:  Document cannot be printed.");

    must(createDirectory(kLogPath));
    EXPECT_EQ(printFile("text"), 0x4000 | 15781);
    EXPECT_EQ(TPTPRINTBUFFER(owner, "App", "Doc", "text", 0, 0), 0x4000 | 15781);
    EXPECT_EQ(ui.takeMessages().size(), 2U);
}

}  // namespace
}  // namespace tamrel::print
