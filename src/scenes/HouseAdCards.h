#pragma once
// The game's own advert cards, drawn for the house advertising service in
// the loaded scene: a small banner at the bottom centre and a full-screen
// card that one tap closes. Each tells of the game itself (the autumn
// season still to open, rating the game); nothing comes from outside.
namespace qm {
class GameObject;
}

// Draws the house service's cards under `safeArea` from now on (the last
// scene that asked keeps them). Nothing happens with another service.
void showHouseAdsIn(qm::GameObject* safeArea);
