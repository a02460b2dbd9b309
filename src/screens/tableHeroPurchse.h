#pragma once
// The frame of the defender table: the coins the player has and the
// defender information sheet it opens.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class HeroInfoTable;

class tableHeroPurchse : public qm::Component {
public:
    static inline qm::Handle<tableHeroPurchse> instance;

    qm::Handle<HeroInfoTable> popupHeroInfo;
    qm::Handle<qm::ui::Label> coinText;

    void Awake() override { instance = this; }
    void ShowHeroInfo(int idhero);
    void updateCoinText();
};
