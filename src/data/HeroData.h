#pragma once
// The table of defender kinds and levels, csv/Hero: one loader for the whole run, read on
// first access.
#include "data/Hero.h"

#include <string_view>
#include <vector>

class HeroData : public csv::ProcessWide<HeroData> {
public:
    static constexpr const char* kResource = "csv/Hero";

    std::vector<Hero> HeroList;

    // Reads csv/Hero (Instance() does it on first access).
    void load();
    // Replaces the rows with those of a table text.
    void loadFromText(std::string_view text);

    // The first row with that id, or none.
    const Hero* getHeroById(int id) const;
};
