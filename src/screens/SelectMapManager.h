#pragma once
// The map selection ("SelectIndex"): the twenty maps of the current world
// with their state; a map that may be played leads on to the defender table,
// then to the Mother Tree's skills, then into the battle past the play-time
// check. Back returns to the world selection.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class HeroSelect;
class TeemoSkillTable;

class SelectMapManager : public qm::Component {
public:
    static inline qm::Handle<SelectMapManager> Instance;

    // Set in the scene.
    std::vector<qm::Handle<qm::GameObject>> lstBtnLevel;
    qm::Handle<qm::GameObject> panelMapList;
    qm::Handle<qm::GameObject> HeroTable;
    qm::Handle<HeroSelect> shopScript;
    qm::Handle<qm::GameObject> TeemoSkillTable;
    qm::Handle<::TeemoSkillTable> TeemoSkillScript;
    qm::Handle<qm::ui::Label> textSelectedMap;
    qm::Handle<qm::GameObject> SetPlaytimePlanel;
    qm::Handle<qm::GameObject> EndPlaytimePlanel;
    // The current world's name as the title shows it.
    std::string curWorldName;

    // Registers itself and hands the skill table its OK and close.
    void Awake() override;
    void Start() override;
    void Update() override;

    // " Spring", " Autumn", or "---" for a world without a season yet.
    static std::string worldName(int world);
    // "Season 1: Spring" in the player's language.
    void setTitleWithWorld();
    // A map may be started: any map of a world before the furthest one, and
    // in the furthest world the maps up to the last one opened.
    bool isMapOpen(int idLevel) const;

    // Buttons.
    void SelectMapBtnClick(int idLevel);
    void OnClickBack();
    // From the defender table.
    void afterClickOkHeroTable();
    void afterCloseHeroTabel();
    // From the skill table: into the battle, unless the play-time limit
    // keeps the player out; or back to the defender table.
    void OnClickOkTeemoSkill();
    void OnClickCloseTeemoSkill();

    // What the Back key does on this screen: closes the top message box,
    // then the open sheet or panel, then the screen.
    void back();

private:
    void wireSkillTable();
};
