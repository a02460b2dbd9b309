#pragma once
// The defender table of the map board: the eight defender kinds, owned or
// for sale, and the row of those chosen for the map (at most five). OK goes
// on to the Mother Tree's skills, close back to the maps.
#include <array>
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"

class ItemHero;
class ItemChoose;

class HeroSelect : public qm::Component {
public:
    static inline qm::Handle<HeroSelect> Instance;

    std::vector<qm::Handle<ItemHero>> listHero;
    std::vector<qm::Handle<ItemChoose>> listHeroChoose;
    std::array<int, 8> idHeroList{40011, 40021, 40031, 40041, 40051, 40061, 40071, 40081};
    // Where the chosen icons and the list items go.
    qm::Handle<qm::GameObject> bg1Parent, listParent;
    // Make a chosen icon / a list item under the given parent (set by the scene).
    std::function<ItemChoose*(qm::GameObject* parent)> itemSelectedHero;
    std::function<ItemHero*(qm::GameObject* parent)> itemHeroInList;

    void Awake() override { Instance = this; }
    void Start() override;

    // Buttons.
    void onClickOk();
    void onClickClose1();

    void AddHeroSelected(int idHero);
    // Takes the first icon of that defender out of the chosen row.
    void removeHeroInSelectedPanel(int idHero1);
    // Marks the list item of that defender as not chosen (and the roster with it).
    void updateStatusHeroListRemove(int idHero1);
    ItemHero* itemOf(int idHero) const;
};
