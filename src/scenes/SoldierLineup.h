#pragma once
// The kingdom's soldiers and the effects that land on them, lined up on
// the first world's ground for a look: `quillmere --scene Soldiers` shows
// them as the battle's camera does (phone size), `--scene SoldiersClose`
// from near by. Each kind stands twice, facing the camera and walking to
// the right; below them footmen wear each status effect, and the one-shot
// effects (strike, Mother Tree wound, death) replay every few seconds.
// QM_LINEUP_FOCUS="x,z,distance" points the near camera at one spot, e.g.
// QM_LINEUP_FOCUS="60,25,70" for the bosses.

namespace scenes {

inline constexpr const char* kSoldiers = "Soldiers";
inline constexpr const char* kSoldiersClose = "SoldiersClose";

void buildSoldierLineup();
void buildSoldierLineupClose();

// Registers both scenes (when not yet there).
void registerSoldierLineup();

} // namespace scenes
