#pragma once
// Names the whole game shares: object tags, language codes and scene names.

struct tagName {
    static constexpr const char* hero = "hero";
    static constexpr const char* enemy = "enemy";
};

#include "text/LanguageName.h"

struct sceneName {
    static constexpr const char* start = "Start";
    static constexpr const char* season = "SelectWorld";
    static constexpr const char* index = "SelectIndex";
    static constexpr const char* play = "Gameplay2";
};
