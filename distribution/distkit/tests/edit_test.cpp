#include "job_fixture.h"

namespace tamrel {
namespace {

using enum EditOperation;
using Edit = EditAction;

/// In these texts "|" stands for CR LF.
struct EditCase {
    std::string before;
    EditOperation operation;
    std::uint8_t options;  ///< Text or INI options, whichever the operation takes.
    Texts texts;
    std::string after;  ///< Empty when the operation warns that it found nothing.
    std::uint32_t matching = 0;
};

class EditTest : public JobTest {
protected:
    void check(std::initializer_list<EditCase> cases) {
        for (EditCase wanted : cases) {
            SCOPED_TRACE(wanted.before + " to " + wanted.after);
            wanted.texts.resize(4);
            EditAction action = replacement("C:\\W\\FILE", wanted.texts[0], wanted.texts[1], wanted.matching);
            action.second.assignCut(wanted.texts[2]);
            action.block.assignCut(wanted.texts[3]);
            action.operation = wanted.operation;
            action.textOptions = action.iniOptions = wanted.options;
            put("C:\\W\\FILE", replaceAll(wanted.before, "|", "\r\n"));

            TestJob one(queue);
            one.add(action);
            EXPECT_EQ(one.run(), 0);
            EXPECT_EQ(replaceAll(contentsOf("C:\\W\\FILE"), "\r\n", "|"),
                      wanted.after.empty() ? wanted.before : wanted.after);
            EXPECT_EQ(one.log()[2].ends_with("file failed"), wanted.after.empty());
            EXPECT_EQ(treeOf("C:\\W").size(), 1);
        }
    }
};

TEST_F(EditTest, Lines) {
    const std::string odd = std::string(300, 'x') + '\0' + "\ry";
    check({
        {"a\nb", kInsertLine, Edit::kAtBeginning | Edit::kAtEnd, {"n"}, "n|a|b|"},
        {odd + "|\x1A", kInsertLine, Edit::kAtEnd, {"n"}, odd + "|n|"},
        {"", kInsertLine, Edit::kAtEnd, {"n"}, "n|"},
        {"a|b|b|", kInsertLine, Edit::kBefore, {"n", "b", "a"}, "a|n|b|b|"},
        {"a|b|b|", kInsertLine, Edit::kAfter, {"n", "a", "b"}, "a|b|n|b|"},
        {"a\n", kInsertLine, Edit::kAfter, {"n", "a", ""}, ""},
        {"DEVICE=ANSI.SYS /X|z|", kDeleteLine, 0, {"device=ansi.sys"}, "z|", Edit::kIgnoreCase},
        {"DEVICE=ANSI.SYS|", kDeleteLine, 0, {"device=ansi.sys"}, ""},
        {"a b|a|a|", kDeleteLine, Edit::kMatchWholeLine, {"a"}, "a b|a|"},
        {" a = 1 |z|", kDeleteLine, Edit::kMatchWholeLine, {"a=1"}, "z|", Edit::kIgnoreWhiteSpace},
        {"x a\t= 1 y|", kReplaceLine, 0, {"a =1", "b"}, "x b y|", Edit::kIgnoreWhiteSpace},
        {"x a y|", kReplaceLine, Edit::kReplaceWholeLine, {"a", "b"}, "b|"},
        {"PATH=A|PATH=A|", kAppendToLine, 0, {"PATH", ";B"}, "PATH=A;B|PATH=A|"},
    });
}

TEST_F(EditTest, SectionsAndEntries) {
    check({
        {"[s]|a=1|", kAddSection, 0, {"s", "", "", "b=2\r\nc=3"}, "[s]|a=1|[s]|b=2|c=3|"},
        {"[S]|a=1|[t]|[s]|", kAddSection, Edit::kRemoveSection, {"[s]", "", "", "b=2"}, "[t]|[s]|b=2|"},
        {"[s]|a=1|[t] ;[s]|b=2|", kDeleteSection, Edit::kRemoveSection, {"s"}, "[t] ;[s]|b=2|"},
        {"[s]|a=1|", kDeleteSection, 0, {"s"}, ""},
        {"[t]|", kAddEntry, 0, {"s", "k", "v"}, "[t]||[s]|k=v||"},
        {"[s]|a=1||[t]|k=0|", kAddEntry, 0, {"s", "k=x", "v"}, "[s]|a=1|k=v||[t]|k=0|"},
        {"[s]| K = 1||[t]|", kAddEntry, 0, {"s", "k", "v"}, "[s]| K = 1 v|[t]|"},
        {"[s]|k=1|", kAddEntry, Edit::kAlwaysAdd, {"s", "k", "v"}, "[s]|k=1|k=v|"},
        {"[s]|autoload=1|;load=2|load=3|",
         kAddEntry,
         Edit::kReplaceValue,
         {"s", "load", "v"},
         "[s]|autoload=1|;load=2|load=v|"},
        {"[s]|rem ote=1|remote=2|", kDeleteEntry, 0, {"s", "remote"}, "[s]|rem ote=1|"},
        {"[s]|d=a|[t]|d=b|[s]|d=b|",
         kDeleteEntry,
         Edit::kMatchValue | Edit::kKeepKey,
         {"s", "d", "B"},
         "[s]|d=a|[t]|d=b|[s]|d=|"},
        {"[s]|k=1|k=2|", kReplaceEntry, 0, {"s", "k", "", "v"}, "[s]|k=v|k=2|"},
        {"[s]|[t]|k=1|", kReplaceEntry, 0, {"s", "k", "", "v"}, ""},
    });
}

TEST_F(EditTest, TheFileKeepsItsAttributesAndWhatCannotBeEditedStays) {
    put("C:\\W\\FILE", "a\n");
    must(setReadOnly("C:\\W\\FILE", true));
    EditAction unknown = replacement("C:\\W\\FILE", "a", "b", 0);
    unknown.operation = EditOperation{10};
    job.add(unknown);
    job.add(replacement("C:\\W\\FILE", "a", "b"));
    {
        const File inUse = must(File::open("C:\\W\\FILE"));
        EXPECT_EQ(job.run(), 270);
    }
    EXPECT_EQ(job.log(),
              (Texts{kStart, "11 C:\\W\\FILE", "11 C:\\W\\FILE (001)", "5 Text edit failed C:\\W\\FILE",
                     "7 Original file saved as C:\\W\\FILE.001"}));
    EXPECT_EQ(treeOf("C:\\W"), (Tree{{"FILE", "a\n"}, {"FILE.001", "a\n"}}));

    job.add(replacement("C:\\W", "a", "b"));
    EXPECT_EQ(job.run(), 270);
    EXPECT_EQ(job.log().back(), "5 Edit Failed, Can't Edit Directory C:\\W");
    EXPECT_EQ(contentsOf("C:\\W\\FILE"), "b\r\n");
    EXPECT_TRUE(must(fileInfo("C:\\W\\FILE")).isReadOnly());
}

}  // namespace
}  // namespace tamrel
