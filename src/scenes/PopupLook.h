#pragma once
// The look of the game's message boxes: a dimmed screen, a paper plaque
// with a wooden rim, the title on a wooden header, the message, and the
// buttons along the bottom. Registered with PopupAlert once at start-up.
void registerPopupLook();
