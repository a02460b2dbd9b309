#pragma once
// One playable map (a row of csv/MapLevel): id = 100101 + 100 x map +
// 100000 x world, both 0-based.
#include "data/CsvTable.h"

#include <span>
#include <string>

struct MapLevel {
    int id = 0;
    std::string mapname;
    int mapid = 0;
    int minmapid = 0;
    int type = 0;
    std::string tmx;
    float difficult = 0;  // file: tenths
    int nextLevelId = 0;
    int missionId = 0;
    int energyCost = 0;
    int teemoHp = 0;          // the Mother Tree's lives at the start
    int startMushuroom = 0;   // the player's mushrooms at the start
    int goldNum = 0;
    int diamondPer = 0;
    int diamondNum = 0;
    int mapType = 0;
    int mapTime = 0;
    int mapGift = 0;

    static std::span<const csv::Column<MapLevel>> columns();
};
