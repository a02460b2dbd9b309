#pragma once
// The map selection ("SelectIndex"): the twenty maps of the current world
// with their state, the way into a battle past the play-time check, and back
// to the world selection by the back button or the device's Back key.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class SelectMapManager : public qm::Component {
public:
    static inline qm::Handle<SelectMapManager> Instance;

    // Set in the scene.
    std::vector<qm::Handle<qm::GameObject>> lstBtnLevel;
    qm::Handle<qm::GameObject> panelMapList;
    qm::Handle<qm::ui::Label> textSelectedMap;
    qm::Handle<qm::GameObject> SetPlaytimePlanel;
    qm::Handle<qm::GameObject> EndPlaytimePlanel;
    // The current world's name as the title shows it.
    std::string curWorldName;

    void Awake() override { Instance = this; }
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
    // The choice is made: into the battle, unless the play-time limit
    // keeps the player out.
    void OnClickOkTeemoSkill();
};
