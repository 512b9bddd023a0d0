// The registration program itself, and the tool driving it on the real machine layer.
#include "tools/ctlsetup/DesktopPlatform.h"
#include "tools/ctlsetup/RegistrationTool.h"
#include "tools/ctlsetup/ui/RegistrationWindow.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>

namespace ctlsetup::test {
namespace {

// ZOLU_REGSVR_PROGRAM must be defined at compile time as a string literal holding the path of the
// registration program that the tests start.
const QString kProgram = QStringLiteral(ZOLU_REGSVR_PROGRAM);

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // A missing file reads as an empty list, the same as an empty file, so a test that needs the
    // file to exist checks that on its own.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // Succeeds only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A scratch folder with a control file in a folder whose name a command interpreter would
// mangle, and the registration list the program writes.
class Scratch : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // The folder name holds blanks, "%PATH%", "&" and double quotes, which a command
        // interpreter would expand or split; the program must receive the path unchanged as one
        // argument.
        controlFolder = root.filePath(QStringLiteral("Z %PATH% & \"q\" dir"));
        ASSERT_TRUE(QDir().mkpath(controlFolder));
        control = controlFolder + QLatin1String("/mswinsck.ocx");
        other = root.filePath(QStringLiteral("other.ocx"));
        ASSERT_TRUE(WriteFile(control, "control"));
        ASSERT_TRUE(WriteFile(other, "other"));
        list = root.filePath(QStringLiteral("data/registered.txt"));
        // The program reads its list location from this variable. QProcess passes the test's
        // environment on to the child, so the program writes inside the scratch folder.
        qputenv("ZOLU_CONTROL_LIST", QFile::encodeName(list));
    }
    // Cleared so that later tests fall back to the default list location.
    void TearDown() override { qunsetenv("ZOLU_CONTROL_LIST"); }

    // Replaces the placeholders used in the tables with this run's temporary paths, which are only
    // known once SetUp has run.
    QString Expand(QString text) const {
        return text.replace(QLatin1String("{control}"), control)
            .replace(QLatin1String("{other}"), other)
            .replace(QLatin1String("{missing}"), root.filePath(QStringLiteral("missing.ocx")));
    }
    QStringList Expand(const QStringList& texts) const {
        QStringList expanded;
        for (const QString& text : texts)
            expanded.append(Expand(text));
        return expanded;
    }

    QTemporaryDir root;
    QString controlFolder;
    QString control;
    QString other;
    QString list;
};

struct CommandCase {
    const char* name;
    QStringList listBefore;
    QStringList arguments;
    int exitCode;
    QStringList listAfter;
    const char* report; // expected in the output the exit status goes with

    friend void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }
};

class RegistrationProgram : public Scratch, public testing::WithParamInterface<CommandCase> {};

