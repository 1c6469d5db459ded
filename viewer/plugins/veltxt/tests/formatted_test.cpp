// Tables, pictures, objects and archives, from a parser whose lines the test writes.

#include <cstring>

#include "base/file_system.h"
#include "base/path.h"
#include "compound/storage.h"
#include "display_test.h"
#include "doubles/scripted_parser.h"
#include "viewer/viewer_program.h"

namespace tamrel::veltxt {
namespace {

constexpr Color kRed{255, 0, 0};

// A test adds lines and pictures to the document and then calls show(), which closes the text and
// requests the view. Runs, formats and objects are linked by plain pointers, so their owners here
// must keep them in place while the window lives.
class FormattedTest : public DisplayTest {
protected:
    static constexpr int kLineHeight = 20;
    static constexpr Point kInFirstPicture{kOrigin + 20, 10};

    FormattedTest() { document.viewFlags = kViewFormatted; }
    // This body runs before the members are destroyed, so the windows go while the document and
    // formats they refer to still exist.
    ~FormattedTest() override { DestroyWindow(host); }

    // A deque does not move its elements when one is added at the end, so the pointers returned
    // earlier stay valid.
    const TextFormat* keep(const TextFormat& format) { return &formats.emplace_back(format); }

    void addLine(std::vector<TextRun> runs, std::uint16_t flags = kLineBeginsParagraph | kLineEndsParagraph) {
        // Positions run on through the whole text, with one position between lines. A line of
        // "page ", "7" and " of 9" has 11 characters: if it is the first, it gets first 0 and last
        // 11, and the next line begins at 12.
        TextLine line{.flags = flags,
                      .height = kLineHeight,
                      .first = document.info.textLength,
                      .runs = std::move(runs)};
        line.last = line.first;
        for (const TextRun& run : line.runs) line.last += run.text.size();
        document.info.textLength = line.last + 1;
        document.buffer.lines.push_back(line);
    }

    /// A line with a red picture, by default of 40 by 16 pixels.
    TextObject& addPicture(TextObject object = {}) {
        object.bitmap = Bitmap({2, 2}, kRed);
        // A width of 0 means that the caller gave no size; a height given without a width is
        // replaced too.
        if (object.width == 0) object.width = 40, object.height = 16;
        // The run points to the kept element, not to the argument, so a test can change the
        // returned object after the view is shown.
        TextObject& kept = document.objects.emplace_back(object);
        addLine({{.kind = RunKind::kBitmap, .format = keep({.object = &kept})}});
        return kept;
    }

    void show() {
        // The text ends with an empty line. Each further call of show() adds another one.
        addLine({{}});
        document.buffer.reachedEnd = true;
        document.buffer.baseFont = font;
        // The release hands the atom over to the request; otherwise it would be deleted with the
        // temporary Atom.
        view({.firstValue = toParam(&document), .parser = Atom("SCRIPTED.PRS").release()});
    }

    /// A viewer program that notes what it is asked to show.
    void startViewerProgram() {
        // The frame must exist before a test opens an object, for it is the window that receives
        // the display's request. Other messages pass through the subclass unchanged.
        RegisterClass({.name = kViewerFrameClass});
        RegisterClass({.name = kViewerDocumentClass});
        const HWND frame = CreateWindow({.className = kViewerFrameClass});
        SubclassWindow(frame, [this, frame](const MSG& message) -> std::optional<LRESULT> {
            if (message.message != VWM_VIEWFILE) return {};
            const VWRREQUEST& request = *fromParam<const VWRREQUEST>(message.lParam);
            // Adopting the atom takes over its ownership from the request, so it is released here
            // once its text is read.
            opened.push_back(Atom::adopt(request.name).text());
            openedFlags = request.flags;
            openedWindow = CreateWindow({.className = kViewerDocumentClass,
                                         .text = fileNameOf(opened.back()),
                                         .style = WS_CHILD,
                                         .parent = frame});
            // Tells the display which window shows the object while the request is still being
            // handled. Tests of repeated opening depend on this answer.
            return SendMessage(window, VWM_OBJECTWINDOW, openedWindow);
        });
    }

