// A temporary working directory holding the game's picture files, entered for the lifetime of the object.
// It goes when the object does, also when a failed test left parts of it read-only or unreadable.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A file's whole content, or nothing when it cannot be read.
QByteArray readFile(const QString& name);
// Makes the file hold exactly these bytes; a failure fails the test under way.
void writeFile(const QString& name, const QByteArray& bytes);

class WorkDir {
public:
    // withPictures: copy "GameOver.bmp" and the folder "Autos und Figuren" in from the build.
    explicit WorkDir(bool withPictures = true);
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
    QString previous_;
};
