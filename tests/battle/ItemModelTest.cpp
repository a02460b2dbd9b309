// Trees on the battle grid: their bar fills with hits, a sparkle rises from
// each hit (not from damage over time), a full tree pays once and leaves,
// and a tree moved out stays frozen. Also the shipped tree templates carry
// the tree behaviour, and the floating effects end themselves.
#include "battle/MonsterModelTestSupport.h"
#include "battle/dieMushroom.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <string>

using namespace monstertest;

namespace {

// Adds the tree table to the battle fixture. The rows come from kItemRows rather than from a
// shipped file, so the hit points and rewards expected below hold only as long as those rows do.
class ItemModelTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The table has to be filled before a test steps its first frame, because that is when a
        // planted tree looks up its row.
        items = gc->gameObject()->AddComponent<ItemData>();
        items->loadFromText(kItemRows);
    }

    // A tree of `id` on cell (col, row), as the map builder leaves it.
    ItemModel* plant(int id, int col = 4, int row = 4, bool withMapItem = true) {
        const qm::Vector3 anchor = GridController::cellAnchor(col, row);
        // The "(Clone)" suffix imitates an instantiated template. The tree must cut it off in its
        // first frame, since its name is also its id.
        qm::GameObject* o = qm::GameObject::Create(std::to_string(id) + "(Clone)");
        o->tag = "item";
        o->transform()->setPosition({anchor.x, 0, anchor.z});
        auto* box = o->AddComponent<qm::BoxCollider>();
        box->size = {12, 10, 12};
        box->center = {0, 5, 0};
        // Leaving MapItem out gives a tree that does not know its own cell, which is the logged
        // error case further down.
        if (withMapItem) {
            auto* cell = o->AddComponent<MapItem>();
            cell->col = col;
            cell->row = row;
        }
        // The grid entry is what lets a test see the cell change to NONE once the tree has been
        // cleared.
        gc->setCell(col, row, std::make_shared<GridItemModel>(id, o, GridItemModel::Type::ITEM));
        // The behaviour is added last, so that the collider, the map item and the grid entry are
        // already there when it starts.
        return o->AddComponent<ItemModel>();
    }

    // Counts only the sparkles now showing. The size of listUpManaEffect counts the whole pool,
    // hidden ones included, so comparing the two tells reuse from growth.
    int sparkles(const ItemModel* tree) const {
        int n = 0;
        for (const auto& s : tree->listUpManaEffect) n += s && s->activeSelf();
        return n;
    }

    ItemData* items = nullptr;
};

} // namespace

TEST_F(ItemModelTest, ATreeStartsWithAnEmptyHiddenBarInTreeForm) {
    ItemModel* tree = plant(20001);
    qm::Engine::step(kFrame);
    EXPECT_EQ(tree->gameObject()->name, "20001");
    ASSERT_NE(tree->itemData, nullptr);
    ASSERT_TRUE(tree->healthController);
    EXPECT_FALSE(tree->healthController->isEnemy);
    EXPECT_FLOAT_EQ(tree->healthController->max, 1000);
    // A tree's bar runs the opposite way to a soldier's: it begins at 0 and is cleared on reaching
    // max.
    EXPECT_FLOAT_EQ(tree->healthController->current, 0);
    qm::Engine::step(kFrame);
    EXPECT_FALSE(tree->healthController->bgTree->activeSelf());
    EXPECT_FALSE(tree->healthController->bgEnemy->activeSelf());
}

