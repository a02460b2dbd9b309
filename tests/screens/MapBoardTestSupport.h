#pragma once
// The map board played headless: a fresh player (progress, roster and
// coins), the SelectIndex scene opened, and the pieces a player looks at:
// the map buttons, the defender table's cards and chosen icons, the skill
// shop's buttons, the message box on top.
#include <string>

#include "core/GS.h"
#include "core/Names.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "screens/HeroInfoTable.h"
#include "screens/HeroSelect.h"
#include "screens/ItemChoose.h"
#include "screens/ItemHero.h"
#include "screens/PopupAlert.h"
#include "screens/SelectMapManager.h"
#include "screens/TeemoSkillTable.h"
#include "screens/tableHeroPurchse.h"
#include "storage/HeroManage.h"
#include "storage/KvUserInfo.h"

#include "scenes/SceneTestSupport.h"

namespace qm::test {

inline GameObject* child(GameObject* root, const char* path) {
    Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// The shown object of that name that was made first.
inline GameObject* buttonOf(const char* name) {
    for (const auto& o : Engine::objects())
        if (o->name == name && o->activeInHierarchy() && !o->destroyPending()) return o.get();
    return nullptr;
}

class MapBoardTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        HeroManage::resetForTests();
        KvUserInfo::resetForTests();
        // The board as a player who has been through the first map's
        // tutorial sees it: no tutorial sheet over the defender table.
        GS::ensureLoaded();
        GS::guideStep = GS::EndGuideStep;
    }
    void TearDown() override {
        HeroManage::resetForTests();
        KvUserInfo::resetForTests();
        SceneTest::TearDown();
    }

    static SelectMapManager& board() { return *SelectMapManager::Instance.get(); }
    static HeroSelect& table() { return *board().shopScript.get(); }
    static TeemoSkillTable& shop() { return *board().TeemoSkillScript.get(); }
    static HeroInfoTable& sheet() { return *HeroInfoTable::ins.get(); }
    static std::string title() { return board().textSelectedMap->text; }

    // The board's button of map `id` (0-based).
    static GameObject* mapButton(int id) { return board().lstBtnLevel.at(static_cast<size_t>(id)).get(); }
    // Opens the board and chooses map `id`.
    void openMap(int id = 0) {
        open(sceneName::index);
        tap(mapButton(id));
        frames(1);  // the table's first frame fills it
    }

    // A defender kind's card (the list scrolled so that it shows).
    static GameObject* card(int heroId) {
        ItemHero* item = table().itemOf(heroId);
        if (!item) return nullptr;
        if (auto* scroll = item->gameObject()->parentObject()->parentObject()->parentObject()->GetComponent<ui::ScrollRect>()) {
            scroll->setNormalizedPosition({heroId >= 40051 ? 1.0f : 0.0f, 0});
            Engine::step(Engine::kFixedStep);
        }
        return item->gameObject();
    }
    static ItemHero& item(int heroId) { return *table().itemOf(heroId); }
    static GameObject* chosenIcon(int heroId) {
        for (const auto& h : table().listHeroChoose)
            if (h && h->IDHero == heroId && !h->gameObject()->destroyPending()) return h->gameObject();
        return nullptr;
    }
    static std::vector<int> chosenRow() {
        std::vector<int> ids;
        for (const auto& h : table().listHeroChoose)
            if (h) ids.push_back(h->IDHero);
        return ids;
    }

    // The message box on top, or none.
    template <class Box>
    static Box* topBox() {
        Box* found = nullptr;
        for (const auto& o : Engine::objects())
            if (auto* box = o->GetComponent<Box>(); box && !o->destroyPending()) found = box;
        return found;
    }
    static PopupOkScript* okBox() { return topBox<PopupOkScript>(); }
    static PopupYesNo* yesNoBox() { return topBox<PopupYesNo>(); }

    // The roster as a new run would read it from the store.
    static HeroManage& storedRoster() {
        HeroManage::resetForTests();
        return HeroManage::Instance();
    }
};

} // namespace qm::test
