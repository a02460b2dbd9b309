#pragma once
// The language codes the text table is kept in and the store remembers.
// They live with the texts; everything above reaches them through core/Names.h.

struct languageName {
    static constexpr const char* English = "EN";
    static constexpr const char* Vietnamese = "VN";
    static constexpr const char* Japanese = "JP";
    // Declared only: there is no Chinese text set; the table falls back to English.
    static constexpr const char* Chinese = "CN";
};