TEST_F(ItemModelTest, HitsFillTheTreeWithASparkleButDamageOverTimeShowsNone) {
    ItemModel* tree = plant(20001);
    qm::Engine::step(kFrame);
    tree->damgeMonster(100, 1, false);
    EXPECT_FLOAT_EQ(tree->healthController->current, 100);
    EXPECT_TRUE(tree->healthController->bgTree->activeSelf());
    EXPECT_EQ(tree->healthController->textTreeHP->text, "100");
    EXPECT_EQ(sparkles(tree), 1);
    qm::GameObject* sparkle = tree->listUpManaEffect.at(0);
    EXPECT_EQ(sparkle->transform()->parent(), tree->transform());

    // The last argument, true, marks damage over time: the bar goes from 100 to 150 but the pool
    // stays at one sparkle.
    tree->damgeMonster(50, 1, true);
    EXPECT_FLOAT_EQ(tree->healthController->current, 150);
    EXPECT_EQ(tree->listUpManaEffect.size(), 1u);

    // Burning on a tree fills it too, without sparkles.
    tree->burning(2, 100, 1);
    // Burning adds 100 a second for 2 seconds, so 150 becomes 350. The tolerance of 2 covers about
    // one frame's share, 100 / 60 = 1.67.
    seconds(2.1);
    EXPECT_NEAR(tree->healthController->current, 350, 2.0f);
    EXPECT_EQ(tree->listUpManaEffect.size(), 1u);
}

TEST_F(ItemModelTest, AnEndedSparkleIsReusedAndABusyOneGetsCompany) {
    ItemModel* tree = plant(20001);
    qm::Engine::step(kFrame);
    tree->damgeMonster(10, 1, false);
    // The first sparkle is still rising within the same frame, so this hit cannot reuse it and the
    // pool grows to two.
    tree->damgeMonster(10, 1, false);
    EXPECT_EQ(tree->listUpManaEffect.size(), 2u);
    tree->listUpManaEffect[0]->SetActive(false);  // its rise is over
    // With one hidden sparkle in the pool, the third hit shows that one again: the size stays 2
    // and both are active.
    tree->damgeMonster(10, 1, false);
    EXPECT_EQ(tree->listUpManaEffect.size(), 2u);
    EXPECT_EQ(sparkles(tree), 2);
}

TEST_F(ItemModelTest, TheFocusTreeFillsFasterByTheCriticalFactor) {
    ItemModel* tree = plant(20001);
    ItemModel* other = plant(20001, 7, 4);
    qm::Engine::step(kFrame);
    // Only the tree marked as atkTarget has the factor applied: 100 * 2 = 200, while the same hit
    // on its neighbour counts as 100.
    gc->atkTarget = tree->gameObject();
    tree->damgeMonster(100, 2, false);
    other->damgeMonster(100, 2, false);
    EXPECT_FLOAT_EQ(tree->healthController->current, 200);
    EXPECT_FLOAT_EQ(other->healthController->current, 100);
}

TEST_F(ItemModelTest, AFullTreePaysItsMushroomsOnceWhateverElseHitsIt) {
    gc->currentMushroom = 5;
    ItemModel* tree = plant(20001);
    gc->atkTarget = tree->gameObject();
    qm::Engine::step(kFrame);
    tree->damgeMonster(600, 1, false);
    // 600 + 600 passes the 1000 the tree needs, so this second hit clears it and pays 20, taking
    // the 5 mushrooms to 25.
    tree->damgeMonster(600, 1, false);
    EXPECT_TRUE(tree->hasDisappeared());
    tree->damgeMonster(600, 1, false);
    // Both a late hit and a direct call must find the tree already cleared; a second payment would
    // show as 45.
    tree->DisappearItem();
    EXPECT_EQ(gc->currentMushroom, 25);
    EXPECT_FALSE(gc->atkTarget) << "the mark leaves a cleared tree";
    EXPECT_EQ(countLive("DieMushroom"), 1);
    for (const auto& o : qm::Engine::objects())
        if (o->name == "DieMushroom(Clone)") {
            EXPECT_EQ(o->GetComponent<dieMushroom>()->text->text, "+20");
        }
    EXPECT_EQ(countLive("WoundVisual"), 1);
    // It left its cell and was parked, frozen, where nothing hits or taps it.
    ASSERT_NE(gc->cellAt(4, 4), nullptr);
    // The grid entry itself stays, only its type changes, so code that reads the cell still gets
    // an object and not null.
    EXPECT_EQ(gc->cellAt(4, 4)->type, GridItemModel::Type::NONE);
    EXPECT_TRUE(tree->isMovedBuff);
    // Clearing sets isMovedBuff just as moving a tree out does, but it must not leave the tree
    // behind as the controller's oldBuffedItem.
    EXPECT_FALSE(gc->oldBuffedItem);
    seconds(2.1);
    EXPECT_EQ(countLive("WoundVisual"), 0);
    EXPECT_EQ(tree->GetComponent<qm::Collider>(), nullptr);
    EXPECT_FALSE(tree->healthController->bgTree->activeSelf());
}

