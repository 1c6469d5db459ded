// The installed plug-in, with the engine's file services and this test in the place of the display.

#include "viewer/plugin.h"

#include "base/file.h"
#include "base/file_system.h"
#include "base/module.h"
#include "base/site.h"
#include "base/text.h"
#include "compound/storage.h"
#include "testing/fixtures.h"
#include "testing/loaded_document.h"
#include "testing/test.h"
#include "viewer/settings.h"
#include "window/icon.h"
#include "window_testing/driver.h"

namespace tamrel::veldoc {
namespace {

constexpr char kPath[] = "C:\\Letter.doc";

// Drives the module through its exported functions, with a viewer window, a parser window below it
// and the record that both sides share through the pair block. The order of the members counts:
// the module is loaded before anything is sent to it, and the viewer window exists before its
// child. The destructor sends VWM_UNLOAD while the module and its windows are still there.
class Plugin : public SiteTest {
protected:
    Plugin() {
        storeTextCut(file.path, kPath);
        storeTextCut(file.name, "LETTER.DOC");
        file.streamBlock = &streamBlock;
        file.font.height = 15;
        record->fileInfo = &file;
        viewer::setPairBlock(viewerWindow, record);
    }
    ~Plugin() override { send(VWM_UNLOAD); }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        // Calls the exported procedure directly, so the answer comes back at once and no message
        // queue takes part.
        return module.find<decltype(VWRPRSFILEPROC)>("VwrPrsFileProc")(parserWindow, message, wParam, lParam);
    }
    void load(ByteView bytes) {
        must(writeFile(kPath, bytes));
        send(VWM_VIEWFILE);
        // Only a load that produced a document sets the property, and nothing in this class takes
        // it away. A test that finds it gone after a failure has therefore seen the module remove
        // it.
        if (record->document) SetProp(viewerWindow, kTextReadyProperty, 1);
    }
    std::string line(std::size_t index) {
        // Asks for the data anew at each call, so changed flags or a changed file take effect
        // here.
        send(VWM_DATAREQUEST);
        return record->buffer ? textOf(record->buffer->lines.at(index)) : "no buffer";
    }
    bool isReady() const { return GetProp(viewerWindow, kTextReadyProperty) != 0; }
    TextObject& object(std::size_t index) { return record->bufferInfo->objects->at(index); }

