#pragma once
// Keeps a coin label showing the player's coins: set before the label's
// first frame, and again in any frame the coins differ from what it shows
// (a reward paid, a purchase in the skill shop).
#include "platform/Component.h"
#include "platform/ui/Label.h"

class CoinUpdateValue : public qm::Component {
public:
    int currentCoin = 0;

    void Start() override;
    void Update() override;

private:
    void show(int coins);
};
