// What the tests of "highscores.dat" share: the names, records laid out byte by byte, and a fixture that
// opens highscore windows as the level set-up does. The names and bytes are the tests' own oracle, written
// here by hand rather than taken from the game.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/UFHighscore.h"
#include "support/WorkDir.h"
#include "toolkit/Dialogs.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

inline const QString kDatei = QStringLiteral("highscores.dat");
inline const std::string kLeer{kLeererName};

// One record: the length byte, the name, zeros up to offset 24, then level and score little-endian.
inline QByteArray record(const QByteArray& name, qint32 level, qint32 score)
{
    QByteArray out(32, '\0');
    out[0] = static_cast<char>(name.size());
    for (qsizetype i = 0; i < name.size(); ++i)
        out[1 + i] = name[i];
    for (int i = 0; i < 4; ++i) {
        out[24 + i] = static_cast<char>((static_cast<quint32>(level) >> (8 * i)) & 0xFFu);
        out[28 + i] = static_cast<char>((static_cast<quint32>(score) >> (8 * i)) & 0xFFu);
    }
    return out;
}

// The default entry: 09 2D 20 2D 20 2D 20 2D 20 2D and 22 zero bytes.
inline QByteArray defaultRecord() { return QByteArray::fromHex("092d202d202d202d202d") + QByteArray(22, '\0'); }

// Records "N1", "N2", ... with level r and the given scores, then default records up to `filledTo`.
inline QByteArray table(const std::vector<int>& scores, std::size_t filledTo = 0)
{
    QByteArray out;
    for (std::size_t i = 0; i < scores.size(); ++i)
        out += record("N" + QByteArray::number(i + 1), static_cast<qint32>(i + 1), scores[i]);
    for (std::size_t i = scores.size(); i < filledTo; ++i)
        out += defaultRecord();
    return out;
}

// Notes the error boxes instead of showing them (a real box would wait for a click).
class RecordingHost : public tk::DialogHost {
public:
    void error(tk::Window&, const QString& text) override { errors.push_back(text); }
    std::vector<QString> errors;
};

// A fresh working directory without pictures, and highscore windows owned by one game window.
class HighscoreWindows : public ::testing::Test {
protected:
    HighscoreWindows() : work(false) {}

    // A fresh window, as the level set-up makes one, reading the file that lies there now.
    TFHighscore& open()
    {
        windows.push_back(std::make_unique<TFHighscore>(&owner));
        return *windows.back();
    }

    WorkDir work;
    tk::Window owner{tk::WindowFrame{{0, 0}, {100, 100}, QStringLiteral("Spiel"), {}}, nullptr};
    std::vector<std::unique_ptr<TFHighscore>> windows;
};