TEST_F(ItemModelTest, AFullTreeWithoutItsCellIsLoggedPaysAndStays) {
    ItemModel* tree = plant(20001, 4, 4, false);
    qm::Engine::step(kFrame);
    qm::LogCapture log;
    // Exactly 1000 is enough: reaching max clears the tree, it need not be exceeded.
    tree->damgeMonster(1000, 1, false);
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "ItemModel-> damgeMonster: 20001, m_mapItem == null"));
    EXPECT_EQ(gc->currentMushroom, 20);
    // The tree could not leave its cell and can still be hit, so the payment must be guarded
    // separately from the removal.
    tree->damgeMonster(1000, 1, false);
    EXPECT_EQ(gc->currentMushroom, 20);
    qm::Engine::step(kFrame);
    EXPECT_TRUE(tree->gameObject() && !tree->gameObject()->destroyPending());
}

TEST_F(ItemModelTest, ATreeWithoutARowHasNoBarAndTakesNoHits) {
    ItemModel* tree = plant(20005);
    // The capture has to be open before the first frame, since that is when the missing row is
    // reported.
    qm::LogCapture log;
    qm::Engine::step(kFrame);
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "20005has itemData == null"));
    EXPECT_FALSE(tree->healthController);
    // Without a row there is no health controller. The hit must be logged and dropped instead of
    // reaching through an empty handle, and it pays nothing.
    tree->damgeMonster(100, 1, false);
    EXPECT_TRUE(log.has(qm::LogLevel::Error, "healthController == null: 20005"));
    EXPECT_EQ(gc->currentMushroom, 0);
}

TEST_F(ItemModelTest, TheTutorialsShrunkenTreeClearsWithTheNextHit) {
    ItemModel* tree = plant(20003);
    qm::Engine::step(kFrame);
    // changeHP writes the smaller need into the shared row as well as into this tree's bar, and
    // fills the bar to 500 of 500. Clearing is left to the next hit, so a single point is enough.
    tree->changeHP(4);
    EXPECT_EQ(items->getItemById(20003)->hp, 500);
    EXPECT_FLOAT_EQ(tree->healthController->max, 500);
    EXPECT_FLOAT_EQ(tree->healthController->current, 500);
    // The row is shared: a tree of that kind that starts later needs as little.
    ItemModel* later = plant(20003, 8, 4);
    qm::Engine::step(kFrame);
    EXPECT_FLOAT_EQ(later->healthController->max, 500);

    tree->damgeMonster(1, 1, false);
    EXPECT_TRUE(tree->hasDisappeared());
    EXPECT_EQ(gc->currentMushroom, 30);
    tree->changeHP(0);  // no division by nothing
}

TEST_F(ItemModelTest, AMovedOutTreeIsFrozenUntouchableAndQuiet) {
    ItemModel* tree = plant(20001);
    qm::Engine::step(kFrame);
    tree->damgeMonster(300, 1, false);
    tree->burning(5, 50, 1);
    // The fire still has 5 seconds to run at this point. Freezing must end it, or the bar would
    // climb by 50 a second past the 300 checked below.
    tree->freezeMovedOut();
    qm::Engine::step(kFrame);
    EXPECT_TRUE(tree->isMovedBuff);
    EXPECT_FALSE(tree->isBurning);
    EXPECT_FALSE(tree->healthController->bgTree->activeSelf());
    EXPECT_EQ(tree->GetComponent<qm::Collider>(), nullptr);
    // 5000 would fill the tree five times over, so an unchanged bar and no mushrooms show that the
    // hit was refused outright.
    tree->damgeMonster(5000, 1, false);
    seconds(1);
    EXPECT_FLOAT_EQ(tree->healthController->current, 300);
    EXPECT_EQ(gc->currentMushroom, 0);
}

