// A temporary working directory holding the game's picture files.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WorkDir.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Gives the owner every right on the folder and the folders in it again, so that they can be removed.
void makeRemovable(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    // Failures are collected here, not thrown, because the destructor of WorkDir calls this. The
    // rights come before the listing, which needs them, and links are passed over so that folders
    // outside keep theirs.
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            makeRemovable(it->path());
}

} // namespace

WorkDir::WorkDir(bool withPictures) : previous_(QDir::currentPath())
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
    // Entered last: if a copy throws, the destructor of WorkDir does not run and could not go
    // back.
    QDir::setCurrent(dir_.path());
}

WorkDir::~WorkDir()
{
    // The process leaves the folder before it is removed. Deleting entries needs write rights on
    // their folder, so makeRemovable runs before remove.
    QDir::setCurrent(previous_);
    makeRemovable(dir_.path().toStdString());
    if (!dir_.remove())
        qWarning() << "cannot remove the working directory" << dir_.path();
}

// An empty file and an unreadable one give the same result.
QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    // The ASSERT macros leave only this function, so the caller runs on after a failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
