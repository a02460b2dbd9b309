/*
 * Makes the soldier, tree, health bar and reward text components available to ComponentRegistry by
 * name, and tells it which template settings fill the fields of the last two.
 */
#include "battle/BattleComponents.h"

#include "battle/HealthBarController.h"
#include "battle/ItemModel.h"
#include "battle/MonsterModel.h"
#include "battle/dieMushroom.h"
#include "platform/ComponentRegistry.h"

void registerMonsterComponents() {
    using qm::ComponentRegistry;
    using qm::TemplateSettings;
    ComponentRegistry::add<MonsterModel>("MonsterModel");
    ComponentRegistry::add<ItemModel>("ItemModel");
    // The callback gets the bar by reference, so each read can write straight into a field; key
    // and field name may differ, as with "BarEnemy" and pathBarEnemy.
    ComponentRegistry::add<HealthBarController>(
        "HealthBarController", [](HealthBarController& bar, const TemplateSettings& s) {
            s.read("BarEnemy", bar.pathBarEnemy);
            s.read("BarTree", bar.pathBarTree);
            s.read("BGBar", bar.pathBGBar);
            s.read("bgEnemy", bar.pathBgEnemy);
            s.read("bgTree", bar.pathBgTree);
            s.read("textEnemyHP", bar.pathTextEnemyHP);
            s.read("textTreeHP", bar.pathTextTreeHP);
        });
    ComponentRegistry::add<dieMushroom>("dieMushroom", [](dieMushroom& text, const TemplateSettings& s) {
        s.read("holdTime", text.holdTime);
        s.read("fadeTime", text.fadeTime);
    });
}
