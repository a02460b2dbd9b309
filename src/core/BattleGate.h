#pragma once
// The play-time check before any battle starts (from the map board, a
// replay or the next map): with no limit set, or inside the play period,
// the play scene loads; otherwise the screen's panel shows — the enforced
// break's while the freeze runs, else the one that sets a new period.
#include <string_view>

namespace qm {
class GameObject;
}

// `setPanel` / `endPanel` may be none: a screen without the panels lets
// the player into the battle rather than keep them out with nothing
// shown, and says so in the log as `who`.
void enterBattleOrShowPlayTimePanel(qm::GameObject* setPanel, qm::GameObject* endPanel, std::string_view who);
