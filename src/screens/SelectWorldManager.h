#pragma once
// The world selection ("SelectWorld"): one button per world (season), open
// ones lead on to that world's maps; the back button and the device's Back
// key return to the title screen.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Routine.h"

class SelectWorldManager : public qm::Component {
public:
    static inline qm::Handle<SelectWorldManager> I;

    // Set in the scene: the world buttons and their lock pictures, in world order.
    std::vector<qm::Handle<qm::GameObject>> worlds;
    std::vector<qm::Handle<qm::GameObject>> lockImg;
    // The gift panel of the first visit, and a text of the scene no code touches.
    qm::Handle<qm::GameObject> giftSkillFirst, textComingSoon;
    // Worlds that can be played at all.
    int limitWorldMap = 2;
    // The highest world the player may open; worked out when the screen opens.
    int maxPassedLevelWorld = 1;

    void Awake() override { I = this; }
    void Start() override;
    void Update() override;

    // World `id` can be opened: every world before it is passed.
    bool isWorldOpen(int id) const;

    // Buttons.
    void OnClickSelectWorldBtn(int id);
    void OnClickBack();
    void OnClickOkGiftSkillFirst();

private:
    qm::Routine IE_loadMapSelection();
};
