#pragma once
// One soldier kind (a row of csv/Monster), referenced by the wave lists.
#include "data/CsvTable.h"

#include <span>
#include <string>

struct Monster {
    int id = 0;
    std::string resource;
    std::string action;  // its object template is "monster/" + action
    int hp = 0;          // base health, times the difficulty of its wave row
    int speed = 0;       // table units per second; / GS::numMap gives world units
    int mushroom = 0;    // paid to the player for the kill
    int gold = 0;
    int damage = 0;
    int resistance = 0;

    static std::span<const csv::Column<Monster>> columns();
};
