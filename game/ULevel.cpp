// The game window: level set-up, keyboard control and the game tick.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ULevel.h"

#include "facts/Field.h"
#include "facts/Keys.h"
#include "facts/Pictures.h"
#include "game/FSpielDescription.h"
#include "lot/UKollision.h"
#include "lot/ULevelGen.h"
#include "movers/UAutomotion.h"
#include "movers/UHarryMotion.h"
#include "movers/UOmaHarryMotion.h"
#include "movers/UPlayermotion.h"
#include "random/Random.h"
#include "scores/UFHighscore.h"
#include "scores/UPunkte.h"
#include "scores/UStatusLeiste.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Error.h"

#include <exception>
#include <utility>

TFSpiel* FSpiel = nullptr;
TAutomotion* Automotion = nullptr;
THarryMotion* HarryMotion = nullptr;
TOmaHarryMotion* OmaHarryMotion = nullptr;
TLevelGen* LevelGen = nullptr;
TKollision* Kollision = nullptr;
TStatusLeiste* StatusLeiste = nullptr;
TPunkte* Punkte = nullptr;
TFHighscore* Highscore = nullptr;
TPlayermotion* Playermotion = nullptr;

namespace {

using tasten::kHoch;
using tasten::kLinks;
using tasten::kRechts;
using tasten::kRunter;

// A turn: the new heading for the left and for the right arrow.
struct Drehung {
    char jetzt;
    char links;
    char rechts;
};
constexpr Drehung kDrehungen[] = {{'L', 'U', 'O'}, {'O', 'L', 'R'}, {'R', 'O', 'U'}, {'U', 'R', 'L'}};

QString autoBild(char richtung)
{
    return QString::fromStdString(bilddateien::carFile(richtung, bilddateien::kPlayerModel));
}

// Runs a step of a set-up that loads a picture. A picture that cannot be loaded does not end the set-up:
// its error is kept (the first, if several fail) to be rethrown, and so reported, once the set-up is done.
template <class Schritt>
void Bild_laden(std::exception_ptr& Fehler, Schritt&& schritt)
{
    try {
        schritt();
    } catch (const tk::Error&) {
        if (!Fehler)
            Fehler = std::current_exception();
    }
}

// Puts a new level object in the window's holder, which frees the previous level's, and returns it for
// the module-level reference.
template <class T>
T* behalten(std::unique_ptr<T>& halter, std::unique_ptr<T> neu)
{
    halter = std::move(neu);
    return halter.get();
}

// Clears a module-level reference that refers to an object about to go.
template <class T>
void loslassen(T*& referenz, const std::unique_ptr<T>& halter)
{
    if (referenz != nullptr && referenz == halter.get())
        referenz = nullptr;
}

} // namespace

TFSpiel::TFSpiel() : tk::Window(spielFrame(), nullptr), Timer1(*this, kTimer1Intervall)
{
    build(spielControls());
    ISpielfeld = &find<tk::Sprite>("ISpielfeld");
    IAuto = &find<tk::Sprite>("IAuto");
    for (const SlotPlace& slot : kSlots)
        Image.sprites[static_cast<std::size_t>(slot.number - kFirstSlot)] = &find<tk::Sprite>(slot.name);
    IHarry = &find<tk::Sprite>("IHarry");
    IOma = &find<tk::Sprite>("IOma");
    IHarrysAuto = &find<tk::Sprite>("IHarrysAuto");
    IHarrysAuto2 = &find<tk::Sprite>("IHarrysAuto2");
    Bevel1 = &find<tk::Bevel>("Bevel1");
    LZeit = &find<tk::Label>("LZeit");
    LLeben = &find<tk::Label>("LLeben");
    LPunkte = &find<tk::Label>("LPunkte");
    LScore = &find<tk::Label>("LScore");
    LLeveltext = &find<tk::Label>("LLeveltext");
    LLevel = &find<tk::Label>("LLevel");
    LLeben1 = &find<tk::Label>("LLeben1");
    IPlayer = &find<tk::Sprite>("IPlayer");
    IGameOver = &find<tk::Sprite>("IGameOver");

    FSpiel = this;
    onKeyDown = [this](int key, tk::ShiftState shift) { FormKeyDown(this, key, shift); };
    Timer1.onTimer = [this] { Timer1Timer(&Timer1); };
    onShown = [this] { Einrichtungsfehler_zeigen(); };

    // The creation event runs before the window is first shown; an error in it is reported and the window opens.
    tk::guarded(*this, [this] { FormCreate(this); });
}

TFSpiel::~TFSpiel()
{
    Timer1.setInterval(0);
    // The references are cleared only where they refer to this window's objects: another window may be
    // the live one, and its objects stay.
    loslassen(Automotion, Eigene_.Automotion);
    loslassen(HarryMotion, Eigene_.HarryMotion);
    loslassen(OmaHarryMotion, Eigene_.OmaHarryMotion);
    loslassen(LevelGen, Eigene_.LevelGen);
    loslassen(Kollision, Eigene_.Kollision);
    loslassen(StatusLeiste, Eigene_.StatusLeiste);
    loslassen(Punkte, Eigene_.Punkte);
    loslassen(Highscore, Eigene_.Highscore);
    loslassen(Playermotion, Eigene_.Playermotion);
    Eigene_ = {}; // frees them in the order of the references
    if (FSpiel == this)
        FSpiel = nullptr;
}

