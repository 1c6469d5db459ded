// The copy, delete and execute actions, with searches and drive mapping.
#include <cstdlib>

#include "base/scope_exit.h"
#include "distkit/steps.h"
#include "job_fixture.h"

namespace tamrel {
namespace {

using Copy = CopyAction;

TEST_F(JobTest, TheOptionsDecideWhetherAndHowAFileIsReplaced) {
    constexpr UnixTime kOld = 1'000'000'000, kNew = kOld + 10;
    constexpr std::uint32_t kAlways = Copy::kReplace | Copy::kReplaceReadOnly;
    const struct {
        std::uint32_t options;
        bool readOnly;
        UnixTime sourceTime;
        std::string contents;
        UnixTime time;
        bool endsReadOnly;
    } cases[] = {
        {0, false, kNew, "old", kOld, false},
        {Copy::kReplace, true, kNew, "old", kOld, true},
        {kAlways, true, kNew, "new", kNew, false},
        {kAlways | Copy::kKeepAttributes | Copy::kKeepTime | Copy::kLocal, true, kNew, "new", kOld, true},
        {Copy::kReplace | Copy::kOnlyNewer, false, kOld + 1, "old", kOld, false},
        {Copy::kReplace | Copy::kOnlyNewer, false, kNew, "new", kNew, false},
    };
    for (const auto& wanted : cases) {
        SCOPED_TRACE(wanted.options);
        removeTree("C:\\W").ignore();
        put("C:\\SRC\\A.TXT", "new");
        put("C:\\W\\A.TXT", "old");
        must(setModifiedTime("C:\\SRC\\A.TXT", wanted.sourceTime));
        must(setModifiedTime("C:\\W\\A.TXT", kOld));
        must(setReadOnly("C:\\W\\A.TXT", wanted.readOnly));
        must(setExecutable("C:\\W\\A.TXT"));

        TestJob one(queue);
        one.copy("C:\\SRC\\*.*", copyTo("C:\\W", wanted.options));
        EXPECT_EQ(one.run(), 0);
        const FileInfo info = must(fileInfo("C:\\W\\A.TXT"));
        EXPECT_EQ(contentsOf("C:\\W\\A.TXT"), wanted.contents);
        EXPECT_EQ(info.modified, wanted.time);
        EXPECT_EQ(info.isReadOnly(), wanted.endsReadOnly);
        EXPECT_TRUE(info.isExecutable);
        EXPECT_EQ(one.log().size(), wanted.contents == "new" ? 3 : 2);
    }
}

TEST_F(JobTest, AFileReplacedWithoutABackupSurvivesTheUndo) {
    job.job.Status = 0;
    put("C:\\SRC\\A.TXT", "new");
    put("C:\\W\\A.TXT", "old");
    job.copy("C:\\SRC\\*.*", copyTo("C:\\W"));
    EXPECT_EQ(job.run(), 0);
    EXPECT_EQ(job.undo(), -1);
    EXPECT_EQ(job.log(), (Texts{kStart, "9 C:\\W\\A.TXT", kCompleted, "7 Nothing Found to Undo"}));
    EXPECT_EQ(treeOf("C:\\W"), (Tree{{"A.TXT", "new"}}));
}

TEST_F(JobTest, TheHostSeesEachBlockAndItsCancelLeavesTheOldFile) {
    put("C:\\SRC\\A.TXT", std::string(40'000, 'x'));
    put("C:\\W\\A.TXT", "old");
    job.copy("C:\\SRC\\*.*", copyTo("C:\\W"));
    Texts heard;
    job.onNotify = [&](DlNotification code, std::uint16_t value, LPARAM p1, LPARAM p2) {
        if (code == kDlBlockCopied) heard.push_back(formatText("%d %d/%d", value, p1, p2));
        if (code == kDlCopyStarts || code == kDlFileStarts)
            heard.push_back(formatText("%s>%s", fromParam<const char>(p1), fromParam<const char>(p2)));
        return code != kDlBlockCopied || p1 < p2;
    };
    EXPECT_EQ(job.run(), 270);
    EXPECT_EQ(heard, (Texts{"C:\\SRC\\*.*>C:\\W", "C:\\SRC\\A.TXT>C:\\W\\A.TXT", "32767 32767/40000",
                            "7233 40000/40000"}));
    EXPECT_EQ(job.log(),
              (Texts{kStart, "8 C:\\W\\A.TXT", "6 File copy was canceled by the user: C:\\SRC\\A.TXT"}));
    EXPECT_EQ(treeOf("C:\\W"), (Tree{{"A.TXT", "old"}}));
}

/// The files of a pattern are written first and put in place together; the log must not tell otherwise.
TEST_F(JobTest, CopiesGoInPlaceAndAreLoggedInOrderUpToOneThatFails) {
    const struct {
        std::string interference;
        Texts log;
        Tree after;
    } cases[] = {
        {"another workstation makes B.TXT",
         {kStart, "8 C:\\W\\A.TXT", "5 Unable to create file C:\\W\\B.TXT", "8 C:\\W\\B.TXT"},
         {{"A.TXT", "a"}, {"B.TXT", "theirs"}}},
        {"the host cancels in C.TXT",
         {kStart, "8 C:\\W\\A.TXT", "8 C:\\W\\B.TXT", "8 C:\\W\\C.TXT",
          "6 File copy was canceled by the user: C:\\SRC\\C.TXT"},
         {{"A.TXT", "a"}, {"B.TXT", "b"}}},
    };
    for (const auto& [interference, log, after] : cases) {
        SCOPED_TRACE(interference);
        removeTree("C:\\W").ignore();
        put("C:\\W\\OLD.TXT", "old");
        put("C:\\W\\D.TXT", "old d");
        for (const std::string name : {"A", "B", "C", "D"})
            put("C:\\SRC\\" + name + ".TXT", name == "C" ? std::string(40'000, 'c') : toLower(name));
        TestJob one(queue);
        one.copy("C:\\SRC\\?.TXT", copyTo("C:\\W"));
        bool inC = false;
        one.onNotify = [&](DlNotification code, std::uint16_t, LPARAM p1, LPARAM) {
            if (code == kDlFileStarts) inC = textOf(fromParam<const char>(p1)).ends_with("C.TXT");
            if (inC && code == kDlFileStarts && interference.starts_with("another"))
                put("C:\\W\\B.TXT", "theirs");
            return !(inC && code == kDlBlockCopied && interference.ends_with("C.TXT"));
        };
        EXPECT_EQ(one.run(), 270);
        EXPECT_EQ(one.log(), log);
        Tree whole = after;
        whole.emplace("OLD.TXT", "old");
        whole.emplace("D.TXT", "old d");
        EXPECT_EQ(treeOf("C:\\W"), whole);

        EXPECT_EQ(one.undo(), -1);
        Tree before{{"OLD.TXT", "old"}, {"D.TXT", "old d"}};
        if (interference.starts_with("another")) before.emplace("B.TXT", "theirs");
        EXPECT_EQ(treeOf("C:\\W"), before);
    }
}

TEST_F(JobTest, ABackupThatCannotBeMadeEndsTheCopiesWhereItIs) {
    for (const std::string name : {"A", "B", "C"}) put("C:\\SRC\\" + name + ".TXT", toLower(name));
    put("C:\\W\\B.TXT", "theirs");
    for (int number = 1; number <= 999; ++number) put(formatText("C:\\W\\B.%03d", number), "");
    job.copy("C:\\SRC\\?.TXT", copyTo("C:\\W"));
    EXPECT_EQ(job.run(), 270);
    EXPECT_EQ(job.log(), (Texts{kStart, "8 C:\\W\\A.TXT", "5 Unable to create backup file C:\\W\\B.TXT"}));
    EXPECT_EQ(contentsOf("C:\\W\\A.TXT") + contentsOf("C:\\W\\B.TXT"), "atheirs");
    EXPECT_FALSE(fileExists("C:\\W\\C.TXT"));
    EXPECT_EQ(job.undo(), -1);
    EXPECT_FALSE(fileExists("C:\\W\\A.TXT"));
    EXPECT_EQ(contentsOf("C:\\W\\B.TXT"), "theirs");
}

/// More files than wait together at a time, every third of them replacing one.
TEST_F(JobTest, ALargeTreeArrivesWholeWithEveryFileLoggedOnceAndIsUndone) {
    constexpr int kFiles = 300;
    Texts logged{kStart};
    for (int file = 0; file < kFiles; ++file) {
        put(formatText("C:\\SRC\\F%03d.DAT", file), std::to_string(file));
        if (file % 3 == 0) put(formatText("C:\\W\\F%03d.DAT", file), "old");
        logged.push_back(formatText("8 C:\\W\\F%03d.DAT%s", file, file % 3 == 0 ? " (001)" : ""));
    }
    logged.push_back(kCompleted);
    const Tree before = treeOf("C:\\W");
    job.copy("C:\\SRC\\*.*", copyTo("C:\\W"));
    EXPECT_EQ(job.run(), 0);
    EXPECT_EQ(job.log(), logged);
    Tree after = treeOf("C:\\SRC");
    for (const auto& [name, contents] : before) after.emplace(withExtension(name, "001"), contents);
    EXPECT_EQ(treeOf("C:\\W"), after);
    EXPECT_EQ(job.undo(), -1);
    EXPECT_EQ(treeOf("C:\\W"), before);
}

TEST_F(JobTest, ACopyThatCannotBeMadeOrUndoneTouchesNothing) {
    put("C:\\SRC\\A.TXT", "source");
    put("C:\\W\\FILE", "in the way");
    put("C:\\W\\FULL\\A.TXT", "old");
    for (int number = 1; number <= 999; ++number) put(formatText("C:\\W\\FULL\\A.%03d", number), "");
    makeLink("C:\\W\\ALIAS", "C:\\SRC");
    const std::pair<std::string, std::string> cases[] = {
        {"", "No Default Destination for File Copy"},
        {"C:\\W\\ALIAS", "Source and Destination are the same C:\\SRC\\A.TXT"},
        {"C:\\W\\FILE\\SUB", "Create Directory Failed: C:\\W\\FILE\\SUB"},
        {"C:\\W\\FULL", "Unable to create backup file C:\\W\\FULL\\A.TXT"},
        {"C:\\W\\" + std::string(241, 'L'), "Destination for File Copy is long"},
        {"C:\\W\\%EURO%", "Unable to create file C:\\W\\\x80\\A.TXT"},
        {"%UNSET%\\W", "Unable to map drive to path %UNSET%\\W"},
        {"\\\\NO\\SUCH", "Unable to map drive to path \\\\NO\\SUCH"},
    };
    setenv("EURO", "\u20AC", 1);
    const Tree before = treeOf("C:\\");
    for (const auto& [destination, reason] : cases) {
        TestJob one(queue);
        one.copy("C:\\SRC\\A.TXT", copyTo(destination));
        EXPECT_EQ(one.run(), 270);
        EXPECT_EQ(one.log(), (Texts{kStart, oemToAnsi(ansiToOem("5 " + reason))}));
    }
    EXPECT_EQ(treeOf("C:\\"), before);
}

TEST_F(JobTest, ACopyIntoItsOwnTreeEndsAndPassesOverDevicesAndLinks) {
    put("C:\\W\\A.TXT", "a");
    put("C:\\W\\NUL.TXT", "");
    put("C:\\W\\SUB\\B.TXT", "b");
    makeLink("C:\\W\\LOOP", "C:\\W");
    job.copy("C:\\W\\*.*", copyTo("C:\\W\\SUB"));
    job.copy("C:\\NONE\\*.*", copyTo("C:\\W"));
    EXPECT_EQ(job.run(), 0);
    EXPECT_EQ(job.log(), (Texts{kStart, "7 Link Not Copied: C:\\W\\LOOP", "8 C:\\W\\SUB\\A.TXT",
                                "7 Reserved Device Filename Not Copied: C:\\W\\NUL.TXT", "14 C:\\W\\SUB\\SUB",
                                "8 C:\\W\\SUB\\SUB\\B.TXT", "7 No Files Found C:\\NONE\\*.*", kCompleted}));
}

TEST_F(JobTest, NetworkPathsAreLoggedInFullAndTheirDrivesGoAgain) {
    site.addShare("\\\\FS1\\APPS");
    put("\\\\FS1\\APPS\\SRC\\A.TXT", "new");
    put("\\\\FS1\\APPS\\W\\A.TXT", "old");
    setenv("TARGET", "\\\\FS1\\APPS\\W", 1);
    job.copy("\\\\FS1\\APPS\\SRC\\*.*", copyTo("%TARGET%", Copy::kReplace | Copy::kCheckSpace));
    job.add(replacement("%TARGET%\\A.TXT", "new", "newer"));
    const std::size_t drives = listDrives().size();
    EXPECT_EQ(job.run(), 0);
    EXPECT_EQ(job.log(), (Texts{kStart, "8 \\\\FS1\\APPS\\W\\A.TXT (001)", "11 \\\\FS1\\APPS\\W\\A.TXT (002)",
                                kCompleted}));
    EXPECT_EQ(listDrives().size(), drives);
    job.undo();
    EXPECT_EQ(treeOf("\\\\FS1\\APPS\\W"), (Tree{{"A.TXT", "old"}}));

    must(mapDrive('M', "\\\\FS1\\APPS"));
    std::string path;
    int mustRelease = 0;
    EXPECT_EQ(DL_MAPVALIDATE("\\\\FS1\\APPS\\W", &path, &mustRelease), 0);
    EXPECT_EQ(path, "M:\\W");
    must(setCurrentDirectory(path));
    EXPECT_EQ(DL_MAPINVALIDATE(path.c_str()), 0);
    EXPECT_TRUE(findDrive('M')) << "the user's own drive stays";
    EXPECT_EQ(currentDirectory('M'), "M:\\");
    EXPECT_EQ(DL_MAPVALIDATE("RELATIVE", &path, &mustRelease), 260);
}

TEST_F(JobTest, ASearchActsWhereItFindsTheApplication) {
    for (const char* path :
         {"C:\\W\\1\\APP.EXE", "C:\\W\\1\\BELOW\\APP.EXE", "C:\\W\\2 %PATH%\\APP.EXE", "C:\\SRC\\A.TXT"})
        put(path, "x");
    const auto logOf = [&](const CopyAction& action) {
        TestJob one(queue);
        one.copy("C:\\SRC\\*.*", action);
        one.run();
        const Texts log = one.log();
        one.undo();
        return Texts(log.begin() + 1, log.end());
    };
    constexpr std::uint8_t kEverywhere = SearchBlock::kFirstLocalDrive | SearchBlock::kAllMatches;
    const CopyAction copy = copyTo("C:\\W");
    EXPECT_EQ(logOf(searching(copy, "APP.EXE")), (Texts{"8 C:\\W\\1\\A.TXT", kCompleted}));
    EXPECT_EQ(logOf(searching(copy, "APP.EXE", kEverywhere)),
              (Texts{"8 C:\\W\\1\\A.TXT", "8 C:\\W\\2 %PATH%\\A.TXT", kCompleted}));
    EXPECT_EQ(logOf(searching(copy, "NO.EXE")),
              (Texts{"7 Unable to find file NO.EXE", "8 C:\\W\\A.TXT", kCompleted}));
    EXPECT_EQ(logOf(searching(copy, "NO.EXE", kEverywhere | SearchBlock::kMustFind)),
              Texts{"5 Unable to find file NO.EXE"});

    const ScopeExit restorePath(
        [path = std::string(textOf(getenv("PATH")))] { setenv("PATH", path.c_str(), 1); });
    setenv("PATH", "C:\\NONE;C:\\W\\1", 1);
    job.add(
        searching(replacement("", "x", "y", 0), "APP.EXE", SearchBlock::kPath | SearchBlock::kAllMatches));
    job.add(searching(deletion(""), "APP.EXE", kEverywhere));
    EXPECT_EQ(job.run(), 0);
    EXPECT_EQ(job.log(),
              (Texts{kStart, "11 C:\\W\\1\\APP.EXE", "10 C:\\W\\1\\APP.EXE (001)",
                     "10 C:\\W\\1\\BELOW\\APP.EXE (001)", "10 C:\\W\\2 %PATH%\\APP.EXE (001)", kCompleted}));

    job.onNotify = [](DlNotification code, auto...) { return code != kDlSearchDirectory; };
    EXPECT_EQ(job.run(), 270);
    EXPECT_EQ(job.log().back(), "6 Job was refused");
}

TEST_F(JobTest, ADeleteLeavesItsOwnBackupsAndDoesNotFailTheJob) {
    for (const char* path : {"C:\\W\\A.TMP", "C:\\W\\LOCKED.TMP", "C:\\W\\SUB\\C.TMP"}) put(path, path);
    must(setReadOnly("C:\\W\\LOCKED.TMP", true));
    const Tree before = treeOf("C:\\W", true);
    job.add(deletion("C:\\W\\*.*"));
    job.add(deletion("C:\\W\\locked.tmp", DeleteAction::kReadOnlyToo | DeleteAction::kLocal));
    job.add(deletion("C:\\W\\NONE"));
    job.add(deletion("C:\\W\\SUB"));
    EXPECT_EQ(job.run(), 0);
    EXPECT_EQ(job.log(), (Texts{kStart, "10 C:\\W\\A.TMP (001)", "10 C:\\W\\LOCKED.TMP (001)",
                                "10 C:\\W\\LOCKED.TMP", "5 Delete Failed, No File Found C:\\W\\NONE",
                                "7 Unable to delete file C:\\W\\SUB", kCompleted}));
    job.undo();
    EXPECT_EQ(treeOf("C:\\W", true), before);
}

TEST_F(JobTest, LinksComeBackAsLinks) {
    put("C:\\SRC\\A.TXT", "new");
    put("C:\\W\\REAL\\TARGET", "old");
    makeLink("C:\\W\\A.TXT", "C:\\W\\REAL\\TARGET");
    const Tree before = treeOf("C:\\W", true);
    job.copy("C:\\SRC\\*.*", copyTo("C:\\W"));
    job.add(deletion("C:\\W\\A.TXT", DeleteAction::kLocal));
    EXPECT_EQ(job.run(), 0);
    EXPECT_EQ(contentsOf("C:\\W\\REAL\\TARGET"), "new");
    job.undo();
    EXPECT_EQ(treeOf("C:\\W", true), before);
}

TEST_F(JobTest, AnUndoLosesNoFileWhoseNameDiffersOnlyInCase) {
    put("C:\\W\\Makefile", "first");
    put("C:\\W\\other", "second");
    const HostPath directory = must(toHostPath("C:\\W"));
    std::filesystem::rename((directory / "other").native, (directory / "makefile").native);
    job.add(deletion("C:\\W\\*.*"));
    EXPECT_EQ(job.run(), 0);
    job.undo();
    EXPECT_EQ(treeOf("C:\\W"), (Tree{{"Makefile.001", "first"}, {"makefile", "second"}}));
    EXPECT_TRUE(contains(job.log().back(), "5 Original File Destroyed during Undo"));
}

TEST_F(JobTest, ProgramsGetTheirArgumentsAsWritten) {
    site.addShare("\\\\FS1\\APPS");
    for (const char* path : {"\\\\FS1\\APPS\\SETUP", "C:\\SRC\\SETUP"}) {
        put(path, "#!/bin/sh\necho \"$#:$1:$2\" > \"$0.OUT\"\n");
        must(setExecutable(path));
    }
    put("C:\\W\\TEXT", "no program");
    job.add(execution("\\\\FS1\\APPS\\SETUP /q/../x \"a b\"", ExecuteAction::kWait));
    job.copy("C:\\SRC\\SETUP", copyTo("C:\\A B"));
    job.add(ExecuteExAction(searching(execution("", ExecuteAction::kWait), "SETUP")));
    job.add(execution("C:\\W\\TEXT", 0));
    job.add(execution(" ", 0));
    EXPECT_EQ(job.run(), 270);
    EXPECT_EQ(contentsOf("\\\\FS1\\APPS\\SETUP.OUT"), "2:/q/../x:a b\n");
    EXPECT_EQ(contentsOf("C:\\A B\\SETUP.OUT"), "0::\n");
    const Texts log = job.log();
    EXPECT_EQ(Texts(log.end() - 3, log.end()),
              (Texts{"12 C:\\A B\\SETUP",
                     "7 Unable to execute C:\\W\\TEXT: Invalid .EXE file (non-Windows .EXE or invalid file)",
                     "5 Execute Failed, No File Found "}));
}

TEST_F(JobTest, AProgramStartsInItsDirectoryAndGetsHostPaths) {
    put("C:\\SRC\\SHOW",
        "#!/bin/sh\npwd > \"$0.DIR\"\nfor word; do printf '%s\\n' \"$word\"; done > \"$0.OUT\"\n");
    must(setExecutable("C:\\SRC\\SHOW"));
    setenv("GREETING", "hello  world", 1);
    setenv("TARGET", "C:\\A B\\NEW.TXT", 1);
    job.add(execution("C:\\SRC\\SHOW C:\\W\\X.TXT %TARGET% %GREETING% /o=C:\\Y \\\\NO\\SUCH",
                      ExecuteAction::kWait));
    job.add(execution("sh -c \"pwd > HERE\"", ExecuteAction::kWait));
    EXPECT_EQ(job.run(), 0);
    EXPECT_EQ(contentsOf("C:\\SRC\\SHOW.DIR"), must(toHostPath("C:\\SRC")).native + "\n");
    EXPECT_EQ(contentsOf("C:\\SRC\\SHOW.OUT"),
              join(Texts{must(toHostPath("C:\\W\\X.TXT")).native, must(toHostPath("C:\\A B\\NEW.TXT")).native,
                         "hello  world", "/o=C:\\Y", "\\\\NO\\SUCH", ""},
                   "\n"));
    EXPECT_EQ(contentsOf("C:\\HERE"), must(toHostPath("C:\\")).native + "\n");
}

}  // namespace
}  // namespace tamrel
