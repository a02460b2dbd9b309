#pragma once
// The battle's physics layers and which of them meet.
//   0  cells, trees ("item"), the touch volumes "Dummy3D" of monsters
//      ("enemy") and defenders ("hero")
//   5  the screen's interface
//   6  attacks and the defenders' range spheres (taps never hit them)
// Attacks and range spheres meet layer 0 only; nothing else needs contacts.
namespace battle_layers {
inline constexpr int kDefault = 0;
inline constexpr int kUI = 5;
inline constexpr int kAttack = 6;
// Tap rays: everything but the attack layer.
inline constexpr int kTapMask = ~(1 << kAttack);
} // namespace battle_layers

// Sets the collision matrix for a battle; called when the battle world is built.
void declareBattleLayers();
