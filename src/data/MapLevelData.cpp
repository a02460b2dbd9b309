/*
 * Ties the columns of the map table to the fields of MapLevel and looks a map up by its id.
 */
#include "data/MapLevelData.h"

std::span<const csv::Column<MapLevel>> MapLevel::columns() {
    // The order has to match the file's header line too, since the table check compares both name
    // by name. Only difficult is scaled: 15 in the file is 1.5 here.
    static const csv::Column<MapLevel> list[] = {
        {"id", &MapLevel::id},
        {"mapname", &MapLevel::mapname},
        {"mapid", &MapLevel::mapid},
        {"minmapid", &MapLevel::minmapid},
        {"type", &MapLevel::type},
        {"tmx", &MapLevel::tmx},
        {"difficult", &MapLevel::difficult, 10.0f},
        {"nextLevelId", &MapLevel::nextLevelId},
        {"missionId", &MapLevel::missionId},
        {"energyCost", &MapLevel::energyCost},
        {"teemoHp", &MapLevel::teemoHp},
        {"startMushuroom", &MapLevel::startMushuroom},
        {"goldNum", &MapLevel::goldNum},
        {"diamondPer", &MapLevel::diamondPer},
        {"diamondNum", &MapLevel::diamondNum},
        {"mapType", &MapLevel::mapType},
        {"mapTime", &MapLevel::mapTime},
        {"mapGift", &MapLevel::mapGift},
    };
    return list;
}

const MapLevel* MapLevelData::getMapLevelById(int id) const { return csv::findById(MapLevelList, id); }
