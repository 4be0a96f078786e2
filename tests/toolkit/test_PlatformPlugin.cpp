// Qt's platform plugins found before Qt looks for them: which files are read, in which order, and the answer
// for the plugins installed here.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PlatformPlugin.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList namesOf(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

TEST(PlatformPlugin, FilesNamedAfterThePlatformComeFirstThenTheOtherPluginsAndNothingElse)
{
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    for (const char* name : {"libqxcb.so", "libqwayland-egl.so", "libqoffscreen.so", "LIBQXCB-GLX.SO",
                             "libqxcb.so.debug", "readme.txt", ".libqxcb-hidden.so", "libqxc.so", "libq.so"})
        touch(first.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(QDir(first.path()).mkdir(QStringLiteral("libqxcbfolder.so"))); // a folder is no plugin
    ASSERT_TRUE(QFile::link(first.filePath(QStringLiteral("libqoffscreen.so")),
                            second.filePath(QStringLiteral("libqvia-link.so"))));
    ASSERT_TRUE(
        QFile::link(second.filePath(QStringLiteral("gone")), second.filePath(QStringLiteral("libqxcb-dangling.so"))));
    touch(second.filePath(QStringLiteral("libqxcb-second.so")));

    const QStringList files = tk::platformPluginFiles({first.path(), second.path()}, QStringLiteral("XCB"));
    EXPECT_EQ(namesOf(files), (QStringList{"LIBQXCB-GLX.SO", "libqxcb.so", "libqxcb-second.so", "libq.so",
                                           "libqoffscreen.so", "libqwayland-egl.so", "libqxc.so", "libqvia-link.so"}));
    EXPECT_EQ(files.constFirst(), first.filePath(QStringLiteral("LIBQXCB-GLX.SO")));
    EXPECT_EQ(files.constLast(), second.filePath(QStringLiteral("libqvia-link.so")));
}

TEST(PlatformPlugin, AFolderThatIsNotThereHoldsNone)
{
    EXPECT_TRUE(tk::platformPluginFiles({QStringLiteral("/nonexistent/platforms")}, QStringLiteral("xcb")).isEmpty());
}

TEST(PlatformPlugin, TheInstalledPluginsAreFoundByTheirMetadataAndNoOtherPlatformIs)
{
    const QString installed = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    if (!QFileInfo::exists(installed + QStringLiteral("/libqoffscreen.so")))
        GTEST_SKIP() << "no offscreen plugin installed";
    EXPECT_TRUE(tk::platformPluginInstalled(QStringLiteral("offscreen")));
    EXPECT_TRUE(tk::platformPluginInstalled(QStringLiteral("Offscreen"))); // keys compare ignoring case
    EXPECT_FALSE(tk::platformPluginInstalled(QStringLiteral("nosuchplatform")));
    EXPECT_FALSE(tk::platformPluginInstalled(QStringLiteral("offscree"))); // a key in full, not a prefix of one
}

} // namespace
