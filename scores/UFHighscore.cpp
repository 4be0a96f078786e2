// The highscore window: the ten best results, kept in "highscores.dat", and the entry of a new one.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/UFHighscore.h"

#include "scores/FHighscoreDescription.h"
#include "scores/HighscoreDatei.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Wait.h"

#include <QDir>
#include <QScopeGuard>

namespace {

// A character the player may type into a name field: one that the file stores as it is (the code page
// turns every other into '?'), and no control character.
bool speicherbar(char32_t c)
{
    return QChar::isPrint(c) && (c == U'?' || toWindows1252(QString::fromUcs4(&c, 1)) != "?");
}

} // namespace

TFHighscore::TFHighscore(tk::Window* Owner) : tk::Window(highscoreFrame(), Owner)
{
    build(highscoreControls());
    LPlatz = &find<tk::Label>("LPlatz");
    L1 = &find<tk::Label>("L1");
    L2 = &find<tk::Label>("L2");
    L3 = &find<tk::Label>("L3");
    L4 = &find<tk::Label>("L4");
    L5 = &find<tk::Label>("L5");
    L6 = &find<tk::Label>("L6");
    L7 = &find<tk::Label>("L7");
    L8 = &find<tk::Label>("L8");
    L9 = &find<tk::Label>("L9");
    L10 = &find<tk::Label>("L10");
    LName = &find<tk::Label>("LName");
    L9Name = &find<tk::Label>("L9Name");
    L8Name = &find<tk::Label>("L8Name");
    L7Name = &find<tk::Label>("L7Name");
    L6Name = &find<tk::Label>("L6Name");
    L5Name = &find<tk::Label>("L5Name");
    L4Name = &find<tk::Label>("L4Name");
    L3Name = &find<tk::Label>("L3Name");
    L2Name = &find<tk::Label>("L2Name");
    L10Name = &find<tk::Label>("L10Name");
    L1Name = &find<tk::Label>("L1Name");
    LLevel = &find<tk::Label>("LLevel");
    L9Level = &find<tk::Label>("L9Level");
    L8Level = &find<tk::Label>("L8Level");
    L7Level = &find<tk::Label>("L7Level");
    L6Level = &find<tk::Label>("L6Level");
    L5Level = &find<tk::Label>("L5Level");
    L4Level = &find<tk::Label>("L4Level");
    L3Level = &find<tk::Label>("L3Level");
    L2Level = &find<tk::Label>("L2Level");
    L10Level = &find<tk::Label>("L10Level");
    L1Level = &find<tk::Label>("L1Level");
    LScore = &find<tk::Label>("LScore");
    L9Score = &find<tk::Label>("L9Score");
    L8Score = &find<tk::Label>("L8Score");
    L7Score = &find<tk::Label>("L7Score");
    L6Score = &find<tk::Label>("L6Score");
    L5Score = &find<tk::Label>("L5Score");
    L3Score = &find<tk::Label>("L3Score");
    L10Score = &find<tk::Label>("L10Score");
    L1Score = &find<tk::Label>("L1Score");
    L4Score = &find<tk::Label>("L4Score");
    L2Score = &find<tk::Label>("L2Score");
    E1Name = &find<tk::EditField>("E1Name");
    E2Name = &find<tk::EditField>("E2Name");
    E5Name = &find<tk::EditField>("E5Name");
    E4Name = &find<tk::EditField>("E4Name");
    E3name = &find<tk::EditField>("E3name");
    E6Name = &find<tk::EditField>("E6Name");
    E7Name = &find<tk::EditField>("E7Name");
    E8Name = &find<tk::EditField>("E8Name");
    E9Name = &find<tk::EditField>("E9Name");
    E10Name = &find<tk::EditField>("E10Name");
    BOK = &find<tk::Button>("BOK");

    for (std::size_t i = 0; i < Zeilen.size(); ++i) {
        const THighscoreZeile& namen = kHighscoreZeilen[i];
        Zeilen[i] = {&find<tk::Label>(namen.name), &find<tk::Label>(namen.level), &find<tk::Label>(namen.score),
                     &find<tk::EditField>(namen.edit)};
        // A long name stays in its column; the edit field takes only what the file can keep.
        Zeilen[i].name->setMaxWidth(kHighscoreNameBreite);
        Zeilen[i].edit->setAcceptedCharacters(speicherbar);
    }

    BOK->onClick = [this] { BOKClick(BOK); };
    tk::guarded(*this, [this] { FormCreate(this); });
}

