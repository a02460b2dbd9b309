/*
 * Ties the columns of the hero table to the fields of Hero and looks rows up by id. The list is a
 * function static, so the span handed out stays valid after the call.
 */
#include "data/HeroData.h"

std::span<const csv::Column<Hero>> Hero::columns() {
    // A number after the field is the file's scale: atkSpeed 15 in the file is 1.5 here, and
    // skillper 25 is 0.25.
    static const csv::Column<Hero> list[] = {
        {"id", &Hero::id},
        {"heroType", &Hero::heroType},
        {"resource", &Hero::resource},
        {"heroPic", &Hero::heroPic},
        {"heroName", &Hero::heroName},
        {"name", &Hero::name},
        {"heroInfo", &Hero::heroInfo},
        {"heroDetail", &Hero::heroDetail},
        {"skillDetail", &Hero::skillDetail},
        {"level", &Hero::level},
        {"buildCost", &Hero::buildCost},
        {"sellPrice", &Hero::sellPrice},
        {"atkPower", &Hero::atkPower},
        {"atkSpeed", &Hero::atkSpeed, 10.0f},
        {"atkRange", &Hero::atkRange},
        {"normalAtk", &Hero::normalAtk},
        {"skill", &Hero::skill},
        {"skillper", &Hero::skillper, 100.0f},
        {"bones", &Hero::bones},
    };
    return list;
}

const Hero* HeroData::getHeroById(int id) const { return csv::findById(HeroList, id); }
