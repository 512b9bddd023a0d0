/*
 * Drives RegistrationTool through its window on a FakePlatform, so no real files are read and no
 * program or browser is started. Each Tool builds the fake machine, then the tool, then the
 * window, and every case checks the widgets and what the fake recorded. StartUp covers the two
 * start-up checks and shows that disabled commands start nothing. Buttons covers the shown command
 * text against the separate arguments, and Download covers which addresses get opened.
 */
#include "tools/ctlsetup/RegistrationTool.h"
#include "tools/ctlsetup/tests/FakePlatform.h"
#include "tools/ctlsetup/ui/RegistrationWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace ctlsetup::test {
namespace {

// Must match kRegsvrMissingText word for word; it is spelled out again here so that any change to
// that text fails the test.
const QString kInstruction =
    QStringLiteral("Press on the \"Download regsvr32.exe\" button and extract the downloaded file, and copy "
                   "\"regsvr32.exe\" "
                   "to the directory that is written in the Text Box. Then restart this application.");
// Holds blanks, a percent sign, "&" and quotes, and ends in a separator so that file names can be
// appended directly.
const QString kAwkwardFolder = QStringLiteral("/home/a b/%PATH% & \"quoted\"/");
// "/" plus 253 characters is 254; the fake returns 254, which is below 255 and so accepted.
const QByteArray kLongestSoundFolder = '/' + QByteArray(253, 'a'); // 254 characters fit the 255 buffer
// 255 characters: the fake copies 255 bytes with no terminator and returns 256, which
// ReadSystemFolder rejects because it is not below the buffer size.
const QByteArray kCutShortFolder = '/' + QByteArray(254, 'a');

// The window with its tool on a fake machine; the window is never shown.
struct Tool {
    explicit Tool(QString programFolder, QByteArray systemFolder, QStringList files,
                  QUrl downloadPage = QUrl(QStringLiteral("https://example.org/regsvr32.html"))) {
        platform.programFolder = std::move(programFolder);
        platform.systemFolder = std::move(systemFolder);
        platform.files = QSet<QString>(files.begin(), files.end());
        tool = std::make_unique<RegistrationTool>(platform, std::move(downloadPage));
        window = std::make_unique<RegistrationWindow>(*tool);
    }

    template <typename T> T* Find(const char* name) const {
        auto* widget = window->findChild<T*>(QLatin1String(name));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Declared first so it is destroyed last, after the tool that keeps a reference to it.
    FakePlatform platform;
    std::unique_ptr<RegistrationTool> tool;
    std::unique_ptr<RegistrationWindow> window;
};

struct StartCase {
    const char* name;
    QString programFolder;
    QByteArray systemFolder;
    QStringList files;
    QString text1;
    // The part of Text1 that is selected; empty when nothing is selected.
    QString selected;
    QString label1;
    bool commands;
    bool download;

