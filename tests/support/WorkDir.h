// A temporary working directory holding the game's picture files, entered for the lifetime of the object.
// It goes when the object does, also when a failed test left parts of it read-only or unreadable.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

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
