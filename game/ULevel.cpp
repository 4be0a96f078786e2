// The game window with its controls, the game state and the game's per-level objects.
#include "game/ULevel.h"

#include "game/FSpielDescription.h"
#include "toolkit/Dialogs.h"

TFSpiel::TFSpiel()
    : tk::Window(spielFrame(), nullptr), Timer1(*this, 5)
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

    // The creation event runs before the window is first shown; an error in it is reported and the window opens.
    tk::guarded(this, [this] { FormCreate(this); });
}

void TFSpiel::FormCreate(QObject* /*Sender*/)
{
}