void TFSpiel::FormCreate(tk::Window* /*Sender*/)
{
    rng::randomize();
    Grundtempo = spielfeld::kCarStep;
    Autos_pro_Level = 1;
    Punktestand = 0;
    Level = 1;
    Spielaufbau();
}

void TFSpiel::Spielaufbau()
{
    // Each level tells the player again of a picture that fails, once.
    shownErrors.forget();
    // A picture that fails does not end the set-up: the level gets all its objects and a car to drive,
    // so no car counts as brought back without a park, and the error is reported at the end.
    std::exception_ptr Fehler;
    IOma->setLeft(spielfeld::kOmaStart.left);
    IOma->setTop(spielfeld::kOmaStart.top);
    Autos_offen = Autos_pro_Level;
    Tempo = Grundtempo;
    Timer1.setInterval(kTimer1Intervall);
    LLevel->setText(QString::number(Level));
    Automotion = behalten(Eigene_.Automotion, std::make_unique<TAutomotion>(IAuto->left(), IAuto->top(), *ISpielfeld));
    // A lot left part-built has no generator; its slot sprites are the lot.
    LevelGen = nullptr;
    Eigene_.LevelGen.reset();
    Bild_laden(Fehler,
               [this] { LevelGen = behalten(Eigene_.LevelGen, std::make_unique<TLevelGen>(Image, Autos_offen)); });
    HarryMotion = behalten(Eigene_.HarryMotion,
                           std::make_unique<THarryMotion>(spielfeld::kHarryStart.left, spielfeld::kHarryStart.top));
    OmaHarryMotion =
        behalten(Eigene_.OmaHarryMotion, std::make_unique<TOmaHarryMotion>(*IOma, *IHarrysAuto, *IHarrysAuto2));
    Kollision =
        behalten(Eigene_.Kollision, std::make_unique<TKollision>(*IAuto, *IHarry, *IOma, *IHarrysAuto, *IHarrysAuto2));
    StatusLeiste = behalten(Eigene_.StatusLeiste, std::make_unique<TStatusLeiste>(*LZeit, *LLeben, *IGameOver));
    Punkte = behalten(Eigene_.Punkte, std::make_unique<TPunkte>(Punktestand, *LPunkte));
    Highscore = behalten(Eigene_.Highscore, std::make_unique<TFHighscore>(this));
    Playermotion =
        behalten(Eigene_.Playermotion,
                 std::make_unique<TPlayermotion>(spielfeld::kWalkerStart.left, spielfeld::kWalkerStart.top, *IPlayer));
    Bild_laden(Fehler, [this] { neues_auto(); });
    if (Fehler)
        Einrichtungsfehler(Fehler);
}

void TFSpiel::Einrichtungsfehler(const std::exception_ptr& Fehler)
{
    try {
        std::rethrow_exception(Fehler);
    } catch (const tk::Error& e) {
        Einrichtungsfehler_ = QString::fromStdString(e.what());
    }
    Timer1.setInterval(0);
    if (isVisible())
        Einrichtungsfehler_zeigen();
}

void TFSpiel::Einrichtungsfehler_zeigen()
{
    if (Einrichtungsfehler_.isEmpty())
        return;
    tk::reportError(*this, std::exchange(Einrichtungsfehler_, {}));
    if (!tk::programEnding())
        Timer1.setInterval(kTimer1Intervall);
}

void TFSpiel::neues_auto()
{
    // A car picture that fails leaves the car the picture it had; the car is put in play all the same, so
    // the next key drives it (the driver does not stay on the exit spot), and the error is reported at the end.
    std::exception_ptr Fehler;
    Richtung = 'R';
    IAuto->setTop(spielfeld::kCarStart.top);
    IAuto->setLeft(spielfeld::kCarStart.left);
    Automotion->Create(IAuto->left(), IAuto->top(), *ISpielfeld);
    OmaHarryMotion->Create(*IOma, *IHarrysAuto, *IHarrysAuto2);
    Bild_laden(Fehler, [this] { IAuto->loadPicture(autoBild('R')); });
    IHarrysAuto->setLeft(spielfeld::kHarrysCarStart.left);
    IHarrysAuto->setTop(spielfeld::kHarrysCarStart.top);
    IHarrysAuto2->setLeft(spielfeld::kHarrysCar2Start.left);
    IHarrysAuto2->setTop(spielfeld::kHarrysCar2Start.top);
    Im_Auto = true;
    IAuto->setVisible(true);
    if (Fehler)
        std::rethrow_exception(Fehler);
}

