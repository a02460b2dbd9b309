/*
 * Registers the components of defenders and their attacks under string names. Some registrations
 * carry a function that copies named template settings into the component's fields; the others
 * give the name alone. The name and key strings are the link to the templates, so a change here
 * has to be matched there.
 */
#include "battle/AttackModel.h"
#include "battle/BattleComponents.h"
#include "battle/BulletSkillController.h"
#include "battle/DragonModel.h"
#include "battle/HeroButton.h"
#include "battle/HeroModel.h"
#include "battle/destroyObj.h"
#include "battle/jinxBulletSkillOffSprite.h"
#include "platform/ComponentRegistry.h"

void registerHeroComponents() {
    using qm::ComponentRegistry;
    using qm::TemplateSettings;
    // A defender reads everything from its Hero row, found by its name.
    ComponentRegistry::add<HeroModel>("HeroModel");
    // The setting's key and the field have different names: headDragon fills headPath.
    ComponentRegistry::add<DragonModel>("DragonModel", [](DragonModel& d, const TemplateSettings& s) {
        s.read("headDragon", d.headPath);
    });
    ComponentRegistry::add<HeroButton>("HeroButton");
    // Attack objects are set up by their defender; the template only attaches them.
    ComponentRegistry::add<AttackModel>("AttackModel");
    ComponentRegistry::add<BulletSkillController>("BulletSkillController",
                                                  [](BulletSkillController& b, const TemplateSettings& s) {
                                                      // These keys are spelled like the fields they fill,
                                                      // damg included, so renaming a field does not call
                                                      // for renaming its key.
                                                      s.read("damg", b.damg);
                                                      s.read("speed", b.speed);
                                                      s.read("isSlow", b.isSlow);
                                                  });
    ComponentRegistry::add<jinxBulletSkillOffSprite>("jinxBulletSkillOffSprite",
                                                     [](jinxBulletSkillOffSprite& j, const TemplateSettings& s) {
                                                         // The settings go into path fields, so the template
                                                         // gives the places of these parts and not the
                                                         // objects themselves.
                                                         s.read("rocket", j.rocketPath);
                                                         s.read("smoke", j.smokePath);
                                                         s.read("partical", j.particalPath);
                                                     });
    ComponentRegistry::add<destroyObj>("destroyObj");
}
