// The score counter shown in the status panel.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/UPunkte.h"

namespace {

// Keeps the running score and rewrites its label after each change, so both agree.
constexpr int kPunkteProAuto = 10;

} // namespace

TPunkte::TPunkte(int Start, tk::Label& Label) { Create(Start, Label); }

void TPunkte::Create(int Start, tk::Label& Label)
{
    // Only the address is kept, so the label must outlive its use here; zeigen() dereferences it.
    PunkteLabel = &Label;
    Stand = Start;
    zeigen();
}

void TPunkte::Geparkt()
{
    Stand += kPunkteProAuto;
    zeigen();
}

void TPunkte::Zeitbonus(int Minuten, int Sekunden, int& Punktestand)
{
    // One point per second: 1 minute 30 adds 90, so 200 becomes 290.
    Stand += Minuten * 60 + Sekunden;
    zeigen();
    Punktestand = Stand;
}

void TPunkte::zeigen() { PunkteLabel->setText(QString::number(Stand)); }
