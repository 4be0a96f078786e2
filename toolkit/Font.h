// The face and sizes of the game's texts: a plain sans-serif face at fixed pixel heights.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <future>
#include <memory>

namespace tk {

struct FontSpec {
    int height = 11; // character height in pixels
    bool bold = false;
};

// Liberation Sans where installed, else the platform's nearest sans-serif face. Each size is looked up once.
QFont makeFont(FontSpec wanted);

// Where the system's font configuration knows Liberation Sans in regular and bold, the font database holds those
// two files alone instead of every font of the system; elsewhere nothing changes. Reading the system's
// configuration takes milliseconds, so it runs on a thread of its own while Qt starts: Qt reads no font before
// its application object is made.
class GamesFace {
public:
    // Starts reading the system's font configuration (where no thread can be started, use() reads it).
    GamesFace();
    ~GamesFace();
    GamesFace(const GamesFace&) = delete;
    GamesFace& operator=(const GamesFace&) = delete;
    // Waits for the reading and puts the face in place. Call once, before Qt's first font.
    void use();

private:
    struct Configuration; // fontconfig's configuration of the face alone
    static std::unique_ptr<Configuration> read();

    std::future<std::unique_ptr<Configuration>> configuration_;
};

} // namespace tk