    ScriptedDocument document;
    std::deque<TextFormat> formats;
    std::vector<std::string> opened;
    std::uint32_t openedFlags = 0;
    HWND openedWindow = 0;
};

TEST_F(FormattedTest, AFailedLoadIsToldInTheWindow) {
    document.failsToLoad = true;
    show();
    EXPECT_EQ(viewer::errorTextOf(window),
              "Unable to load FILE.TXT. Nothing to display or invalid file format.");
    // With no text loaded, a caret key and a copy must still be harmless.
    user().press(VK_DOWN);
    EXPECT_EQ(copied(), "");
}

TEST_F(FormattedTest, FieldResultsAreText) {
    addLine({{.text = "page "},
             {.kind = RunKind::kFieldInstructions},
             {.kind = RunKind::kFieldResult, .text = "7"},
             {.kind = RunKind::kAfterField, .text = " of 9"}});
    show();
    // The wanted text runs from the first run through the field result into the last one, so it is
    // found only if the instructions between them add nothing to the line.
    send(VWM_SETSEARCHTEXT, GlobalAddAtom("e 7 o"));
    send(VWM_FINDNEXT);
    EXPECT_EQ(copied(), "e 7 o\r\n");
}

TEST_F(FormattedTest, AWalkEndsWhenTheParserBringsNothingNew) {
    addLine({{.text = "stuck"}});
    show();
    // The buffer now claims that more text follows, though the parser adds no lines when asked. A
    // search that trusted this flag alone would never end.
    document.buffer.reachedEnd = false;
    send(VWM_SETSEARCHTEXT, GlobalAddAtom("absent"));
    send(VWM_FINDNEXT);
    EXPECT_EQ(ui.takeMessage().text, "No more occurrences found.");
}

TEST_F(FormattedTest, IndentsAndAlignmentPlaceALineExceptInDraftMode) {
    addLine({{.format = keep({.leftIndent = 50, .firstLineIndent = -20}), .text = "hanging"}});
    addLine({{.format = keep({.justification = Justification::kCentre}), .text = "centred"}});
    show();
    const auto leftEdgeOf = [&](int line) {
        // The click falls left of both indented texts, so the caret goes before the first
        // character and its left edge gives that of the text.
        user().clickAt({kOrigin + 10, line * kLineHeight + 10});
        user().press(VK_RIGHT);
        user().press(VK_LEFT);
        return GetCaretRect(window).left - kOrigin;
    };
    // The left indent of 50 and the first line's -20 add up to 30.
    EXPECT_EQ(leftEdgeOf(0), 30);
    // The line is taken as two thirds of the screen's width, not the window's. On a screen 1200
    // wide that is 800, which puts the middle of the text at 400.
    EXPECT_EQ(leftEdgeOf(1), GetSystemMetrics(SM_CXSCREEN) * 2 / 3 / 2 - font.textWidth("centred") / 2);
    send(WM_COMMAND, kViewerDraft);
    EXPECT_LT(leftEdgeOf(1), 15);
}

TEST_F(FormattedTest, TablesAreSelectedByCells) {
    // The edges describe two cells, from 0 to 100 and from 100 to 200, but the first row below has
    // three. The third cell's right border is expected at 250.
    const TableRow row{.edges = {0, 100, 200}};
    const TextFormat* format = keep({.row = &row, .tableFlags = kFormatInTable});
    // A tab ends each cell and "\7" stands at the end of the row; the copied text has the tabs but
    // not the "\7".
    const auto cell = [&](const char* text) { return TextRun{.format = format, .text = text}; };
    addLine({cell("a\t"), cell("long enough to wrap\t"), cell("extra\t"), cell("\7")}, kLineInTable);
    addLine({cell("c\t"), cell("d\t"), cell("\7")}, kLineInTable);
    show();

    // The long text takes two lines in its 100 pixels, so the first row is two line heights tall.
    // This is the y of the border between the rows.
    const int secondRow = 2 + 2 * font.metrics().height + 10;
    for (const int edge : {100, 200, 250})
        EXPECT_EQ(user().pixel({kOrigin + edge, 4}), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(user().pixel({kOrigin + 50, secondRow}), GetSysColor(COLOR_WINDOWTEXT));
    // The drag goes down and to the left, yet takes whole cells in reading order: from the second
    // cell to the end of its row, then the first cell of the next row.
    user().drag({kOrigin + 150, 10}, {kOrigin + 50, secondRow + 5});
    EXPECT_EQ(copied(), "long enough to wrap\textra\t\r\nc\t\r\n");
    EXPECT_EQ(user().pixel({kOrigin + 50, secondRow + 2}), GetSysColor(COLOR_HIGHLIGHT));

    user().press(VK_RIGHT);
    // The caret leaves the selection for the start of the cell "d", 6 pixels inside the edge at
    // 100.
    EXPECT_EQ(GetCaretRect(window).left, kOrigin + 106);
    user().doubleClickAt({kOrigin + 8, 10});
    EXPECT_EQ(ui.beeps(), 1);
}

TEST_F(FormattedTest, AMergedCellSpansTheCellsMergedIntoIt) {
    // Cells two and three are merged into the first, which thus reaches from 0 to 200. Only the
    // edges at 200 and 260 may show a border.
    const TableRow row{.edges = {0, 40, 80, 200, 260}, .merged = {false, true, true, false}};
    const TextFormat* format = keep({.row = &row, .tableFlags = kFormatInTable});
    const auto cell = [&](const char* text) { return TextRun{.format = format, .text = text}; };
    addLine({cell("Smith Jones\t"), cell("\t"), cell("\t"), cell("x\t"), cell("\7")}, kLineInTable);
    show();

    // The name keeps to one line of its cell, which is only bordered where the merge ends.
    const int height = font.metrics().height;
    // Counts the text-coloured pixels where a second line of the name would be. If the name were
    // wrapped at the first cell's own 40 pixels, some would be found there.
    int inked = 0;
    for (int y = 2 + height + 12; y < 2 + 2 * height + 8; ++y)
        for (int x = 2; x < 190; ++x)
            inked += user().pixel({kOrigin + x, y}) == GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(inked, 0);
    for (const int edge : {40, 80})
        EXPECT_NE(user().pixel({kOrigin + edge, 4}), GetSysColor(COLOR_WINDOWTEXT)) << edge;
    for (const int edge : {200, 260})
        EXPECT_EQ(user().pixel({kOrigin + edge, 4}), GetSysColor(COLOR_WINDOWTEXT));
    user().drag({kOrigin + 10, 10}, {kOrigin + 210, 10});
    // The merged cells are empty but keep their tabs, so three tabs stand between the name and
    // "x".
    EXPECT_EQ(copied(), "Smith Jones\t\t\tx\t\r\n");
}

TEST_F(FormattedTest, PicturesAreDrawnScaledAndSelectedByAClick) {
    const TextObject& small = addPicture({.className = "Chart"});
    const TextObject& huge = addPicture({.height = 2'000'000'000, .width = 2'000'000'000});
    show();
    EXPECT_EQ(user().pixel(kInFirstPicture), kRed);
    EXPECT_EQ(user().pixel({300, 200}), kRed);
    // Drawing replaces the small picture's bitmap with one scaled to 40 by 16. The huge one keeps
    // its 2 by 2 pixels, since a bitmap of its full size could not be held, and is still drawn.
    EXPECT_EQ(small.bitmap.size(), (Size{40, 16}));
    EXPECT_EQ(huge.bitmap.size(), (Size{2, 2}));

    user().clickAt(kInFirstPicture);
    // A selected picture is inverted: 255, 0, 0 becomes 0, 255, 255.
    EXPECT_EQ(user().pixel(kInFirstPicture), (Color{0, 255, 255}));
    EXPECT_EQ(GetWindowText(status), "Chart Object in File.txt");
    send(WM_COMMAND, kViewerDraft);
    EXPECT_EQ(user().pixel(kInFirstPicture), GetSysColor(COLOR_WINDOW));
}

TEST_F(FormattedTest, AFigureMovesWithItsAnchorAndKeepsAPageBreakBelowIt) {
    // The box covers 200 to 250 across, so the x of 220 used below lies inside it.
    addPicture({.height = 100, .width = 50, .boxPosition = {200, 10}, .placement = kObjectAnchoredToLine});
    addLine({{.text = "beside"}});
    addLine({{.text = "next page"}}, kLineAfterPageBreak);
    document.info.flags = kTextHasAnchoredObjects;
    show();
    send(WM_VSCROLL, SB_LINEDOWN);
    // The top inset of 2, the box's offset of 10 and its height of 100, less the one line scrolled
    // away, give 92. Red ends at 91, and the page break's line is met at 100 instead of right
    // below the text "beside".
    const int bottom = 2 + 10 + 100 - kLineHeight;
    EXPECT_EQ(user().pixel({kOrigin + 220, bottom - 1}), kRed);
    EXPECT_EQ(user().pixel({kOrigin + 220, bottom}), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(user().pixel({kOrigin + 220, bottom + 8}), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(FormattedTest, AnEmbeddedObjectOpensOnceWhileItsWindowLives) {
    // From position 2, the 8 bytes of the object are exactly "contents", without the dots around
    // it.
    ASSERT_OK(writeFile(kPath, "..contents.."));
    TextObject& object = addPicture({.className = "Package",
                                     .packageExtension = "./../../x",
                                     .dataPosition = 2,
                                     .dataSize = 8,
                                     .kind = kObjectEmbedded});
    show();
    startViewerProgram();
    user().doubleClickAt(kInFirstPicture);
    // The object's window is still there, so the Return key must not open a second one.
    user().press(VK_RETURN);
    ASSERT_EQ(opened.size(), 1U);
    // The package's extension holds path parts and is not used for the temporary file, which gets
    // "txt".
    EXPECT_EQ(extensionOf(opened[0]), "txt");
    EXPECT_EQ(must(readTextFile(opened[0])), "contents");

    // With its window gone the object may be opened again. The size now reaches far beyond the 12
    // bytes of the file, so the opening fails and must leave no temporary file.
    DestroyWindow(openedWindow);
    object.dataSize = 0xFFFFFFFF;
    user().doubleClickAt(kInFirstPicture);
    EXPECT_EQ(ui.takeMessage().text, "Error reading file C:\\FILE.TXT.");
    EXPECT_FALSE(fileExists(opened[0]));
}

TEST_F(FormattedTest, TheOpenedObjectIsForgottenWithItsDocument) {
    ASSERT_OK(writeFile(kPath, "contents"));
    const TextObject& object = addPicture({.className = "Sheet", .dataSize = 8, .kind = kObjectEmbedded});
    show();
    RegisterClass({.name = kViewerFrameClass});
    CreateWindow({.className = kViewerFrameClass});  // one that is slow to name the object's window
    user().doubleClickAt(kInFirstPicture);

    // The document is shown anew before the object's window has been named. The late answer that
    // follows must not attach its window to the object.
    show();
    send(VWM_OBJECTWINDOW, CreateWindow({.text = fileNameOf(object.temporaryFile)}));
    EXPECT_EQ(object.window, 0);
}

TEST_F(FormattedTest, APackageInAStorageIsOpenedWithoutItsHead) {
    // The head carries a file name, from which the extension "ini" comes, and a last number, 3,
    // which gives the length of the contents. Of "abc and a trailer" only "abc" is therefore
    // written out.
    ByteWriter package;
    package.u32(0).u16(2).terminatedText("a.ini").terminatedText("").u32(0).u32(0).u32(3).text(
        "abc and a trailer");
    ASSERT_OK(writeFile(kPath, compound::build({{"ObjectPool\\_1\\\x01Ole10Native", package.take()}})));
    addPicture({.className = "Package",
                .storageName = "ObjectPool\\_1\\",
                .kind = kObjectEmbedded | kObjectInStorage});
    show();
    startViewerProgram();
    user().doubleClickAt(kInFirstPicture);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(extensionOf(opened[0]), "ini");
    EXPECT_EQ(must(readTextFile(opened[0])), "abc");
}

TEST_F(FormattedTest, ALinkedFileIsAlsoSoughtBesideTheDocument) {
    // The linked path does not exist. The document lies in C:\, so the file's bare name is tried
    // there next.
    addPicture({.className = "Sheet", .linkedFile = "Q:\\OLD\\SALES.XLS", .kind = kObjectLinked});
    show();
    startViewerProgram();
    // A directory of the right name is no file to open, and the message names the path of the
    // link, not the place tried last.
    ASSERT_OK(createDirectory("C:\\SALES.XLS"));
    user().doubleClickAt(kInFirstPicture);
    EXPECT_EQ(ui.takeMessage().text, "Unable to open the file Q:\\OLD\\SALES.XLS.");

    ASSERT_OK(removeDirectory("C:\\SALES.XLS"));
    ASSERT_OK(writeFile("C:\\SALES.XLS", "x"));
    user().doubleClickAt(kInFirstPicture);
    EXPECT_EQ(opened, std::vector<std::string>{"C:\\SALES.XLS"});
}

TEST_F(FormattedTest, AnArchivesMemberIsExtractedOnce) {
    document.viewFlags = kViewArchiveListing;
    // The path argument goes both ways: it comes in as the member's directory without the closing
    // backslash and goes out as the extracted file. A result of 0 means success.
    document.extractMember = [](HWND, const char*, const char* member, char* path) {
        EXPECT_STREQ(path, "DOCS");
        std::strcpy(path, "C:\\TEMP\\README.TXT");
        // The member's name becomes the file's contents, which lets the test check below what was
        // asked for.
        return writeFile(path, member).ok() ? 0 : 1;
    };
    addLine({{.text = "README.TXT 1200 DOCS\\"}});
    show();
    startViewerProgram();
    user().clickAt(kInFirstPicture);
    EXPECT_EQ(GetWindowText(status), "DOCS\\README.TXT in FILE.TXT");

    user().doubleClickAt(kInFirstPicture);
    user().press(VK_RETURN);
    ASSERT_EQ(opened, std::vector<std::string>{"C:\\TEMP\\README.TXT"});
    EXPECT_EQ(must(readTextFile(opened[0])), "DOCS\\README.TXT");
    EXPECT_EQ(openedFlags, kViewTemporaryTree);
    EXPECT_EQ(GetWindowText(openedWindow), "docs\\readme.txt");
}

}  // namespace
}  // namespace tamrel::veltxt