    UiDriver ui;
    Module module = must(Module::load("Veldoc7.prs"));
    HWND viewerWindow = CreateWindow({});
    HWND parserWindow = CreateWindow({.style = WS_CHILD, .parent = viewerWindow});
    VWRSTREAMBLOCK streamBlock;
    VWRFILEINFO file;
    TxtVIEWREC* record = static_cast<TxtVIEWREC*>(VWR_MEMALLOC(sizeof(TxtVIEWREC)));
};

TEST_F(Plugin, TakesEveryFileThatCanBeRead) {
    const auto check = [&] {
        // Starts at 0, so that the 1 has to come from the call. The file is accepted, and the
        // display named, whatever the status says: for one not yet written, for an empty one and
        // for a sound one.
        std::int16_t accepted = 0;
        char display[kPluginNameSize] = {};
        const auto status = module.find<decltype(VWRPRSCHKFORMAT)>("VwrPrsChkFormat")(viewerWindow, kPath,
                                                                                      &accepted, display);
        EXPECT_EQ(accepted, 1);
        EXPECT_STREQ(display, "Veltxt7.dsp");
        return status;
    };
    EXPECT_EQ(check(), 0x420D);
    must(writeFile(kPath, ByteView()));
    EXPECT_EQ(check(), 0xC20A);
    must(writeFile(kPath, sampleDocument(DOCTYPE_OTHER)));
    EXPECT_EQ(check(), 0);
}

TEST_F(Plugin, TellsTheDisplayWhatKindOfDocumentItHas) {
    EXPECT_EQ(send(VWM_GETCAPS), 0);
    EXPECT_EQ(send(VWM_GETICON), static_cast<LRESULT>(Icon::Document));
    load(sampleDocument(DOCTYPE_WINWORD2));
    EXPECT_EQ(send(VWM_GETCAPS), 0x40);
    EXPECT_EQ(file.fileFlags, kViewFormatted);
    EXPECT_EQ(line(0), "A heading");

    load(asBytes("caf\x82 in the OEM character set"));
    // The flag for the formatted view, set by the document before, must be gone after a plain text
    // is loaded.
    EXPECT_EQ(send(VWM_GETCAPS), 0x60);
    EXPECT_EQ(file.fileFlags, 0);
    // Setting the flag is enough without a new load. Byte 0x82 is an e with an acute accent in the
    // OEM set and comes out as 0xE9, the same letter in ANSI.
    file.fileFlags = kViewOemText;
    EXPECT_TRUE(line(0).starts_with("caf\xE9"));

    // Write has no formats, but its objects are drawn only in a formatted view.
    load(writeDocument({{"plain\r\n"}}));
    EXPECT_EQ(file.fileFlags & kViewFormatted, 0);
    load(sampleDocument(DOCTYPE_WRITE));
    EXPECT_EQ(file.fileFlags & kViewFormatted, kViewFormatted);
}

TEST_F(Plugin, ChoosesTheBaseFontAgainAtEachChange) {
    load(asBytes("text"));
    const auto height = [&] {
        send(VWM_SETFONT);
        return record->buffer->baseFont.height;
    };
    // Each step adds a choice that outranks those before it, which all stay in force: the file's
    // font, the stored setting, the variable system font, the fixed one even with both flags set,
    // and last the user's own font.
    EXPECT_EQ(height(), 15);
    VWRSETTINGS settings;
    settings.text.font.height = -20;
    ASSERT_EQ(VWRCONFIGSET(&settings, 0, kStoreTextFont), viewer::kOk);
    EXPECT_EQ(height(), -20);
    file.fileFlags = kViewVariableSystemFont;
    EXPECT_EQ(height(), -12);
    file.fileFlags |= kViewFixedSystemFont;
    EXPECT_EQ(height(), -11);
    const Font chosen{.height = -30};
    record->userFont = &chosen;
    EXPECT_EQ(height(), -30);
}

TEST_F(Plugin, AFailedLoadLeavesNothingBehind) {
    load(asBytes("sound"));
    Bytes damaged = sampleDocument(DOCTYPE_WINWORD2);
    // One byte short is enough to make the load fail. It must also clear away the document loaded
    // before it.
    damaged.pop_back();
    load(damaged);
    EXPECT_TRUE(contains(ui.takeMessage().text, "Error reading file LETTER.DOC."));
    EXPECT_FALSE(isReady() || record->document || record->buffer || record->bufferInfo);
}

TEST_F(Plugin, AFailedRequestIsRetriedOnceWithTheDocumentLoadedAnew) {
    load(sampleDocument(DOCTYPE_WINWORD2));
    // The text is read from the file when it is asked for, so the request fails on a document that
    // loaded well. Loading it anew fails too, which gives the second message.
    must(deleteFile(kPath));
    EXPECT_EQ(line(0), "no buffer");
    EXPECT_EQ(ui.takeMessages().size(), 2U);
    EXPECT_FALSE(isReady());

    // Replaced by a file of another kind, whose stream cannot be opened.
    load(compound::build({{kWordStream, sampleDocument(DOCTYPE_WINWORD6)}}));
    // The first try fails on the missing stream and reports it. The load that follows recognises
    // plain text, so the second try delivers the line and only one message is shown.
    must(writeFile(kPath, asBytes("now plain")));
    EXPECT_EQ(line(0), "now plain");
    EXPECT_TRUE(contains(ui.takeMessage().text, "Unable to open the file LETTER.DOC."));
    EXPECT_TRUE(isReady());
}

TEST_F(Plugin, ShowsThePictureOfAnObjectInAStorage) {
    WinWordFile document{.type = DOCTYPE_WINWORD6};
    const std::string stored = raw("\x44\x04\x00\x00\x00\x20\x4B\x01");
    document.paragraphs = {{{{"\x13", "\x75\x01"}, {"EMBED Equation"}, {"\x14\1", stored}, {"\x15\r"}}}};
    // The sizes are in twips, 15 to a pixel: 1440 gives the width of 96 and 720 the height of 48
    // expected below.
    const Bytes picture = ByteWriter().u16(8).u16(1440).u16(720).u16(0).bytes(metafileBytes()).take();
    load(compound::build({{kWordStream, document.build()}, {"ObjectPool\\_536870912\\\3META", picture}}));

    EXPECT_EQ(line(0), "");
    EXPECT_EQ(record->buffer->lines[0].height, 48);
    EXPECT_TRUE(object(0).metafile);
    EXPECT_EQ(std::tuple(object(0).width, object(0).className, object(0).storageName, object(0).kind),
              std::tuple(96, "Equation", "ObjectPool\\_536870912\\", kObjectEmbedded | kObjectInStorage));
}

TEST_F(Plugin, APackageIsNarrowedToItsContents) {
    // The 13 counts the twelve characters of the path and its terminator, the 5 the bytes of
    // "hello".
    ByteWriter package;
    package.u16(2).terminatedText("NOTES.TXT").terminatedText("C:\\NOTES.TXT").u32(0);
    package.u32(13).terminatedText("C:\\NOTES.TXT").u32(5).text("hello").u16(0);
    const Bytes description = ole1Description("Package", "", "", package.view());
    Bytes document = sampleDocument(DOCTYPE_WINWORD2);
    // Written over the bytes of the sample in place, so its length and all other positions in it
    // stay as they were.
    std::ranges::copy(description, document.begin() + WinWordFile::kDataPosition + 0x110);
    load(document);

    // No data was requested yet, so the load alone has to fill in the objects. Their positions
    // count from the start of the file.
    EXPECT_EQ(asText(ByteView(document).subspan(object(1).dataPosition, object(1).dataSize)), "hello");
    EXPECT_EQ(object(1).packageExtension, ".TXT");
    EXPECT_EQ(object(1).item, "C:\\NOTES.TXT");
}

TEST_F(Plugin, FiguresNeedTheGraphicsFilter) {
    // Loaded without the fixture modules, the document still shows its text but has no object for
    // the figure.
    load(sampleDocument(DOCTYPE_WORDPERFECT));
    EXPECT_EQ(line(4), " end");
    EXPECT_TRUE(record->bufferInfo->objects->empty());

    useFixtureModules();
    load(sampleDocument(DOCTYPE_WORDPERFECT));
    EXPECT_EQ(line(4), "end");
    EXPECT_EQ(object(0).width, 16 + 3);
    // Directories may remain in the temporary one, but they must hold no files once the figure is
    // loaded.
    for (const FileInfo& entry : must(listDirectory(Workstation::tempDirectory())))
        EXPECT_TRUE(must(listDirectory(Workstation::tempDirectory() + '\\' + entry.name)).empty());
}

TEST_F(Plugin, UnloadingClosesWhatWasOpenedForObjects) {
    load(sampleDocument(DOCTYPE_WINWORD2));
    // The handle is kept apart, since the object cannot be reached through the record after the
    // unload.
    const HWND shown = object(1).window = CreateWindow({});
    object(1).temporaryFile = "C:\\OBJECT.TMP";
    must(writeFile("C:\\OBJECT.TMP", asBytes("data")));

    // The destructor sends the same message again, so a second unload without a record has to be
    // harmless.
    send(VWM_UNLOAD);
    ui.settle();
    EXPECT_EQ(viewer::pairBlock<TxtVIEWREC>(viewerWindow), nullptr);
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_FALSE(fileExists("C:\\OBJECT.TMP"));
}

}  // namespace
}  // namespace tamrel::veldoc
