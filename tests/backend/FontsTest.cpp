// Text cut into pieces by the face that draws it, with the fonts installed
// on this machine.
#include "backend/Fonts.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Fonts of two families, or the test has nothing to tell apart.
bool twoFaces(const Fonts& fonts) {
    return !fonts.file(Fonts::Face::Latin).empty() && fonts.file(Fonts::Face::Latin) != fonts.file(Fonts::Face::Japanese);
}

// An open Japanese face costs far more than a Latin one: text that needs
// none opens none, at any size; the first character that needs it opens it
// and goes in a piece of that face.
TEST(Fonts, TheOtherFaceOpensOnlyForACharacterTheFirstLacks) {
    LogCapture log;
    Fonts fonts;
    if (!fonts.init() || !twoFaces(fonts)) GTEST_SKIP() << "needs a Latin and a Japanese font installed";
    // The phone build finds its fonts in the page's data, which the unit
    // tests under node do not load (the font check there reads the cut fonts).
    if (!fonts.font(Fonts::Face::Latin, fontPixelSize(24), {})) GTEST_SKIP() << "the fonts it names cannot be opened here";
    for (float size : {19.f, 24.f, 64.f}) {
        const auto pieces = fonts.pieces("Wave 3: Tiếng Việt, 1600 gold!", "latin", size, {});
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].font, fonts.font(Fonts::Face::Latin, fontPixelSize(size), {}));
    }
    EXPECT_EQ(fonts.openCount(), 3u);  // one Latin face a size

    // (ASCII after it stays in the piece it is in.)
    const auto mixed = fonts.pieces("Elf 森の守り手 wins", "latin", 24, {});
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].font, fonts.font(Fonts::Face::Latin, 24, {}));
    EXPECT_EQ(mixed[1].font, fonts.font(Fonts::Face::Japanese, 24, {}));
    EXPECT_EQ(mixed[1].text, "森の守り手 wins");
    EXPECT_EQ(fonts.openCount(), 4u);
}

} // namespace
} // namespace qm
