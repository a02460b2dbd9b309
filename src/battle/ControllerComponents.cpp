#include "battle/BattleComponents.h"
#include "battle/GenMonsterSymbol.h"
#include "battle/HPTimo.h"
#include "battle/skill_timo_controller.h"
#include "platform/ComponentRegistry.h"

void registerControllerComponents() {
    using qm::ComponentRegistry;
    using qm::TemplateSettings;
    // The lives counter and the spawn marker may come with a template.
    ComponentRegistry::add<HPTimo>("HPTimo");
    ComponentRegistry::add<GenMonsterSymbol>("GenMonsterSymbol");
    // A skill count label says which slot it shows.
    ComponentRegistry::add<SetTextSkillTimoAtStartGame>(
        "SetTextSkillTimoAtStartGame",
        [](SetTextSkillTimoAtStartGame& t, const TemplateSettings& s) { s.read("id_order", t.id_order); });
}
