#include "SkinsPlace.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The game's rule, kept by the skin maker's own copy: the program's folder
// unless it may not be written or is the bin/ of an installed copy.
TEST(SkinsPlace, TheProgramsFolderUnlessItIsInstalledOrClosed) {
    QTemporaryDir root, data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const QString r = root.path() + u'/';
    ASSERT_TRUE(QDir().mkpath(r + "copy") && QDir().mkpath(r + "usr/bin") &&
                QDir().mkpath(r + "usr/share/zolu"));
    const QString xdg = data.path() + QStringLiteral("/ZOLU/");
    struct Case {
        const char* name;
        QString program;
        QString base;
    };
    const Case cases[] = {
        {"unpacked copy", r + "copy", r + "copy/"},
        {"installed, writable", r + "usr/bin/", xdg},
        {"missing", r + "gone", xdg},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skinmaker::SkinsBase(c.program), c.base) << c.name;
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
