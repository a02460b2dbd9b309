#pragma once
// The table of defender kinds and levels, csv/Hero: one loader for the whole
// run, read on first access (csv::ProcessWide, which also gives load() and
// loadFromText()).
#include "data/Hero.h"

#include <vector>

class HeroData : public csv::ProcessWide<HeroData> {
public:
    static constexpr const char* kResource = "csv/Hero";

    std::vector<Hero> HeroList;
    static constexpr auto kList = &HeroData::HeroList;

    // The first row with that id, or none.
    const Hero* getHeroById(int id) const;
};