void TFHighscore::FormCreate(tk::Window* /*Sender*/)
{
    Eintraege = leereTabelle();
    Score_Laden();
    Labels_schreiben();
}

void TFHighscore::Score_Laden()
{
    // Ten records at most; a short file gives only its whole records.
    const HighscoreInhalt inhalt = leseHighscoreDatei();
    if (inhalt.art == HighscoreInhalt::Art::Tabelle)
        decodeHighscores(inhalt.bytes, Eintraege);
}

bool TFHighscore::Score_Speichern()
{
    // The wait for the lock runs events, and so OK's handler again if it is clicked meanwhile.
    if (Speichert_)
        return false;
    Speichert_ = true;
    const auto fertig = qScopeGuard([this] { Speichert_ = false; });
    // Under the lock the file holds every other game's results: the table saved is the file's, with this
    // window's result put into it. A name that holds no table (a pipe, say) gets this window's table.
    THighscoreTabelle tabelle = Eintraege;
    int platz = Neuer_Platz;
    const HighscoreErgebnis ergebnis = [&] {
        HighscoreErgebnis ohneSperre;
        const std::optional<HighscoreSperre> sperre = aufDieSperreWarten(ohneSperre.fehler);
        if (!sperre)
            return ohneSperre;
        return speichereHighscoreDatei(*sperre, [&](const HighscoreInhalt& jetzt) {
            if (jetzt.art == HighscoreInhalt::Art::KeineTabelle)
                return encodeHighscores(tabelle);
            tabelle = leereTabelle();
            decodeHighscores(jetzt.bytes, tabelle);
            if (Offen_) {
                platz = einreihen(tabelle, Offen_->Level, Offen_->Score);
                if (platz > 0)
                    tabelle[static_cast<std::size_t>(platz - 1)].Name = Offen_->Name;
            }
            return encodeHighscores(tabelle);
        });
    }(); // the lock goes here: no box of the save stands open while another game waits for it

    // Whether the table now holds the result is asked of what the file holds: after a failed rewrite in place
    // that could not be put back it may hold it, and OK must then not enter it a second time.
    bool eingetragen = ergebnis.stand == HighscoreErgebnis::Stand::Neu;
    if (ergebnis.stand == HighscoreErgebnis::Stand::Anders && Offen_ && platz > 0
        && ergebnis.jetzt.art == HighscoreInhalt::Art::Tabelle) {
        THighscoreTabelle dort = leereTabelle();
        decodeHighscores(ergebnis.jetzt.bytes, dort);
        eingetragen = dort[static_cast<std::size_t>(platz - 1)] == *Offen_;
        if (eingetragen)
            tabelle = dort;
    }
    if (eingetragen) {
        Offen_.reset();
        Eintraege = tabelle;
        Neuer_Platz = platz;
        Labels_schreiben();
    }
    melden(ergebnis);
    return eingetragen && ergebnis.fehler == HighscoreFehler::Keiner;
}

void TFHighscore::Labels_schreiben()
{
    for (int platz = 1; platz <= kHighscorePlaetze; ++platz) {
        const THighscoreEintrag& eintrag = Eintraege[static_cast<std::size_t>(platz - 1)];
        NameLabel(platz).setText(fromWindows1252(eintrag.Name));
        LevelLabel(platz).setText(QString::number(eintrag.Level));
        ScoreLabel(platz).setText(QString::number(eintrag.Score));
    }
}

