// A temporary working directory holding the game's picture files.
#include "support/WorkDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <stdexcept>

WorkDir::WorkDir(bool withPictures)
    : previous_(QDir::currentPath())
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary directory");
    if (withPictures) {
        const QDir source(QStringLiteral(SPIEL_PICTURE_FILES));
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = dir_.filePath(source.relativeFilePath(from));
            QDir().mkpath(QFileInfo(to).path());
            if (!QFile::copy(from, to))
                throw std::runtime_error("cannot copy " + from.toStdString());
        }
    }
    QDir::setCurrent(dir_.path());
}

WorkDir::~WorkDir()
{
    QDir::setCurrent(previous_);
}