TEST_F(ItemModelTest, EveryShippedTreeCarriesItsFillBehaviour) {
    for (int id : {20001, 20003, 20005, 20007, 20009, 20011, 20012, 20021, 20022, 20031, 20032}) {
        auto tpl = qm::Templates::load("Map/MapItem/0/" + std::to_string(id));
        ASSERT_NE(tpl, nullptr) << id;
        qm::GameObject* copy = qm::Instantiate(tpl, qm::Vector3(0, 0, 0), qm::identityRotation());
        EXPECT_NE(copy->GetComponent<ItemModel>(), nullptr) << id;
        EXPECT_EQ(copy->tag, "item") << id;
        // Its bar floats above the crown, not inside it; the measuring
        // capsule takes no part in taps or hits.
        auto* box = copy->GetComponent<qm::BoxCollider>();
        auto* gauge = copy->GetComponent<qm::CapsuleCollider>();
        ASSERT_TRUE(box && gauge) << id;
        EXPECT_FALSE(gauge->enabled()) << id;
        // The height is taken from the disabled capsule, so it must reach at least the top of the
        // box that takes the hits; 0.01 allows for rounding.
        EXPECT_GE(gp->getHeightTopCollider(copy), box->bounds().max().y - 0.01f) << id;
        qm::Destroy(copy);
    }
}

// ---- the floating effects end themselves ----

TEST_F(ItemModelTest, TheMushroomRewardRisesFadesAndGoes) {
    qm::GameObject* text = qm::Instantiate(gp->dieMushroom, qm::Vector3(5, 10, 5), qm::identityRotation());
    ASSERT_NE(text, nullptr);
    auto* label = text->GetComponent<dieMushroom>();
    ASSERT_NE(label, nullptr);
    label->setText("+12");
    EXPECT_EQ(label->text->text, "+12");
    // The handle turns false once the object is destroyed. The raw pointers must not be used after
    // that, so it is checked before the label is read again.
    const qm::Handle<qm::GameObject> alive(text);
    const float alpha = label->text->color.a;
    const qm::Vector3 start = label->text->transform()->position();
    seconds(0.9);
    ASSERT_TRUE(alive);
    EXPECT_GT(label->text->transform()->position().y, start.y + 5);
    EXPECT_LT(label->text->color.a, alpha);
    // The text is still alive after 0.9 seconds and gone after 1.3, which brackets its life
    // without fixing the exact length.
    seconds(0.4);
    EXPECT_FALSE(alive);
}

TEST_F(ItemModelTest, TheSparkleHidesItselfAndPlaysAgainWhenShown) {
    ItemModel* tree = plant(20001);
    // The shipped effect has to be in place before the first hit, because that hit makes the
    // pooled copy from it.
    gp->upManaItem = qm::Templates::load("Effects/world_effect/UpManaItem");
    qm::Engine::step(kFrame);
    tree->damgeMonster(10, 1, false);
    qm::GameObject* sparkle = tree->listUpManaEffect.at(0);
    seconds(1);
    EXPECT_FALSE(sparkle->activeSelf());
    EXPECT_FALSE(sparkle->destroyPending()) << "pooled: hidden, not destroyed";
    // Showing the same object again must restart its rise from the beginning; otherwise it would
    // vanish at once or never hide a second time.
    tree->damgeMonster(10, 1, false);
    EXPECT_TRUE(sparkle->activeSelf());
    EXPECT_EQ(tree->listUpManaEffect.size(), 1u);
    seconds(1);
    EXPECT_FALSE(sparkle->activeSelf());
}