void TFHighscore::Eintragen(int Level, int Score)
{
    const int platz = einreihen(Eintraege, Level, Score);
    if (platz == 0)
        return;
    // The name stays the former holder's until the player confirms one.
    Labels_schreiben();
    NameEdit(platz).setVisible(true);
    BOK->setVisible(true);
    Neuer_Platz = platz;
    Offen_ = THighscoreEintrag{.Name = {}, .Level = Level, .Score = Score};
}

void TFHighscore::BOKClick(tk::Button* /*Sender*/)
{
    if (Neuer_Platz >= 1 && Neuer_Platz <= kHighscorePlaetze) {
        THighscoreEintrag& eintrag = Eintraege[static_cast<std::size_t>(Neuer_Platz - 1)];
        eintrag.Name = toWindows1252(NameEdit(Neuer_Platz).text()).substr(0, kHighscoreNameMax);
        NameLabel(Neuer_Platz).setText(fromWindows1252(eintrag.Name));
        if (Offen_)
            Offen_->Name = eintrag.Name;
    }
    // Not saved: OK stays, so that the player can try again once the cause is gone, and so does the name field
    // while the table lacks the result.
    const bool gespeichert = Score_Speichern();
    if (gespeichert || !Offen_)
        for (int p = 1; p <= kHighscorePlaetze; ++p)
            NameEdit(p).setVisible(false);
    if (gespeichert)
        BOK->setVisible(false);
}

std::optional<HighscoreSperre> TFHighscore::aufDieSperreWarten(HighscoreFehler& warum)
{
    std::optional<HighscoreSperre> sperre = HighscoreSperre::nehmen(warum);
    if (sperre || warum != HighscoreFehler::AnderesSpiel)
        return sperre;
    // Another game is saving in this folder: the caption says that this one waits for it, and the windows go
    // on meanwhile. A wait that ends never saves without the lock.
    const QString titel = caption();
    setCaption(titel + QStringLiteral(" \u2013 warte auf ein anderes Spiel, das gerade speichert \u2026"));
    const tk::WaitEnd ende = tk::waitFor(
        *this,
        [&] {
            sperre = HighscoreSperre::nehmen(warum);
            return sperre || warum != HighscoreFehler::AnderesSpiel;
        },
        highscoreEingriffe().wartezeit);
    setCaption(titel);
    if (ende == tk::WaitEnd::Closed)
        warum = HighscoreFehler::Keiner; // closed by the player: nothing to say
    return sperre;
}

void TFHighscore::melden(const HighscoreErgebnis& ergebnis)
{
    if (ergebnis.fehler == HighscoreFehler::Keiner)
        return;
    shownErrors.forget(); // every failed save is said, also a second one for the same reason
    // Only what is true: a failed rewrite in place whose old bytes could not be put back says what the file holds.
    QString text = QStringLiteral("Die Highscore-Datei \u201E%1\u201C konnte nicht gespeichert werden: %2.");
    if (ergebnis.stand == HighscoreErgebnis::Stand::Neu)
        text = QStringLiteral(
            "Die Highscore-Datei \u201E%1\u201C konnte nicht sicher gespeichert werden: %2. Sie h\u00E4lt "
            "schon die neue Tabelle, doch die alte lie\u00DF sich nicht zur\u00FCckschreiben.");
    else if (ergebnis.stand == HighscoreErgebnis::Stand::Anders)
        text += ergebnis.jetzt.art == HighscoreInhalt::Art::Tabelle
                    ? QStringLiteral(" Die alte lie\u00DF sich danach nicht ganz zur\u00FCckschreiben: sie h\u00E4lt "
                                     "jetzt weder die alte noch die neue Tabelle.")
                    : QStringLiteral(" Die alte lie\u00DF sich danach nicht ganz zur\u00FCckschreiben, und was sie "
                                     "jetzt h\u00E4lt, l\u00E4sst sich nicht lesen.");
    tk::reportError(*this, text.arg(QDir::toNativeSeparators(
                                        QDir::current().absoluteFilePath(QString::fromLatin1(kHighscoreDatei))),
                                    highscoreFehlerText(ergebnis.fehler)));
}
