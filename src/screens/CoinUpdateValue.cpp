/*
 * Polls the coin count; Start draws it unconditionally because a count of 0 equals currentCoin's
 * initial value and Update would skip it.
 */
#include "screens/CoinUpdateValue.h"

#include <string>

#include "storage/HeroManage.h"

void CoinUpdateValue::Start() { show(HeroManage::COIN()); }

void CoinUpdateValue::Update() {
    const int coins = HeroManage::COIN();
    if (coins != currentCoin) show(coins);
}

void CoinUpdateValue::show(int coins) {
    currentCoin = coins;
    if (auto* label = GetComponent<qm::ui::Label>()) label->text = std::to_string(coins);
}
