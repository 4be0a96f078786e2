// Qt's platform plugins as Qt looks for them: in the folders of its library paths and of
// QT_QPA_PLATFORM_PLUGIN_PATH, by their metadata.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PlatformPlugin.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString installedPlatforms() { return QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"); }

TEST(PlatformPlugin, TheInstalledPluginsAreFoundByTheirMetadataAndNoOtherPlatformIs)
{
    if (!QFileInfo::exists(installedPlatforms() + QStringLiteral("/libqoffscreen.so")))
        GTEST_SKIP() << "no offscreen plugin installed";
    EXPECT_TRUE(tk::platformPluginInstalled(QStringLiteral("offscreen")));
    EXPECT_TRUE(tk::platformPluginInstalled(QStringLiteral("Offscreen"))); // keys compare ignoring case
    EXPECT_FALSE(tk::platformPluginInstalled(QStringLiteral("nosuchplatform")));
    EXPECT_FALSE(tk::platformPluginInstalled(QStringLiteral("offscree"))); // a key in full, not a prefix of one
}

// Where Qt's library paths lead to no plugin, none is installed, whatever the system holds; the folder of
// QT_QPA_PLATFORM_PLUGIN_PATH counts as Qt counts it.
TEST(PlatformPlugin, OnlyTheFoldersQtLooksInCount)
{
    if (!QFileInfo::exists(installedPlatforms() + QStringLiteral("/libqoffscreen.so")))
        GTEST_SKIP() << "no offscreen plugin installed";
    const QStringList before = QCoreApplication::libraryPaths();
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    QCoreApplication::setLibraryPaths({empty.path()});
    EXPECT_FALSE(tk::platformPluginInstalled(QStringLiteral("offscreen")));
    qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", installedPlatforms().toLocal8Bit());
    EXPECT_TRUE(tk::platformPluginInstalled(QStringLiteral("offscreen")));
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    QCoreApplication::setLibraryPaths(before);
}

} // namespace
