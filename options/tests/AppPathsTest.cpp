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
    EXPECT_TRUE(QFileInfo(app + "options_tests").isExecutable()) << app.toStdString();
}

TEST(AppPaths, UserFilesMoveToXdgFoldersWhenTheProgramFolderIsNotWritable) {
    QTemporaryDir app, xdgConfig, xdgData;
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
    const QString here = app.path() + "/";
    const QString elsewhereConfig = xdgConfig.path() + "/ZOLU/";
    const QString elsewhereSkins = xdgData.path() + "/ZOLU/Skins/";
    const Case cases[] = {
        {"writable", here, here, here + "Skins/"},
        {"writable, no slash", app.path(), here, here + "Skins/"},
        // Root writes through permission bits; a folder that is a file or that
        // does not exist stops everybody.
        {"a file", app.filePath("plain"), elsewhereConfig, elsewhereSkins},
        {"missing", app.filePath("gone/"), elsewhereConfig, elsewhereSkins},
    };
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

} // namespace
