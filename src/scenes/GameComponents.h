#pragma once
// Every component kind the game's templates name, registered in one call.
// The game, the developer tool, the simulator and the tests make it before
// any template is loaded, so no template is ever cached without its
// components. Calling it again changes nothing.
void registerGameComponents();
