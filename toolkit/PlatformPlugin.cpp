// Whether Qt's plugin for a platform is installed where Qt looks for it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PlatformPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QStringList>

namespace tk {

bool platformPluginInstalled(const QString& platform)
{
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    for (const QString& folder : std::as_const(folders)) {
        for (QDirIterator it(folder, {QStringLiteral("*.so")}, QDir::Files); it.hasNext();) {
            const QJsonObject meta = QPluginLoader(it.next()).metaData();
            for (const QJsonValue key :
                 meta.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray())
                if (key.toString().compare(platform, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

} // namespace tk
