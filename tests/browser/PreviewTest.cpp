// The preview: which kind a file gets, how its text is read, and what the
// pane shows for each kind, loaded off the user-interface thread.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThreadPool>
#include <filesystem>
#include <string>

#include "ArchiveBuilder.h"
#include "ArchiveFile.h"
#include "ElidedLabel.h"
#include "PaneTestSupport.h"
#include "PreviewKind.h"
#include "PreviewPane.h"
#include "PreviewText.h"
#include "SoundPreview.h"
#include "TestSupport.h"

namespace {

// Encoded in memory through a QBuffer, so no file is needed besides the archive itself.
std::string PngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A 2 x 1 PCX of 8 bits with its palette: colour 1 is pure red.
std::string PcxBytes()
{
    // The header is 128 bytes, and the fields left at zero count too: x min, y min and y max of 0
    // make the picture 0..1 wide and 0..0 high, that is 2 x 1.
    std::string pcx(128, '\0');
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = 1;  // x max
    pcx[65] = 1;
    pcx[66] = 2;  // bytes per line
    // The length is given because the second byte is zero. Both values are below 0xC0, so in PCX
    // run-length coding each stands for one pixel: colour 1, then colour 0.
    pcx += std::string("\x01\x00", 2);
    std::string palette(768, '\0');
    // Entries are three bytes, red first, so byte 3 is the red of colour 1; colour 0 stays black.
    // The palette is found at the end of the file, after its 0x0C mark.
    palette[3] = '\xFF';
    return pcx + '\x0C' + palette;
}

// Half a second of 8-bit mono silence at 8 kHz.
std::string WavBytes()
{
    // RIFF numbers are little-endian: 8000 is 0x1F40 and becomes 40 1F 00 00.
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // These parts must add up to the 16 bytes announced for the "fmt " chunk: 4 + 4 + 4 + 4. With
    // one channel of one byte, the byte rate equals the sample rate.
    const std::string format =
        std::string("\x01\x00\x01\x00", 4) + u32(8000) + u32(8000) + std::string("\x01\x00\x08\x00", 4);
    // 8-bit WAV samples are unsigned, so silence is 0x80 and not 0. 4000 samples at 8000 a second
    // last 0.5 s.
    const std::string samples(4000, '\x80');
    const std::string body = "WAVEfmt " + u32(16) + format + "data" + u32(4000) + samples;
    // The RIFF size counts what follows it, not the 8 bytes of tag and size before it.
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

}  // namespace

TEST(PreviewText, UsesUtf8OnlyWhenTheBytesAreValidUtf8)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool cutShort;
        bool utf8;
        QString text;
    };
    // The last two cases differ only in cutShort. E2 82 begins a three-byte character: when
    // reading stopped there, the tail is dropped and the text is still UTF-8; as the end of a
    // whole file it is invalid, and all the bytes are read as Windows-1252.
    const Case cases[] = {
        {"plain ASCII", "[game]\nspeed=3", false, true, QStringLiteral("[game]\nspeed=3")},
        {"UTF-8", "caf\xC3\xA9", false, true, QString::fromUtf8("caf\xC3\xA9")},
        {"UTF-8 with its mark", "\xEF\xBB\xBFok", false, true, QStringLiteral("ok")},
        {"Windows-1252", "caf\xE9 \x80", false, false, QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")},
        {"UTF-8 cut inside a character at the end of what was read", "ab\xE2\x82", true, true, QStringLiteral("ab")},
        {"the same bytes as a whole file", "ab\xE2\x82", false, false, QString::fromUtf8("ab\xC3\xA2\xE2\x80\x9A")},
    };
    for (const Case& c : cases) {
        bool utf8 = false;
        const QString text = DecodePreviewText(QByteArrayView(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())),
                                               c.cutShort, &utf8);
        EXPECT_EQ(utf8, c.utf8) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(PreviewKind, ByTheNamesExtensionIgnoringCase)
{
    // Only the last extension counts, so "archive.ini.bak" is not text, while a name that is
    // nothing but ".txt" is. Unknown and absent extensions fall back to the hex view.
    const std::pair<const char*, PreviewKind> cases[] = {
        {"readme.txt", PreviewKind::Text},     {"GAME.INI", PreviewKind::Text},   {"units.cfg", PreviewKind::Text},
        {"logo.png", PreviewKind::Picture},    {"sky.TGA", PreviewKind::Picture}, {"title.pcx", PreviewKind::Pcx},
        {"boom.Wav", PreviewKind::Sound},      {"map.dat", PreviewKind::Hex},     {"noextension", PreviewKind::Hex},
        {"archive.ini.bak", PreviewKind::Hex}, {".txt", PreviewKind::Text},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(PreviewKindOf(name), kind) << name;
}

TEST(PreviewLoader, HexViewShowsOffsetsBytesAndPrintableCharacters)
{
    // The literal is split after \xFF because the digits following would otherwise be taken into
    // the escape. The length, 4 + 18 = 22, is given because of the zero byte; it fills one row of
    // 16 and leaves 6, whose hex column is padded to keep the text aligned.
    const QString dump =
        HexDump(QByteArrayView("AB\x00\xFF"
                               "0123456789abcdefgh",
                               22));
    EXPECT_EQ(dump, QStringLiteral("00000000  41 42 00 ff 30 31 32 33  34 35 36 37 38 39 61 62  |AB..0123456789ab|\n"
                                   "00000010  63 64 65 66 67 68                                 |cdefgh|\n"));
}

// 1 x 2, 24 bits, stored bottom row first: blue below red.
std::string TgaBottomUp()
{
    // 18 bytes of header and two pixels of 3 bytes make 24; without the length the string would
    // end at its first zero byte. Pixels are stored blue, green, red, so FF 00 00 is blue.
    return std::string(
        "\0\0\2\0\0\0\0\0\0\0\0\0\1\0\2\0\x18\0"
        "\xFF\0\0"
        "\0\0\xFF",
        24);
}

// Runs a real PreviewPane on a small archive with files of each kind. SetUp() writes the archive,
// opens it and hands it to the pane; tests then call Show() by file name and look at the page the
// pane ended on. A fatal failure in SetUp() keeps the test body from running.
class PreviewPaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        WriteFileBytes(dir / "Preview.dat",
                       BuildArchiveBytes({FolderNode("DATA", {
                                                                 FileNode("game.ini", "[game]\nname=caf\xE9"),
                                                                 FileNode("logo.png", PngBytes(40, 30)),
                                                                 FileNode("title.pcx", PcxBytes()),
                                                                 FileNode("broken.pcx", "not a picture"),
                                                                 FileNode("boom.wav", WavBytes()),
                                                                 FileNode("units.bin", "\x01\x02xyz"),
                                                                 FileNode("sky.tga", TgaBottomUp()),
                                                                 FileNode("big.bin", std::string(70 * 1024, 'b')),
                                                             })}));
        archive = std::make_unique<CArchiveFile>(dir / "Preview.dat");
        ASSERT_TRUE(archive->IsOpen());
        pane.resize(400, 300);
        // No waiting for the selection to settle: a load starts as soon as the event loop runs.
        pane.settleDelay = 0;
        pane.SetArchive(archive.get());
        pane.show();
    }

    // Finds by bare name, without the folder, so names in the test archive must stay unique. The
    // pointer is into the archive's entries and must not be used after the archive is reset. An
    // unknown name fails the test and gives null, which empties the pane.
    const CArchiveEntry* Entry(const std::string& name)
    {
        for (const CArchiveEntry& entry : archive->GetEntries()) {
            if (entry.GetName() == name)
                return &entry;
        }
        ADD_FAILURE() << name;
        return nullptr;
    }

    void Show(const std::string& name)
    {
        pane.ShowEntry(Entry(name));
        // WaitUntil() tests the condition before it runs any events, so this relies on IsLoading()
        // being true as soon as ShowEntry() returns. The ASSERT leaves only Show(), not the test
        // that called it.
        ASSERT_TRUE(WaitUntil([this] { return !pane.IsLoading(); })) << name;
    }

    // Members are destroyed in reverse order: the pane goes before the archive it was given, and
    // the archive before the directory holding its file.
    TempDir dir;
    std::unique_ptr<CArchiveFile> archive;
    PreviewPane pane;
};

