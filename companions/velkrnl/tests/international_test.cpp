#include "velkrnl/international.h"

#include "base/file.h"
#include "testing/test.h"

namespace tamrel {
namespace {

class InternationalTest : public SiteTest {
protected:
    static void configure(std::string_view settings) {
        must(writeFile("C:\\WINDOWS\\WIN.INI", "[intl]\n" + std::string(settings)));
        ASSERT_TRUE(Krnl_WinIniChangeTest("Intl"));
    }
};

TEST_F(InternationalTest, FollowsTheWorkstationsSettings) {
    EXPECT_EQ(Krnl_DateFormat({3, 7, 96}), "03/07/96");
    EXPECT_EQ(Krnl_TimeFormat({14, 5, 9}), "2:05:09PM");
    EXPECT_EQ(Krnl_TimeFormat({0, 5, 9}, false), "12:05AM");
    EXPECT_EQ(Krnl_DatePattern(), "mm/dd/yy");

    configure("iDate=1\nsDate=.\niTime=1\n");
    EXPECT_EQ(Krnl_DateFormat({3, 7, 126}), "07.03.26");
    EXPECT_EQ(Krnl_TimeFormat({4, 5, 9}), "04:05:09");
    EXPECT_EQ(Krnl_DatePattern(), "dd.mm.yy");
    EXPECT_FALSE(Krnl_WinIniChangeTest("fonts"));

    site.enterWorkstation("PC2", "BOB");
    EXPECT_EQ(Krnl_DateFormat({3, 7, 79}), "03/07/1979");
}

TEST_F(InternationalTest, WhatItWritesReadsBack) {
    for (const char* settings : {"", "iDate=1\nsDate=.\niTime=1\nsTime=.", "iDate=2\nsDate=-\ns2359=nm"}) {
        configure(settings);
        for (int i = 0; i < 256; ++i) {
            const Timestamp moment =
                Timestamp::from({1900 + i, i % 12 + 1, i % 28 + 1, i % 24, i % 60, i % 59});
            const std::string text = Krnl_DateFormat(moment.date()) + " " + Krnl_TimeFormat(moment.time());
            ASSERT_EQ(Krnl_DateTimeParse(text), moment) << text;
        }
    }
}

TEST_F(InternationalTest, ReadsWhatPeopleTypeAndRefusesWhatDoesNotExist) {
    EXPECT_EQ(Krnl_DateParse(" 2/29/0"), (CalendarDate{2, 29, 100}));
    EXPECT_EQ(Krnl_DateParse("2026-12-31"), (CalendarDate{12, 31, 126}));
    EXPECT_EQ(Krnl_TimeParse("9 pm"), (TimeOfDay{21, 0, 0}));
    EXPECT_EQ(Krnl_DateTimeParse("1/2/96"), (Timestamp{96, 1, 2}));
    for (const char* text : {"", "1/2", "2/29/1900", "13/1/96", "257/1/96", "1/1/2156", "1/1/196", "(N/A)"})
        EXPECT_EQ(Krnl_DateParse(text), std::nullopt) << text;
    for (const char* text : {"", "9", "9:", "24:00", "1:60", "13:00PM", "99999999999:00"})
        EXPECT_EQ(Krnl_TimeParse(text), std::nullopt) << text;
    EXPECT_EQ(Krnl_DateTimeParse("1/2/96 noon"), std::nullopt);
}

}  // namespace
}  // namespace tamrel
