/*
 * Tests where the program finds its folders: the program folder itself, where user files go when
 * that folder cannot be written, and where the read-only data lies, beside the program or under an
 * installed prefix. The last two tests run a table of cases over temporary folders and tag every
 * failure with the case name.
 */
#include "options/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AppPaths, AppPathIsTheProgramFolderWithASlash) {
    const QString app = zolu::GetAppPath();
    EXPECT_TRUE(app.endsWith('/')) << app.toStdString();
    // The check expects the test binary options_tests in that folder, which ties the answer to the
    // folder the program runs from.
    EXPECT_TRUE(QFileInfo(app + "options_tests").isExecutable()) << app.toStdString();
}

TEST(AppPaths, UserFilesMoveToXdgFoldersWhenTheProgramFolderIsNotWritable) {
    QTemporaryDir app, xdgConfig, xdgData, prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("bin")) && QDir().mkpath(prefix.filePath("share/zolu")));
    // Pointing the XDG variables at temporary folders keeps the fallback cases away from the real
    // user folders.
    qputenv("XDG_CONFIG_HOME", xdgConfig.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", xdgData.path().toLocal8Bit());
    QFile plain(app.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    struct Case {
        const char* name;
        QString appPath;
        QString configFolder;
        QString skinsFolder;
    };
    // A usable program folder keeps both files beside itself with a trailing slash; every other
    // case falls back to ZOLU under the XDG config and data folders.
    const QString here = app.path() + "/";
    const QString elsewhereConfig = xdgConfig.path() + "/ZOLU/";
    const QString elsewhereSkins = xdgData.path() + "/ZOLU/Skins/";
    const Case cases[] = {
        {"writable", here, here, here + "Skins/"},
        // An installed bin/ the user may write to (a ~/.local prefix) holds programs only.
        {"installed, writable", prefix.filePath("bin"), elsewhereConfig, elsewhereSkins},
        {"writable, no slash", app.path(), here, here + "Skins/"},
        // Root writes through permission bits; a folder that is a file or that
        // does not exist stops everybody.
        {"a file", app.filePath("plain"), elsewhereConfig, elsewhereSkins},
        {"missing", app.filePath("gone/"), elsewhereConfig, elsewhereSkins},
    };
    // ConfigFilePath must be ConfigFolder plus Configs.ini in every case, so the two can never
    // point at different places.
    for (const Case& c : cases) {
        EXPECT_EQ(zolu::ConfigFolder(c.appPath), c.configFolder) << c.name;
        EXPECT_EQ(zolu::ConfigFilePath(c.appPath), c.configFolder + "Configs.ini") << c.name;
        EXPECT_EQ(zolu::SkinsFolder(c.appPath), c.skinsFolder) << c.name;
    }
    // The probe leaves nothing behind.
    EXPECT_EQ(QDir(app.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"plain"});
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
}

TEST(AppPaths, DataIsBesideTheProgramOrUnderTheSamePrefix) {
    QTemporaryDir root;
    const QString r = root.path() + "/";
    // Builds the layouts: a copy with Sounds beside it, an installed bin with share/zolu/Sounds,
    // both at once, and a bare prefix whose share/zolu has no Sounds.
    for (const char* folder : {"copy/Sounds", "usr/bin", "usr/share/zolu/Sounds", "both/bin/Sounds",
                               "both/share/zolu/Sounds", "bare/bin", "bare/share/zolu", "bare/share/Sounds"})
        ASSERT_TRUE(QDir().mkpath(r + folder));
    struct Case {
        const char* name;
        QString appPath;
        QString data;
    };
    const Case cases[] = {
        {"unpacked copy", r + "copy", r + "copy/"},
        {"installed", r + "usr/bin/", r + "usr/share/zolu/"},
        // A copy beside the program wins over the installed one.
        {"both", r + "both/bin", r + "both/bin/"},
        // share/zolu without Sounds/ is not the data folder.
        {"nowhere", r + "bare/bin", r + "bare/bin/"},
        {"missing program folder", r + "gone/bin", r + "gone/bin/"},
    };
    // Program folders given without a trailing slash ("copy", "both/bin") still come back with
    // one.
    for (const Case& c : cases)
        EXPECT_EQ(zolu::DataFolder(c.appPath), c.data) << c.name;
}

} // namespace
