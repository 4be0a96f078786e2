// Whether Qt's plugin for a platform is installed, found before Qt looks for it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PlatformPlugin.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <utility>

namespace tk {

QStringList platformPluginFiles(const QStringList& folders, const QString& platform)
{
    // A plain read of each folder and a literal comparison of the names, as QDir's "libqxcb*.so" and "*.so"
    // filters would match them (ignoring case; plain files and links to them, no hidden ones), without the
    // regular expressions such a filter is compiled into.
    const QString ownPrefix = QStringLiteral("libq") + platform.toLower();
    const QString suffix = QStringLiteral(".so");
    QStringList named;
    QStringList others;
    for (const QString& folder : folders) {
        QStringList here;
        for (QDirIterator it(folder, QDir::Files); it.hasNext();)
            if (const QString name = it.nextFileInfo().fileName(); name.endsWith(suffix, Qt::CaseInsensitive))
                here << name;
        here.sort(Qt::CaseInsensitive);
        for (const QString& name : std::as_const(here)) {
            const bool own =
                name.size() >= ownPrefix.size() + suffix.size() && name.startsWith(ownPrefix, Qt::CaseInsensitive);
            (own ? named : others) << folder + QLatin1Char('/') + name;
        }
    }
    return named + others;
}

bool platformPluginInstalled(const QString& platform)
{
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& file : platformPluginFiles(folders, platform)) {
        const QJsonObject meta = QPluginLoader(file).metaData();
        for (const QJsonValue key :
             meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
            if (key.toString().compare(platform, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

} // namespace tk
