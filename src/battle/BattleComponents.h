#pragma once
// The battle's component kinds, registered by name for templates. Each
// group lives beside its classes; registerBattleComponents() calls them all.
void registerBattleComponents();
void registerControllerComponents();  // GridController, GamePlayController, trees, skills, texts
void registerMonsterComponents();     // MonsterModel, HealthBarController
void registerHeroComponents();        // HeroModel, DragonModel, AttackModel and the attack helpers