TEST_P(RegistrationProgram, TakesTheThreeCommandLinesAndKeepsTheList) {
    const CommandCase& c = GetParam();
    // When listBefore is empty no list file is written at all, so those cases also cover the
    // program creating the list.
    if (!c.listBefore.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("data"))));
        ASSERT_TRUE(WriteFile(list, Expand(c.listBefore).join(u'\n').toUtf8() + '\n'));
    }

    QProcess process;
    // The working directory is the control's folder, so the relative name "mswinsck.ocx" in
    // RegisterRelativeName resolves to the control file.
    process.setWorkingDirectory(controlFolder);
    process.start(kProgram, Expand(c.arguments));
    ASSERT_TRUE(process.waitForFinished(10000));

    // Success messages go to standard output and failures to standard error, so the expected exit
    // status decides which stream holds the report.
    const QString output =
        QString::fromUtf8(c.exitCode == 0 ? process.readAllStandardOutput() : process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), c.exitCode) << output.toStdString();
    EXPECT_TRUE(output.contains(Expand(QString::fromUtf8(c.report)))) << output.toStdString();
    // The list is checked in every case, including failures, which shows that a refused command
    // leaves the list exactly as it was.
    EXPECT_EQ(ReadLines(list), Expand(c.listAfter));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RegistrationProgram, testing::Values(
    //          name, list before, arguments, exit status, list after, report
    CommandCase{"Help", {}, {"/?"}, 0, {}, "/u \"<control file>\""},
    CommandCase{"Register", {"{other}"}, {"{control}"}, 0, {"{other}", "{control}"}, "Registered \"{control}\""},
    CommandCase{"RegisterRelativeName", {}, {"mswinsck.ocx"}, 0, {"{control}"}, "Registered"},
    CommandCase{"RegisterTwice", {"{control}"}, {"{control}"}, 0, {"{control}"}, "Registered"},
    CommandCase{"RegisterMissingFile", {"{other}"}, {"{missing}"}, 1, {"{other}"}, "was not found"},
    CommandCase{"RegisterFolder", {}, {"{other}/.."}, 1, {}, "was not found"},
    CommandCase{"Unregister", {"{control}", "{other}"}, {"/u", "{control}"}, 0, {"{other}"}, "Unregistered"},
    CommandCase{"UnregisterUpperCaseOption", {"{control}"}, {"/U", "{control}"}, 0, {}, "Unregistered"},
    CommandCase{"UnregisterDeletedFile", {"{missing}"}, {"/u", "{missing}"}, 0, {}, "Unregistered"},
    CommandCase{"UnregisterUnknown", {"{other}"}, {"/u", "{control}"}, 1, {"{other}"}, "not registered"},
    CommandCase{"NoArguments", {"{other}"}, {}, 2, {"{other}"}, "Usage:"},
    CommandCase{"UnregisterWithoutFile", {"{other}"}, {"/u"}, 2, {"{other}"}, "Usage:"},
    CommandCase{"TooManyArguments", {}, {"{control}", "{other}"}, 2, {}, "Usage:"}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });
// clang-format on

bool WaitFor(const std::function<bool()>& condition) {
    // Polls for up to 10 s; processEvents runs the event loop between checks and the sleep keeps
    // the loop from spinning.
    const QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

// The tool's own folder holds a program of the same name that must never run: a command
// interpreter would have picked it before the system folder's.
class ToolOnThisMachine : public Scratch {
  protected:
    void SetUp() override {
        Scratch::SetUp();
        // The system folder name contains a blank and a percent sign.
        systemFolder = root.filePath(QStringLiteral("system 100%"));
        ASSERT_TRUE(QDir().mkpath(systemFolder));
        decoyRan = root.filePath(QStringLiteral("decoy-ran"));
        const QString decoy = controlFolder + QLatin1String("/regsvr32.exe");
        // The decoy is a shell script that only creates the marker file, so the marker's existence
        // shows whether it ever ran.
        ASSERT_TRUE(WriteFile(decoy, "#!/bin/sh\ntouch '" + QFile::encodeName(decoyRan) + "'\n"));
        // The decoy gets the owner's execute bit so that starting it would actually work, which is
        // what makes the check that it never ran meaningful.
        ASSERT_TRUE(QFile::setPermissions(decoy, QFile::permissions(decoy) | QFileDevice::ExeOwner));
    }

    QString systemFolder;
    QString decoyRan;
};

TEST_F(ToolOnThisMachine, RegisterAndUnregisterGoThroughTheRegistrationProgram) {
    DesktopPlatform platform(controlFolder, systemFolder);
    // This puts the registration program into the system folder as regsvr32.exe; the last test
    // shows it lands there with the execute bit.
    ASSERT_TRUE(platform.ProvideRegistrationProgram(kProgram));
    RegistrationTool tool(platform, QUrl(QStringLiteral("https://example.org/")));
    RegistrationWindow window(tool);
    auto* text1 = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(text1, nullptr);
    // Text1 already showing the register command means that both start-up checks passed.
    EXPECT_EQ(text1->text(), "regsvr32.exe \"" + control + '"');

    window.findChild<QPushButton*>(QStringLiteral("RegCMD"))->click();
    // The list must hold exactly one entry, the control's absolute path, even though its folder
    // name is full of shell characters.
    EXPECT_TRUE(WaitFor([&] { return ReadLines(list) == QStringList{control}; }))
        << ReadLines(list).join(u'|').toStdString();

    window.findChild<QPushButton*>(QStringLiteral("UnRegCMD"))->click();
    // The list is required to exist, which tells an emptied list apart from one that was never
    // written.
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(list) && ReadLines(list).isEmpty(); }));
    EXPECT_FALSE(QFile::exists(decoyRan));
}

