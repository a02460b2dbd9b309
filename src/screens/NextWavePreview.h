#pragma once
// The HUD's look at the wave being announced: while the start lights burn,
// before the wave walks, it lists per path which soldier kinds come and how
// many ("Path 1: Scout x6, Footman x4"), from the level's wave table. It
// hides once the wave spawns and when the battle is over.
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/ui/Label.h"

class NextWavePreview : public qm::Component {
public:
    // The panel that shows and hides, and its lines.
    qm::Handle<qm::GameObject> panel;
    qm::Handle<qm::ui::Label> title, lines;

    void Update() override;

    // The lines for a wave of a level over its paths (1 to numPaths); empty
    // when the wave has no row on any path.
    static std::string previewLines(int levelId, int wave, int numPaths);
    // One path's line from its wave row's groups ("monsterId_count" joined
    // by "|"): each kind once, with its counts summed, in the order they come.
    static std::string groupsText(const std::string& groups);
    // A soldier kind's name in the current language, from its model's action.
    static std::string kindName(int monsterId);

private:
    int shownWave_ = -1;
};
