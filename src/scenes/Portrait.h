#pragma once
// One defender's portrait, for the build buttons and the defender sheets:
// the defender template's model alone (none of its battle behaviour), frozen
// in its idle pose, seen three-quarters from the front and framed
// head-and-shoulders (a tower from its upper storeys) on a soft round
// backdrop in its kind's colour, with one gold gem a level below it as the
// model's base carries them. `quillmere --scene Portrait --size 128x128`
// shows the defender QM_PORTRAIT_ID names (40011 when unset);
// content/tools/make_avatars.sh renders every defender into assets/avartar.

#include <string>

namespace scenes {

inline constexpr const char* kPortrait = "Portrait";
// The environment variable that picks the defender.
inline constexpr const char* kPortraitIdVariable = "QM_PORTRAIT_ID";

// The portrait of the defender `heroId` (its template
// Map/MapItem/Hero/<id>). Without such a template it logs
// "Portrait: no defender template for <id>" and shows only the backdrop.
void buildPortrait(int heroId);
// The portrait of the defender QM_PORTRAIT_ID names; a value that is not a
// number is logged and nothing but the backdrop shows.
void buildPortraitFromEnvironment();

// The name of the portrait's model root: the defender's id.
std::string portraitModelName(int heroId);

// Registers the scene (when not yet there).
void registerPortrait();

} // namespace scenes