    friend void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }
};

class StartUp : public testing::TestWithParam<StartCase> {};

TEST_P(StartUp, ChecksBothFilesAndShowsWhatToDo) {
    const StartCase& c = GetParam();
    Tool t(c.programFolder, c.systemFolder, c.files);

    EXPECT_EQ(t.Find<QLineEdit>("Text1")->text(), c.text1);
    EXPECT_EQ(t.Find<QLineEdit>("Text1")->selectedText(), c.selected);
    EXPECT_EQ(t.Find<QLabel>("Label1")->text(), c.label1);
    for (const char* button : {"RegCMD", "UnRegCMD", "RegInfo"})
        EXPECT_EQ(t.Find<QPushButton>(button)->isEnabled(), c.commands) << button;
    EXPECT_EQ(t.Find<QPushButton>("DownloadCMD")->isEnabled(), c.download);

    // Whatever the buttons show, nothing may start while the checks failed.
    t.tool->Register();
    t.tool->Unregister();
    t.tool->ShowRegsvrInfo();
    // All three commands start a program when enabled, and none of them do otherwise.
    EXPECT_EQ(t.platform.started.size(), c.commands ? 3u : 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, StartUp, testing::Values(
    //        name, tool folder, system folder answer, files there,
    //        Text1, its selected part, Label1, register/unregister/info enabled, download enabled
    StartCase{"ControlFileMissing", "/games/z", "/sys", {"/sys/regsvr32.exe"},
              "Winsock.ocx was not found.", "", "", false, true},
    StartCase{"RegistrationProgramMissing", "/games/z", "/sys", {"/games/z/mswinsck.ocx", "/games/z/regsvr32.exe"},
              "/sys/", "/sys/", kInstruction, false, true},
    StartCase{"BothPresent", "/games/z", "/sys", {"/games/z/mswinsck.ocx", "/sys/regsvr32.exe"},
              "regsvr32.exe \"/games/z/mswinsck.ocx\"", "", "", true, false},
    StartCase{"ToolAtTheRoot", "/", "/usr/lib/zolu/", {"/mswinsck.ocx", "/usr/lib/zolu/regsvr32.exe"},
              "regsvr32.exe \"/mswinsck.ocx\"", "", "", true, false},
    StartCase{"SystemFolderEndingInSeparator", "/", "/usr/lib/zolu/", {"/mswinsck.ocx"},
              "/usr/lib/zolu/", "/usr/lib/zolu/", kInstruction, false, true},
    StartCase{"ToolFolderWithPercentQuotesAndBlanks", kAwkwardFolder, "/sys",
              {kAwkwardFolder + "mswinsck.ocx", "/sys/regsvr32.exe"},
              "regsvr32.exe \"" + kAwkwardFolder + "mswinsck.ocx\"", "", "", true, false},
    StartCase{"NoSystemFolderAnswer", "/games/z", "", {"/games/z/mswinsck.ocx", "/regsvr32.exe"},
              "N/A", "N/A", kInstruction, false, true},
    StartCase{"SystemFolderCutShort", "/games/z", kCutShortFolder,
              {"/games/z/mswinsck.ocx", QString::fromLatin1(kCutShortFolder) + "/regsvr32.exe",
               QString::fromLatin1(kCutShortFolder.left(254)) + "/regsvr32.exe"},
              "N/A", "N/A", kInstruction, false, true},
    StartCase{"LongestSystemFolder", "/games/z", kLongestSoundFolder,
              {"/games/z/mswinsck.ocx", QString::fromLatin1(kLongestSoundFolder) + "/regsvr32.exe"},
              "regsvr32.exe \"/games/z/mswinsck.ocx\"", "", "", true, false}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });
// clang-format on

struct ButtonCase {
    const char* button;
    QString text1;
    QStringList arguments;

    friend void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.button; }
};

class Buttons : public testing::TestWithParam<ButtonCase> {};

TEST_P(Buttons, ShowTheCommandAndStartTheSystemFoldersProgramWithOneArgumentPerWord) {
    const ButtonCase& c = GetParam();
    // A regsvr32.exe also lies beside the tool, so the test proves the one in the system folder is
    // the one started.
    Tool t(kAwkwardFolder, "/sys",
           {kAwkwardFolder + "mswinsck.ocx", kAwkwardFolder + "regsvr32.exe", "/sys/regsvr32.exe"});

    t.Find<QPushButton>(c.button)->click();

    EXPECT_EQ(t.Find<QLineEdit>("Text1")->text(), c.text1);
    ASSERT_EQ(t.platform.started.size(), 1u);
    // The program is always the system folder's copy, never the one in the tool folder.
    EXPECT_EQ(t.platform.started[0].program, "/sys/regsvr32.exe");
    // The arguments carry the path without quotes, as a single item; the quoted form appears only
    // in Text1.
    EXPECT_EQ(t.platform.started[0].arguments, c.arguments);
}

INSTANTIATE_TEST_SUITE_P(Table, Buttons,
                         testing::Values(ButtonCase{"RegCMD",
                                                    "regsvr32.exe \"" + kAwkwardFolder + "mswinsck.ocx\"",
                                                    {kAwkwardFolder + "mswinsck.ocx"}},
                                         ButtonCase{"UnRegCMD",
                                                    "regsvr32.exe /u \"" + kAwkwardFolder + "mswinsck.ocx\"",
                                                    {"/u", kAwkwardFolder + "mswinsck.ocx"}},
                                         ButtonCase{"RegInfo", "regsvr32.exe /?", {"/?"}}),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.button; });

struct DownloadCase {
    const char* name;
    const char* address;
    bool opened;

    friend void PrintTo(const DownloadCase& c, std::ostream* out) { *out << c.address; }
};

class Download : public testing::TestWithParam<DownloadCase> {};

TEST_P(Download, OpensOnlyWebAddresses) {
    const DownloadCase& c = GetParam();
    Tool t("/games/z", "/sys", {}, QUrl(QString::fromLatin1(c.address)));

    t.Find<QPushButton>("DownloadCMD")->click();

    ASSERT_EQ(t.platform.opened.size(), c.opened ? 1u : 0u);
    if (c.opened) {
        EXPECT_EQ(t.platform.opened[0], QUrl(QString::fromLatin1(c.address)));
    }
    // Opening the download page must never start a program.
    EXPECT_TRUE(t.platform.started.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Download,
    testing::Values(DownloadCase{"Https", "https://example.org/regsvr32.html", true},
                    DownloadCase{"Http", "http://localhost/zoluforum/zolu/regsvr32.html", true},
                    DownloadCase{"LocalFile", "file:///etc/passwd", false},
                    DownloadCase{"Script", "javascript:alert(1)", false},
                    DownloadCase{"Ftp", "ftp://example.org/regsvr32.zip", false},
                    DownloadCase{"NoHost", "https://", false}, DownloadCase{"Empty", "", false}),
    [](const testing::TestParamInfo<DownloadCase>& info) { return info.param.name; });

} // namespace
} // namespace ctlsetup::test
