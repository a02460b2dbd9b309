/*
 * Ties the soldier table's columns to Monster and looks a kind up by id; the numbers are whole and
 * unscaled, so hp 120 in the file is 120 here.
 */
#include "data/MonsterData.h"

std::span<const csv::Column<Monster>> Monster::columns() {
    static const csv::Column<Monster> list[] = {
        {"id", &Monster::id},
        {"resource", &Monster::resource},
        {"action", &Monster::action},
        {"hp", &Monster::hp},
        {"speed", &Monster::speed},
        {"mushroom", &Monster::mushroom},
        {"gold", &Monster::gold},
        {"damage", &Monster::damage},
        {"resistance", &Monster::resistance},
    };
    return list;
}

const Monster* MonsterData::getMonsterById(int id) const { return csv::findById(MonsterList, id); }
