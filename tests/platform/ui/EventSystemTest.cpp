#include "platform/ui/EventSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/ui/Graphic.h"

using namespace qm;
using namespace qm::test;
using namespace qm::ui;

namespace {

class EventSystemTest : public UITest {};

std::string hitName(Vector2 p) {
    Graphic* g = EventSystem::RaycastTop(p);
    return g ? g->name() : "none";
}

// Writes down every pointer event it gets.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData& e) override { events.push_back(e.eligibleForClick ? "up" : "up(cancelled)"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin drag"); }
    void OnDrag(PointerEventData& e) override {
        events.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end drag"); }
};

} // namespace

TEST_F(EventSystemTest, TheTopmostRaycastTargetUnderThePointWins) {
    // Created first but sorted above the rest.
    GameObject* popupCanvas = makeCanvas(5, "PopupCanvas");
    makeBox("Popup", popupCanvas, {300, 300, 100, 100});

    GameObject* canvas = makeCanvas(0);
    GameObject* back = makeBox("Back", canvas, {0, 0, 400, 400});
    makeBox("Front", back, {100, 100, 200, 200});
    makeBox("Later", canvas, {150, 150, 100, 100});
    makeBox("Ghost", canvas, {0, 0, 50, 50})->GetComponent<Image>()->raycastTarget = false;
    makeBox("Hidden", canvas, {0, 0, 400, 20})->SetActive(false);
    makeBox("Switched off", canvas, {0, 380, 400, 20})->GetComponent<Image>()->SetEnabled(false);
    GameObject* glass = makeBox("Glass", canvas, {0, 200, 100, 100});
    glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* window = makeBox("Window", canvas, {500, 0, 100, 100});
    window->AddComponent<RectMask>();
    makeBox("Spill", window, {50, 50, 100, 100});

    const std::vector<std::pair<Vector2, std::string>> cases = {
        {{25, 25}, "Back"},     // under a graphic that lets touches through
        {{120, 120}, "Front"},  // a child lies over its parent
        {{200, 200}, "Later"},  // a later sibling lies over an earlier one's children
        {{350, 350}, "Popup"},  // a higher canvas lies over everything
        {{10, 10}, "Back"},     // inactive objects are not there
        {{10, 390}, "Back"},    // nor are disabled images
        {{50, 250}, "Back"},    // a group that lets touches through
        {{560, 60}, "Spill"},   // inside the mask
        {{620, 120}, "none"},   // the part of Spill the mask cuts off
        {{900, 600}, "none"},
    };
    for (const auto& [point, name] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(hitName(point), name);
    }
}

TEST_F(EventSystemTest, IsPointerOverGameObjectAnswersForTheMouseAndEachFinger) {
    makeBox("Button", makeCanvas(), {0, 0, 100, 100});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());  // no mouse, no fingers

    Input::beginFrame();
    Input::feedMouseMove({50, 50});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(Input::kMouseFingerId));
    Input::feedMouseMove({500, 500});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());

    Input::feedTouch(2, TouchPhase::Began, {40, 40});
    Input::feedTouch(3, TouchPhase::Began, {400, 400});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(2));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4));  // no such finger
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());

    // The lifting frame still counts, so a tap on a button is not also a tap on the map.
    Input::beginFrame();
    Input::feedTouch(2, TouchPhase::Ended, {40, 40});
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(2));
    Input::beginFrame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(2));
}

TEST_F(EventSystemTest, AGestureThatStartedOnTheInterfaceStaysCapturedAfterSlidingOff) {
    makeBox("Panel", makeCanvas(), {0, 0, 100, 100});
    fingerDown({50, 50});
    fingerMove({600, 600});
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::IsPointerCaptured(0));
    fingerUp({600, 600});
    EXPECT_FALSE(EventSystem::IsPointerCaptured(0));

    fingerDown({600, 600}, 1);  // on the map
    EXPECT_FALSE(EventSystem::IsPointerCaptured(1));
}

TEST_F(EventSystemTest, APressThatBecomesADragIsCancelledAndTheDragRunsToItsEnd) {
    Probe* probe = makeBox("Probe", makeCanvas(), {0, 0, 300, 100})->AddComponent<Probe>();
    fingerDown({50, 50});
    fingerMove({55, 50});  // under the threshold: still a press
    fingerMove({80, 50});
    fingerMove({90, 50});
    fingerUp({90, 50});
    // Press and drag belong to the same object here, so only the click is lost.
    EXPECT_THAT(probe->events, ::testing::ElementsAre("down", "begin drag", "drag 25", "drag 10", "end drag",
                                                      "up(cancelled)"));

    probe->events.clear();
    fingerDown({50, 50}, 1);
    Input::beginFrame();
    Input::feedFocus(false);  // the system takes the finger away
    frame();
    EXPECT_THAT(probe->events, ::testing::ElementsAre("down", "up(cancelled)"));
}

TEST_F(EventSystemTest, OnlyTheFirstEventSystemRoutesAndAnotherTakesOverWhenItGoes) {
    Probe* probe = makeBox("Probe", makeCanvas(), {0, 0, 100, 100})->AddComponent<Probe>();
    EventSystem* first = EventSystem::current();
    auto* second = GameObject::Create("Second")->AddComponent<EventSystem>();
    tap({50, 50});
    EXPECT_THAT(probe->events, ::testing::ElementsAre("down", "up", "click"));  // not twice

    first->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::current(), second);
    probe->events.clear();
    tap({50, 50});
    EXPECT_THAT(probe->events, ::testing::ElementsAre("down", "up", "click"));
}