TEST_F(PreviewPaneTest, EachKindOfFileIsShownItsOwnWay)
{
    Show("game.ini");
    EXPECT_EQ(pane.GetPage(), PreviewPane::Page::Text);
    EXPECT_EQ(pane.GetTextView()->toPlainText(), QString::fromUtf8("[game]\nname=caf\xC3\xA9"));
    // 6 + 1 + 9 = 16: the size is that of the stored bytes, where the accented letter takes one,
    // not of the decoded text.
    EXPECT_TRUE(pane.GetEntryLine()->GetFullText().startsWith(QStringLiteral("16 bytes, offset ")));
    EXPECT_TRUE(pane.GetEntryLine()->GetFullText().endsWith(QStringLiteral(", \\DATA\\game.ini")));
    // Too narrow for the whole line: the path is cut, the figures never.
    const QString full = pane.GetEntryLine()->GetFullText();
    const QString figures = full.left(full.indexOf(QLatin1Char('\\')));
    // The width is measured in the label's own font, to leave room for the figures but not for the
    // whole path.
    pane.resize(pane.GetEntryLine()->fontMetrics().horizontalAdvance(figures + QStringLiteral("\\DAT")), 300);
    ASSERT_TRUE(WaitUntil([this] { return pane.GetEntryLine()->text().contains(QChar(0x2026)); }));
    EXPECT_TRUE(pane.GetEntryLine()->text().startsWith(figures));
    EXPECT_EQ(pane.GetEntryLine()->toolTip(), full);
    pane.resize(400, 300);

    Show("logo.png");
    EXPECT_EQ(pane.GetPage(), PreviewPane::Page::Picture);
    EXPECT_EQ(pane.GetImage().size(), QSize(40, 30));

    Show("title.pcx");
    EXPECT_EQ(pane.GetPage(), PreviewPane::Page::Picture);
    ASSERT_EQ(pane.GetImage().size(), QSize(2, 1));
    // The two pixels of PcxBytes(): colour 1, red, then colour 0, black.
    EXPECT_EQ(pane.GetImage().pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pane.GetImage().pixel(1, 0), 0xFF000000u);

    Show("broken.pcx");
    EXPECT_EQ(pane.GetPage(), PreviewPane::Page::Problem);
    EXPECT_EQ(pane.GetProblemLine()->text(), QStringLiteral("Not a PCX picture."));

    Show("boom.wav");
    EXPECT_EQ(pane.GetPage(), PreviewPane::Page::Sound);
    SoundPreview* sound = pane.GetSoundPreview();
    EXPECT_EQ(sound->GetDescription()->text(), QStringLiteral("WAV sound, 0:00.5, 1 channel, 8000 Hz, 8-bit"));
    // Without a sound device (as on most test machines) a line says so and
    // Play is greyed; with one, Play is there.
    EXPECT_NE(sound->GetPlayButton()->isEnabled(), !sound->GetDeviceLine()->text().isEmpty());
    // Nothing has been played yet, so there is nothing to stop, with or without a device.
    EXPECT_FALSE(sound->GetStopButton()->isEnabled());

    Show("units.bin");
    EXPECT_EQ(pane.GetPage(), PreviewPane::Page::Text);
    EXPECT_TRUE(pane.GetTextView()->toPlainText().startsWith(QStringLiteral("00000000  01 02 78 79 7a")));

    Show("sky.tga");
    EXPECT_EQ(pane.GetPage(), PreviewPane::Page::Picture);
    ASSERT_EQ(pane.GetImage().size(), QSize(1, 2));
    // Red on top although blue is stored first: the rows were turned over.
    EXPECT_EQ(pane.GetImage().pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(pane.GetImage().pixel(0, 1), 0xFF0000FFu);

    Show("big.bin");
    // 64 KB is a whole number of 16-byte rows, so the last row before the note is a full one.
    EXPECT_TRUE(
        pane.GetTextView()->toPlainText().endsWith(QStringLiteral("|bbbbbbbbbbbbbbbb|\n[first 64 KB of 70 KB shown]")));

    pane.ShowEntry(nullptr);
    EXPECT_EQ(pane.GetPage(), PreviewPane::Page::Empty);
    EXPECT_TRUE(pane.GetEntryLine()->GetFullText().isEmpty());
}

// The archive file rebuilt under its name while shown: the preview reads the
// file the list describes, not whatever the name holds now.
TEST_F(PreviewPaneTest, ThePreviewReadsTheFileTheArchiveWasLoadedFrom)
{
    // Written under another name and renamed over the archive, so that the name leads to a new
    // file while the old one's bytes are not overwritten. A preview that opened the name again
    // would find only z's.
    WriteFileBytes(dir / "rebuilt.dat", std::string(4096, 'z'));
    std::filesystem::rename(dir / "rebuilt.dat", dir / "Preview.dat");
    Show("game.ini");
    EXPECT_EQ(pane.GetTextView()->toPlainText(), QString::fromUtf8("[game]\nname=caf\xC3\xA9"));
}

TEST_F(PreviewPaneTest, ALoadOvertakenByTheNextFileIsNeverShown)
{
    // The delay must be above zero here, so that each ShowEntry() replaces a request still
    // waiting. The loop below runs no events, so no load can start between its calls.
    pane.settleDelay = 30;
    int loaded = 0;
    QObject::connect(&pane, &PreviewPane::Loaded, [&] { ++loaded; });
    // Moving through rows faster than they settle loads only the last.
    for (const char* name : {"logo.png", "title.pcx", "boom.wav", "game.ini"})
        pane.ShowEntry(Entry(name));
    ASSERT_TRUE(WaitUntil([this] { return !pane.IsLoading(); }));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(pane.GetPage(), PreviewPane::Page::Text);

    // A load already running when the archive goes is dropped, and the
    // archive's handle, which the pane shares, keeps the read safe.
    pane.settleDelay = 0;
    pane.ShowEntry(Entry("logo.png"));
    QCoreApplication::processEvents();  // the settle timer fires: the load starts
    // The pane lets go of the archive before it is destroyed, while the read may still be running
    // on a pool thread.
    pane.SetArchive(nullptr);
    archive.reset();
    // First the worker must finish, then the events it may have queued must be delivered; checking
    // the page sooner would miss a late result that replaced the empty page.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(pane.GetPage(), PreviewPane::Page::Empty);
}
