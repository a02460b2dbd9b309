/*
 * Builds the defender sheet: picture, name and level buttons on the left, and the figures in
 * columns on the right. Two components share the popup's root: HeroInfoTable receives the labels,
 * images and button presses, and LanguageHeroInfo receives the labels it has to handle for the
 * chosen language. Most labels start empty, as the sheet only prepares their places. The language
 * is applied as the last step, because by then all the labels are registered.
 */
#include "scenes/HeroInfoSheet.h"

#include <string>

#include "platform/ui/Button.h"
#include "scenes/KitWidgets.h"
#include "scenes/SceneKit.h"
#include "screens/HeroButtonFace.h"
#include "screens/HeroInfoTable.h"
#include "text/LanguageHeroInfo.h"
#include "text/TxtTrans.h"

namespace scenes {
namespace {

using namespace qm;
using namespace qm::ui;
using namespace kit;

constexpr Vector2 kSheet{1080, 604};
// The heights are tuned to fit the right panel, so check the sums given at the columns below
// before changing one.
constexpr float kColumn = 372, kLine = 47, kGeneralLine = 38, kFont = 18;

// Adds one row and returns its label. The line is passed by reference because add moves it on,
// which puts the next row beneath this one. The label is also entered in the fontOnly list, so
// rows made here need no separate registration.
Label* sheetLine(GameObject* parent, Line& line, const char* name, LanguageHeroInfo* words, float height = kLine) {
    GameObject* box = createUIObject(std::string(name) + "Box", parent);
    line.add(box, {kColumn, height});
    Label* label = addLabel(box, name, "", kFont, colour::ink, TextAnchor::MiddleLeft);
    words->fontOnly.emplace_back(label);
    return label;
}

// The level number serves as both object name and caption. The press is given as a member function
// pointer, so the three buttons share this code, and the face argument receives the image that
// belongs to this level.
GameObject* levelButton(GameObject* parent, int level, HeroInfoTable* sheet, void (HeroInfoTable::*press)(),
                        Handle<Image>& face) {
    GameObject* button = makeButton(parent, "BtnL" + std::to_string(level), "Text",
                                    "<b>" + std::to_string(level) + "</b>", {64, 64},
                                    lookOf(colour::gold, rgb("#c98f1c"), 32, 18), call(sheet, press));
    // Relies on makeButton naming the inner part Face; the result is used without a test.
    face = button->transform()->Find("Face")->gameObject()->GetComponent<Image>();
    return button;
}

} // namespace

HeroInfoTable* buildHeroInfoSheet(GameObject* safeArea) {
    GameObject* face = makePopup(safeArea, "popupHeroInfo", kSheet);
    // makePopup returns the inner face, and the popup itself is two levels up. The components go
    // there, so a search from the sheet's own object, as the map guide makes, reaches the buttons
    // inside.
    GameObject* root = face->parentObject()->parentObject();
    auto* sheet = root->AddComponent<HeroInfoTable>();
    auto* words = root->AddComponent<LanguageHeroInfo>();
    sheet->colourSelect = colour::gold;
    sheet->colourNonselect = rgb("#c9bfa8");

    // Left: who it is, at which level.
    GameObject* left = createUIObject("Left", face);
    place(left, {0, 1}, {0, 1}, {12, -14}, {262, 560});
    GameObject* title = createUIObject("Title", left);
    place(title, {0.5f, 1}, {0.5f, 1}, {0, 0}, {290, 44});
    sheet->txtTitle = addLabel(title, "txtTitle", "", 30, colour::ink);
    words->fontOnly.emplace_back(sheet->txtTitle);

    GameObject* stage = createUIObject("HeroStage", left);
    place(stage, {0.5f, 1}, {0.5f, 1}, {0, -52}, {184, 184});
    addPanel(stage, colour::wood, 30)->raycastTarget = false;
    GameObject* portrait = createUIObject("Portrait", stage);
    // Each layer is inset in the one before, by 6 and then by 4, so the wood and the portrait
    // colour show as rims around the picture.
    portrait->GetComponent<RectTransform>()->fillParent(6);
    addPanel(portrait, HeroButtonFace::kindColour(40011), 24)->raycastTarget = false;
    GameObject* picture = createUIObject("Picture", portrait);
    picture->GetComponent<RectTransform>()->fillParent(4);
    sheet->imgHero = addPanel(picture, {1, 1, 1, 1}, 20);
    sheet->imgHero->raycastTarget = false;
    sheet->HeroStage = stage;

    IconButton prev = makeIconButton(left, "BtnPrev", 52, colour::wood, colour::woodDark, call(sheet, &HeroInfoTable::press_Prev));
    // The arrows are level with the middle of the portrait stage: its top is at -52 and half its
    // height is 92, which gives -144. Move them if the stage moves.
    place(prev.button, {0, 1}, {0, 0.5f}, {0, -144}, {52, 52});
    addLabel(prev.face, "Glyph", "<b><</b>", 34, colour::cream);
    IconButton next = makeIconButton(left, "BtnNext", 52, colour::wood, colour::woodDark, call(sheet, &HeroInfoTable::press_Next));
    place(next.button, {1, 1}, {1, 0.5f}, {0, -144}, {52, 52});
    addLabel(next.face, "Glyph", "<b>></b>", 34, colour::cream);

    GameObject* name = createUIObject("Name", left);
    place(name, {0.5f, 1}, {0.5f, 1}, {0, -248}, {290, 40});
    sheet->txtname = addLabel(name, "txtname", "", 24, colour::ink);
    words->fontOnly.emplace_back(sheet->txtname);

    GameObject* levelTitle = createUIObject("LevelTitle", left);
    place(levelTitle, {0.5f, 1}, {0.5f, 1}, {0, -300}, {290, 34});
    words->Level = addLabel(levelTitle, "Level", TxtTrans::d02_Level, 24, colour::wood);
    // The start of -116 centres the row: three buttons of 64 and two gaps of 20 make 232, and half
    // of that is 116. Another button or a different gap needs a new start.
    Line levels({0.5f, 1}, {-116, -340}, Line::Axis::Across, 20);
    levels.add(levelButton(left, 1, sheet, &HeroInfoTable::pressLevel1, sheet->btnL1), {64, 64});
    levels.add(levelButton(left, 2, sheet, &HeroInfoTable::pressLevel2, sheet->btnL2), {64, 64});
    levels.add(levelButton(left, 3, sheet, &HeroInfoTable::pressLevel3, sheet->btnL3), {64, 64});

    GameObject* close = makeButton(left, "BtnCloseInfo", "btnCloseInfo", "<b>" + trimmed(TxtTrans::b04_Close) + "</b>",
                                   {220, 72}, lookOf(colour::wood, colour::woodDark), call(sheet, &HeroInfoTable::pressClose));
    place(close, {0.5f, 0}, {0.5f, 0}, {0, 6}, {220, 72});
    // Finds the caption through the label name given above; the two strings have to agree.
    if (Transform* caption = close->transform()->Find("Face/btnCloseInfo"))
        words->btnCloseInfo = caption->gameObject()->GetComponent<Label>();

    // Right: the numbers, on a lighter sheet.
    GameObject* right = createUIObject("Right", face);
    // Room for two columns of 372 with 12 at either side: the first runs from 12 to 384, the
    // second from 384 to 756, in a width of 768.
    place(right, {1, 1}, {1, 1}, {-14, -12}, {2 * kColumn + 24, 572});
    addPanel(right, colour::cream, 22)->raycastTarget = false;

    // Two rows of 38 from -8 end at -84, the rule follows at -88 and is 3 thick, and the columns
    // below start at -96. A third row here would run into them.
    Line general({0, 1}, {12, -8}, Line::Axis::Down, 0);
    sheet->txtbuildCost = sheetLine(right, general, "txtbuildCost", words, kGeneralLine);
    sheet->txtSpeed = sheetLine(right, general, "txtSpeed", words, kGeneralLine);
    Line general2({0, 1}, {kColumn + 12, -8}, Line::Axis::Down, 0);
    sheet->txtSell = sheetLine(right, general2, "txtSell", words, kGeneralLine);
    sheet->txtRange = sheetLine(right, general2, "txtRange", words, kGeneralLine);

    GameObject* rule = createUIObject("Rule", right);
    place(rule, {0.5f, 1}, {0.5f, 1}, {0, -88}, {2 * kColumn, 3});
    addPanel(rule, rgb("#e2cfa4"), 1)->raycastTarget = false;

    // The normal attack's column on the left, the skill's on the right: a
    // gold title on a dark strip, then a line per figure.
    struct Row {
        // A pointer to a member says which label field of the sheet a row fills, so the rows can
        // be listed as data.
        Handle<Label> HeroInfoTable::*field;
        const char* name;
    };
    // Makes the strip with its title, then one row per entry in the order listed. The title goes
    // to the language component, the rows to the sheet.
    auto column = [&](float x, const char* strip, const char* titleName, Handle<Label>& title,
                      std::initializer_list<Row> rows) {
        Line line({0, 1}, {x, -96}, Line::Axis::Down, 0);
        GameObject* head = createUIObject(strip, right);
        line.add(head, {kColumn, 44});
        addPanel(head, colour::woodDark, 14)->raycastTarget = false;
        title = addLabel(head, titleName, "", 24, colour::gold);
        // row.field is read first, and ->* then picks that field in the sheet to store the new
        // label.
        for (const Row& row : rows) sheet->*row.field = sheetLine(right, line, row.name, words);
    };
    column(12, "AttackTitle", "txtNormalAttack", words->txtNormalAttack,
           {{&HeroInfoTable::txtNumberTargetAtk, "txtNumberTargetAtk"},
            {&HeroInfoTable::txtDamTo1TargetAtk, "txtDamTo1TargetAtk"},
            {&HeroInfoTable::txtDamOfEffectAtk, "txtDamOfEffectAtk"},
            {&HeroInfoTable::txtEffectAtk, "txtEffectAtk"},
            {&HeroInfoTable::txtBuffingDamAtk, "txtBuffingDamAtk"},
            {&HeroInfoTable::txtSelectingBuffAttack, "txtSelectingBuffAttack"},
            {&HeroInfoTable::txtDurationAttack, "txtDurationAttack"}});
    // The longer column sets the limit: 96 + 44 for the title + 9 rows of 47 = 563, within the
    // panel's 572. A tenth row would not fit without a smaller kLine.
    column(kColumn + 12, "SkillTitle", "txtDSkill", words->txtDSkill,
           {{&HeroInfoTable::txtSkillName, "txtSkillName"},
            {&HeroInfoTable::txtSkillPercent, "txtSkillPercent"},
            {&HeroInfoTable::txtNumberTargetSkill, "txtNumberTargetSkill"},
            {&HeroInfoTable::txtDamTo1TargetSkill, "txtDamTo1TargetSkill"},
            {&HeroInfoTable::txtDamOfEffectSkill, "txtDamOfEffectSkill"},
            {&HeroInfoTable::txtEffectSkill, "txtEffectSkill"},
            {&HeroInfoTable::txtDamageBuffSkill, "txtDamageBuffSkill"},
            {&HeroInfoTable::txtSelectingBuffSkill, "txtSelectingBuffSkill"},
            {&HeroInfoTable::txtDurationSkill, "txtDurationSkill"}});

    // The sheet is hidden until shown, so its words are put in now.
    words->setLanguage();
    return sheet;
}

} // namespace scenes