bool TFSpiel::Bereit() const
{
    // Only a first set-up ended by an error other than a picture's leaves objects missing.
    return Automotion && HarryMotion && OmaHarryMotion && Kollision && StatusLeiste && Punkte && Highscore
           && Playermotion;
}

void TFSpiel::FormKeyDown(tk::Window* /*Sender*/, int Key, tk::ShiftState /*Shift*/)
{
    if (!Bereit())
        return;
    if (Im_Auto)
        Taste_im_Auto(Key);
    else
        Taste_zu_Fuss(Key);
}

void TFSpiel::Taste_im_Auto(int Key)
{
    if (Key == kLinks || Key == kRechts)
        Auto_drehen(Key);
    else if (Key == kHoch)
        Auto_vorwaerts();
}

void TFSpiel::Auto_drehen(int Key)
{
    for (const Drehung& d : kDrehungen) {
        if (d.jetzt != Richtung)
            continue;
        const char neu = Key == kLinks ? d.links : d.rechts;
        IAuto->loadPicture(autoBild(neu)); // the picture first: a failed load keeps the heading
        Richtung = neu;
        return;
    }
}

void TFSpiel::Auto_vorwaerts()
{
    // The parking test looks at the point one step ahead; the car itself moves only if it neither parks
    // there nor runs into a parked car.
    const spielfeld::Place vorn = spielfeld::moved({Automotion->GetX(), Automotion->GetY()}, Richtung, Tempo);
    bool Crash = false;
    if (Kollision->Parken(vorn.left, vorn.top, Image, Crash)) {
        IAuto->setVisible(false);
        Punkte->Geparkt();
        Playermotion->Aussteigen(Automotion->GetX(), Automotion->GetY());
        Im_Auto = false;
    } else if (!Crash) {
        Automotion->Fahren(Richtung, Tempo);
        IAuto->setLeft(Automotion->GetX());
        IAuto->setTop(Automotion->GetY());
    }
}

void TFSpiel::Taste_zu_Fuss(int Key)
{
    switch (Key) {
    case kLinks: Playermotion->Gehen('L', spielfeld::kWalkerStep); break;
    case kHoch: Playermotion->Gehen('U', spielfeld::kWalkerStep); break;
    case kRechts: Playermotion->Gehen('R', spielfeld::kWalkerStep); break;
    case kRunter: Playermotion->Gehen('D', spielfeld::kWalkerStep); break;
    default: break;
    }
    // After every key on foot, an arrow or not: on the exit spot the next car comes, or the level is done.
    if (!Playermotion->Am_Ziel())
        return;
    if (Autos_offen > 1) {
        Autos_offen = Autos_offen - 1;
        IPlayer->setVisible(false);
        Im_Auto = true;
        neues_auto();
        return;
    }
    IPlayer->setVisible(false);
    Autos_pro_Level = Autos_pro_Level + 1;
    Im_Auto = false;
    Timer1.setInterval(0);
    tk::showInformation(*this, QStringLiteral("Dieses Level ist geschafft"));
    if (tk::programEnding())
        return; // the window was closed while the box was open: no next level
    Punkte->Zeitbonus(StatusLeiste->GetMinuten(), StatusLeiste->GetSekunden(), Punktestand);
    Level = Level + 1;
    Spielaufbau();
}

void TFSpiel::Timer1Timer(tk::Timer* /*Sender*/)
{
    if (!Bereit())
        return;

    const int x = Im_Auto ? Automotion->GetX() : Playermotion->GetX();
    const int y = Im_Auto ? Automotion->GetY() : Playermotion->GetY();
    HarryMotion->Verfolgen(x, y);
    IHarry->setTop(HarryMotion->GetY());
    IHarry->setLeft(HarryMotion->GetX());
    OmaHarryMotion->Oma_gehen();
    OmaHarryMotion->Autos_fahren();
    StatusLeiste->Uhr_Takt();

    // One game over per tick: a hit in the tick whose clock ran out does not end the game a second time.
    bool vorbei = false;
    if (StatusLeiste->Zeit_um()) {
        vorbei = true;
        Spielende();
    }
    const bool getroffen =
        Kollision->Unfall(x, y, HarryMotion->GetX(), HarryMotion->GetY(), OmaHarryMotion->GetOmaX(),
                          OmaHarryMotion->GetOmaY(), OmaHarryMotion->GetHarrysAutoX(), OmaHarryMotion->GetHarrysAutoY(),
                          OmaHarryMotion->GetHarrysAuto2X(), OmaHarryMotion->GetHarrysAuto2Y());
    if (getroffen && !vorbei)
        Spielende();
}

void TFSpiel::Spielende()
{
    Timer1.setInterval(0);
    // A game-over picture that cannot be loaded is reported, but the result is still entered: the
    // player's score is not lost to a missing picture.
    try {
        StatusLeiste->Credit_weg();
    } catch (const tk::Error& e) {
        tk::reportError(*this, QString::fromStdString(e.what()));
    }
    Highscore->Eintragen(Level, Punkte->GetStand());
    tk::showModal(*Highscore);
}
