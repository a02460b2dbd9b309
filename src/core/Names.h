#pragma once
// Names the whole game shares: object tags, language codes and scene names.

struct tagName {
    static constexpr const char* hero = "hero";
    static constexpr const char* enemy = "enemy";
};

struct languageName {
    static constexpr const char* English = "EN";
    static constexpr const char* Vietnamese = "VN";
    static constexpr const char* Japanese = "JP";
    // Declared only: there is no Chinese text set; the table falls back to English.
    static constexpr const char* Chinese = "CN";
};

struct sceneName {
    static constexpr const char* start = "Start";
    static constexpr const char* season = "SelectWorld";
    static constexpr const char* index = "SelectIndex";
    static constexpr const char* play = "Gameplay2";
};
