// The working directory of the tests: entered while it lives, gone afterwards, whatever a test left in it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WorkDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(WorkDir, HoldsThePicturesWhileItLivesAndTheOldDirectoryIsBackAfterwards)
{
    const QString before = QDir::currentPath();
    QString path;
    {
        const WorkDir dir;
        path = dir.path();
        EXPECT_EQ(QDir::currentPath(), QDir(path).canonicalPath());
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral("GameOver.bmp")));
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral("Autos und Figuren/L_audi.bmp")));
    }
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A test that fails between its chmod and the chmod back leaves nothing behind.
TEST(WorkDir, GoesAlsoWhenATestLeftItReadOnlyAndAFolderInItUnreadable)
{
    QString path;
    {
        const WorkDir dir(false);
        path = dir.path();
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("zu/tief")));
        QFile file(QStringLiteral("zu/tief/highscores.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_EQ(chmod("zu/tief", 0), 0);
        ASSERT_EQ(chmod("zu", 0500), 0);
        ASSERT_EQ(chmod(".", 0555), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
