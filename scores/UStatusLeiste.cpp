// The level clock, the credits and the game-over picture.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/UStatusLeiste.h"

#include "facts/Pictures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace {

constexpr int kTakteProSekunde = 100; // the counter runs 0..100, so a second lasts 101 calls
constexpr int kStartMinuten = 3;

} // namespace

TStatusLeiste::TStatusLeiste(tk::Label& Zeit, tk::Label& Credit, tk::Sprite& Bild) { Create(Zeit, Credit, Bild); }

void TStatusLeiste::Create(tk::Label& Zeit, tk::Label& Credit, tk::Sprite& Bild)
{
    ZeitLabel = &Zeit;
    CreditLabel = &Credit;
    GameOverBild = &Bild;
    Minuten = kStartMinuten;
    Sekunden = 0;
    Takte = 0;
    Credits = 1;
    Zeit_abgelaufen = false;
    CreditLabel->setText(QStringLiteral("1"));
}

void TStatusLeiste::Uhr_Takt()
{
    if (Takte < kTakteProSekunde) {
        ++Takte;
    } else {
        Takte = 0;
        if (Sekunden == 0 && Minuten > 0) {
            --Minuten;
            Sekunden = 60;
        }
        // Past 0 : 00 the flag goes up and a fresh three minutes begin at once.
        if (Sekunden == 0 && Minuten == 0) {
            Zeit_abgelaufen = true;
            Minuten = kStartMinuten;
            Sekunden = 1;
        }
        --Sekunden;
    }
    // Built in a buffer on the stack and made a string once: this runs on every tick.
    std::array<char, 32> text{};
    char* end = std::to_chars(text.data(), text.data() + 12, Minuten).ptr;
    const std::string_view trenner = Sekunden <= 9 ? " : 0" : " : ";
    end = std::copy(trenner.begin(), trenner.end(), end);
    end = std::to_chars(end, text.data() + text.size(), Sekunden).ptr;
    ZeitLabel->setText(QString::fromLatin1(text.data(), end - text.data()));
}

bool TStatusLeiste::Zeit_um()
{
    const bool um = Zeit_abgelaufen;
    Zeit_abgelaufen = false;
    return um;
}

void TStatusLeiste::Credit_weg() { GameOverBild->loadPicture(QLatin1String(bilddateien::kGameOverFile)); }
