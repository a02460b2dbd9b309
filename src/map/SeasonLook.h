#pragma once
// A model that dresses for the world it stands in: a tree keeps its trunk
// and shape everywhere but wears spring leaves in the first world and
// autumn leaves in the second. `looks` names one child per world (paths
// below this object, "Model/Spring"); the one for the world being played is
// shown and the others are hidden. A world past the list keeps the last look.
#include <string>
#include <vector>

#include "platform/Component.h"

class SeasonLook : public qm::Component {
public:
    std::vector<std::string> looks;

    void Awake() override { apply(); }
    // Shows the look of a world, hides the others.
    void show(int world);
    // The world being played (the map builder's current world).
    void apply();
};

// Lets templates name "SeasonLook" (settings: "looks", a list of child paths).
void registerSeasonLook();