// No program is provided here, so the system folder holds no regsvr32.exe and the second start-up
// check fails.
TEST_F(ToolOnThisMachine, WithoutTheProgramInTheSystemFolderOnlyDownloadWorks) {
    DesktopPlatform platform(controlFolder, systemFolder);
    RegistrationTool tool(platform, QUrl(QStringLiteral("https://example.org/")));
    RegistrationWindow window(tool);

    // The selected text is the system folder with the separator that RegistrationTool appends.
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("Text1"))->selectedText(), systemFolder + u'/');
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("RegCMD"))->isEnabled());
    EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("DownloadCMD"))->isEnabled());
}

struct FolderCase {
    const char* name;
    QString setting;
    int lengthAfterRoot; // padding appended to make the folder long; 0 for none
    // Whether the answer must be a usable folder rather than one the tool has to reject.
    bool sound;

    friend void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }
};

class SystemFolderLookup : public Scratch, public testing::WithParamInterface<FolderCase> {};

TEST_P(SystemFolderLookup, AnswersLikeTheSystemCall) {
    const FolderCase& c = GetParam();
    QString folder = c.setting;
    if (c.lengthAfterRoot > 0)
        folder = root.path() + u'/' + QString(c.lengthAfterRoot - root.path().size() - 1, u'x');
    const DesktopPlatform platform(controlFolder, folder);

    std::array<char, 255> buffer{};
    const uint32_t count = platform.GetSystemDirectory(buffer);
    if (c.sound) {
        // A usable answer has a count below the buffer size, and the bytes it covers decode to the
        // folder the platform reports.
        ASSERT_LT(count, buffer.size());
        EXPECT_EQ(QFile::decodeName(QByteArray(buffer.data(), count)), platform.SystemFolder());
        // The "Relative" case also passes this check, so the platform has to report a relative
        // setting as an absolute path.
        EXPECT_TRUE(QDir::isAbsolutePath(platform.SystemFolder()));
    } else {
        // An unusable answer must take one of the two forms that ReadSystemFolder rejects: zero,
        // or a count that fills or overflows the buffer.
        EXPECT_TRUE(count == 0 || count >= buffer.size()) << count;
    }
}

// 254 characters plus the terminating NUL fill the 255-byte buffer exactly, while 255 characters
// are one too many.
INSTANTIATE_TEST_SUITE_P(Table, SystemFolderLookup,
                         testing::Values(FolderCase{"Absolute", "/usr/lib/zolu/", 0, true},
                                         FolderCase{"Relative", "some folder", 0, true},
                                         FolderCase{"LongestThatFits", "", 254, true},
                                         FolderCase{"OneTooLong", "", 255, false},
                                         FolderCase{"FarTooLong", "", 600, false}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

TEST_F(ToolOnThisMachine, ProvidingTheProgramKeepsOneAlreadyThere) {
    DesktopPlatform platform(controlFolder, systemFolder);
    const QString installed = systemFolder + QLatin1String("/regsvr32.exe");

    ASSERT_TRUE(platform.ProvideRegistrationProgram(kProgram));
    // A freshly provided program carries the owner's execute bit.
    EXPECT_TRUE(QFile::permissions(installed) & QFileDevice::ExeOwner);
    ASSERT_TRUE(QFile::remove(installed));
    // Replaces the installed program with a different file, as a user might have done.
    ASSERT_TRUE(WriteFile(installed, "the user's own"));
    // Providing again still reports success, but leaves the existing file's content untouched.
    EXPECT_TRUE(platform.ProvideRegistrationProgram(kProgram));
    QFile kept(installed);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the user's own");

    // Providing fails when the program to be copied does not exist.
    EXPECT_FALSE(DesktopPlatform(controlFolder, root.filePath(QStringLiteral("elsewhere")))
                     .ProvideRegistrationProgram(root.filePath(QStringLiteral("no such program"))));
}

} // namespace
} // namespace ctlsetup::test
