/*
 * Turns touches, mouse and wheel into turning, panning and zooming of the camera rig, and short
 * still presses into battle actions. Update() picks one path per frame by the number of touches.
 * Each movement is scaled by its setting, cut to a speed limit for the frame and then clamped to
 * the rig's range. The zoom clamp, the pan range and the pan speed all depend on minZoom, which
 * Start() fits to the screen. Taps end in onTap or in click3DSpace(), which passes the selection
 * on through GridController.
 */
#include "camera/InteractUserMap.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleLayers.h"
#include "battle/BattleScreens.h"
#include "battle/GamePlayController.h"
#include "battle/GridController.h"
#include "core/Names.h"
#include "map/Map.h"
#include "map/MapItem.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/ui/EventSystem.h"
#include "sound/SoundManager.h"

using namespace qm;

namespace {

// The 4 : 3 and 19.5 : 9 screens the two wanted distances are for.
constexpr float kAspect43 = 4.0f / 3.0f, kAspect1959 = 19.5f / 9.0f;
constexpr float kFarthestZoom = -200;

// `v` no longer than `limit`, its direction kept.
Vector2 clampLength(Vector2 v, float limit) {
    const float length = glm::length(v);
    return length > limit && length > 0 ? v * (limit / length) : v;
}

// Pitch as a signed angle, so the limits compare the way a player sees them.
float signedDegrees(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

} // namespace

// A straight line through the two wanted distances. With the default settings it rises 75 over an
// aspect change of 0.833, or 90 per unit, so 16 : 9 gives -120 - 0.389 * 90 = -155. A square
// screen would give -225 and is held at -200.
float InteractUserMap::fittedMinZoom(float aspect) const {
    const float perAspect = (z1959 - z43) / (kAspect1959 - kAspect43);
    return std::clamp(z1959 + (aspect - kAspect1959) * perAspect, kFarthestZoom, maxZoom);
}

void InteractUserMap::setZoomValue() {
    const int w = Application::screenWidth(), h = Application::screenHeight();
    // A screen height of 0 would divide by zero, so the 19.5 : 9 shape stands in.
    minZoom = fittedMinZoom(h > 0 ? static_cast<float>(w) / static_cast<float>(h) : kAspect1959);
    if (!cameraMain) return;
    Vector3 p = cameraMain->localPosition();
    // Distances are negative, so 0.92 of the farthest is nearer: -155 starts at -142.6.
    p.z = minZoom * 0.92f;
    cameraMain->setLocalPosition(p);
}

void InteractUserMap::OnApplicationFocus(bool focus) {
    Log::info(std::string("OnApplicationFocus : ") + (focus ? "True" : "False"));
    // Done on gaining and on losing focus, since the release may never be seen here. The finger
    // must then go down anew to turn or tap.
    cancelPress();
}

void InteractUserMap::Update() {
    // The speed limits are multiplied by this time, so a frame of half a second turns at most
    // about 5 degrees instead of 60.
    const float dt = std::min(Time::deltaTime(), kMaxFrameTime);
    const int touches = Input::touchCount();
    if (touches == 1) {
        fingers_ = {};
        oneFinger(Input::GetTouch(0), dt);
        return;
    }
    // A finger left over from a pinch therefore neither turns nor taps until it is lifted and put
    // down again.
    cancelPress();
    if (touches == 2) {
        twoFingers(dt);
        return;
    }
    fingers_ = {};
    if (touches == 0) mouseGesture(dt);
}

bool InteractUserMap::onInterface(int pointerId) {
    return ui::EventSystem::IsPointerOverGameObject(pointerId) || ui::EventSystem::IsPointerCaptured(pointerId);
}

void InteractUserMap::oneFinger(const Touch& t, float dt) {
    if (t.phase == TouchPhase::Began && !onInterface(t.fingerId)) {
        isMouseDown = true;
        isDragging = false;
        posMouseDown = posMouseLastFr = t.position;
        timeDown = Time::realtimeSinceStartup();
    }
    if (!isMouseDown) return;
    if (t.phase == TouchPhase::Canceled) {
        cancelPress();
        return;
    }
    if (t.phase != TouchPhase::Ended) {
        // Measured from where the press began, and once passed it holds until the press ends. The
        // last position is updated before that too, so the first turn uses one frame's movement,
        // not the whole way from the press.
        if (!isDragging && glm::distance(t.position, posMouseDown) > thres_rotate) isDragging = true;
        if (isDragging) turn(t.position, dt);
        posMouseLastFr = t.position;
        return;
    }
    // Released: a tap is quick and stays put, whether or not it turned the camera.
    const bool tap = Time::realtimeSinceStartup() - timeDown < kTapSeconds &&
                     glm::distance(t.position, posMouseDown) < kTapPixels;
    // Cleared before the tap is handled, so isPressing() is already false inside onTap.
    cancelPress();
    if (!tap) return;
    if (onTap) onTap(t.position);
    else click3DSpace(t.position);
}

// Uses the grid unchecked, as does clearTarget(): click3DSpace() has already returned if there is
// none.
void InteractUserMap::setTarget(GameObject* target) {
    GridController* grid = GridController::instance;
    SoundManager::playButtonCommon();
    grid->atkTarget = target;
    grid->setTargetLocationSymbol();
}

void InteractUserMap::clearTarget(GameObject* cellObject) {
    GridController::instance->setNullAtkTartget();
    GamePlayController* play = GamePlayController::instance;
    if (!cellObject || !play || !play->banSymbol) return;
    Instantiate(play->banSymbol, cellObject->transform()->position() + Vector3(0, 0.1f * Map::CELL_HEIGHT, 0),
                Quaternion(1, 0, 0, 0));
}

void InteractUserMap::click3DSpace(Vector2 screenPoint) {
    GridController* grid = GridController::instance;
    if (!grid) return;
    // Comes before the ray, so a tap anywhere closes the open panels and the branches below may
    // then open one.
    grid->HideAllPanelsHero();

    GameObject* hitObject = nullptr;
    if (const Camera* cam = Camera::main()) {
        const auto hit = Physics::Raycast(cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0}), kTapRayLength,
                                          battle_layers::kTapMask);
        if (hit && hit->collider) hitObject = hit->collider->gameObject();
    }

    // The cell: the hit object's own, or for a defender's touch volume its defender's.
    const MapItem* cell = hitObject ? hitObject->GetComponent<MapItem>() : nullptr;
    // The touch volume is a child without a MapItem of its own; the cell's column and row are on
    // its parent.
    if (!cell && hitObject && hitObject->tag == tagName::hero && hitObject->name == "Dummy3D")
        if (Transform* parent = hitObject->transform()->parent()) cell = parent->gameObject()->GetComponent<MapItem>();
    // Stays null when no cell was hit, and the tap then falls through to the soldier test.
    GridItemModel* record = cell ? grid->cellAt(cell->col, cell->row) : nullptr;

    if (record) {
        grid->colSel = cell->col;
        grid->rowSel = cell->row;
        GameObject* onCell = record->refObject ? record->refObject.get() : cell->gameObject();
        const Vector3 at = onCell->transform()->position();
        if (PointObj) PointObj->setPosition(at + Vector3(0, 0.7f * Map::CELL_HEIGHT, 0));
        BattleScreens& screens = BattleScreens::get();
        using Type = GridItemModel::Type;
        switch (record->type) {
        case Type::ITEM:
        case Type::RANDOM:
            SoundManager::play("p_Battle_Touchon");
            setTarget(hitObject);
            screens.checkGuide3(*record);
            break;
        case Type::HERO:
            SoundManager::play("p_Battle_Touchon");
            grid->refreshUpgradePanel(false, at + Map::VEC_CellH_HALF);
            screens.checkGuide5();
            break;
        case Type::TOWER:
            SoundManager::play("p_Battle_Touchon");
            grid->refreshUpgradePanel(true, at + Map::VEC_CellH_HALF);
            break;
        case Type::NONE:
            SoundManager::play("p_Battle_Touchon");
            grid->ShowAddHeroPanel(at);
            screens.checkGuide1();
            break;
        case Type::PATH:
        case Type::BLOCK:
            SoundManager::play("p_Battle_Touchoffp");
            clearTarget(onCell);
            break;
        // Takes no action, but the selection and the marker have already moved to this cell.
        case Type::TEEMO:
            break;
        }
        return;
    }

    // A soldier's touch volume: the soldier is the target.
    if (hitObject && hitObject->tag == tagName::enemy && hitObject->name == "Dummy3D") {
        if (Transform* parent = hitObject->transform()->parent()) {
            SoundManager::play("p_Battle_Touchon");
            setTarget(parent->gameObject());
            return;
        }
    }

    // Nothing that takes a tap: the target and the build panel go.
    SoundManager::play("p_Battle_Touchoffp");
    // With no cell object the target is cleared without showing the sign.
    clearTarget(nullptr);
    grid->hideAddPanel();
}

void InteractUserMap::twoFingers(float dt) {
    if (fingers_.started) {
        follow(fingers_, Input::panDelta(), Input::zoomDelta(), dt);
        return;
    }
    // Asked each frame until both fingers are off the interface, then not again, so a running
    // pinch may pass over it. Movement counts from the next frame.
    if (!onInterface(Input::GetTouch(0).fingerId) && !onInterface(Input::GetTouch(1).fingerId))
        fingers_.started = true;
}

void InteractUserMap::mouseGesture(float dt) {
    // The right button drags the map like two fingers.
    if (Input::GetMouseButtonDown(1)) {
        mouse_ = {};
        mouse_.started = !onInterface(Input::kMouseFingerId);
    }
    if (!Input::GetMouseButton(1)) mouse_ = {};
    else if (mouse_.started) follow(mouse_, Input::panDelta(), 0, dt);

    // Wheel notches are whole steps, so they need no threshold; each plays
    // out over a few frames at the zoom speed limit instead of being cut.
    const float wheel = Input::zoomDelta();
    // Adds to what is still to play out, so rolling back first cancels the remainder.
    if (wheel != 0 && !onInterface(Input::kMouseFingerId)) wheelZoomLeft_ += wheel * zoomCam_speed;
    // With no time passed the step would be 0, which the test at the end would take for a limit
    // and throw the roll away.
    if (wheelZoomLeft_ == 0 || dt <= 0) return;
    const float before = cameraDistance();
    // At 50 units per second and a frame of 0.02 s a step is at most 1, so 2.5 plays out as 1, 1
    // and 0.5. The last step equals the remainder, which leaves exactly 0.
    const float step = std::clamp(wheelZoomLeft_, -dt * max_DeltaZoom, dt * max_DeltaZoom);
    moveCamera(step);
    wheelZoomLeft_ -= step;
    // At a limit the rest of the roll is spent.
    if (cameraDistance() == before) wheelZoomLeft_ = 0;
}

// Pan and zoom pass their thresholds separately and may run together. The travel that passes a
// threshold is not applied; movement starts with the next frame. It is summed with its sign, so
// jitter back and forth cancels out.
void InteractUserMap::follow(Gesture& g, Vector2 panPixels, float zoomPixels, float dt) {
    if (g.panning) {
        pan(panPixels, dt);
    } else {
        g.panTravel += panPixels;
        g.panning = glm::length(g.panTravel) > thres_move;
    }
    if (g.zooming) {
        zoom(zoomPixels, dt);
    } else {
        g.zoomTravel += zoomPixels;
        g.zooming = std::abs(g.zoomTravel) > thres_zoom;
    }
}

void InteractUserMap::turn(Vector2 pointer, float dt) {
    if (!cameraDummy) return;
    // The limit applies to both axes together: 30 pixels sideways at 0.1 is 3 degrees, cut to 2.4
    // in a frame of 0.02 s.
    const Vector2 d = clampLength((pointer - posMouseLastFr) * rotation_speed, dt * max_DeltaRotate);
    const Vector3 e = cameraDummy->localEulerAngles();
    // A pitch read as 350 counts as -10 and is clamped to 35; unsigned, it would land on 89.9.
    cameraDummy->setLocalEulerAngles({std::clamp(signedDegrees(e.x) - d.y, kMinPitch, kMaxPitch), e.y + d.x, e.z});
}

float InteractUserMap::cameraDistance() const { return cameraMain ? std::abs(cameraMain->localPosition().z) : 0; }

Vector2 InteractUserMap::panLimit() const {
    const float span = std::abs(maxZoom - minZoom);
    // Runs from 0 at the nearest zoom to 1 at the farthest: the half-extent is (70, 25) near, (60,
    // 17.5) halfway and (50, 10) far. With no zoom range the narrow one is used.
    const float t = span > 0 ? (cameraDistance() - std::abs(maxZoom)) / span : 1;
    return {70 - 20 * t, 25 - 15 * t};
}

void InteractUserMap::pan(Vector2 screenDelta, float dt) {
    if (!cameraDummy || !cameraMain) return;
    // 1 at the farthest zoom and smaller nearer in, so the map keeps closer to the fingers at each
    // distance.
    const float slower = cameraDistance() / std::abs(minZoom);
    const Vector2 d = clampLength(screenDelta * moveCam_speed * slower, dt * max_DeltaMove);
    const Vector2 g = toGroundAxes(d);
    const Vector2 limit = panLimit();
    Vector3 p = cameraDummy->localPosition();
    // Subtracted because the pivot moves against the fingers, which makes the map go with them.
    // Zooming out doesn't move the pivot; the next pan brings it inside the narrower range.
    p.x = std::clamp(p.x - g.x, -limit.x, limit.x);
    p.z = std::clamp(p.z - g.y, -limit.y, limit.y);
    cameraDummy->setLocalPosition(p);
}

void InteractUserMap::zoom(float pixels, float dt) {
    const float limit = dt * max_DeltaZoom;
    moveCamera(std::clamp(pixels * zoomCam_speed, -limit, limit));
}

void InteractUserMap::moveCamera(float nearer) {
    if (!cameraMain) return;
    Vector3 p = cameraMain->localPosition();
    // The clamp needs minZoom to be no greater than maxZoom, which fittedMinZoom() ensures. From
    // -70, moving 10 nearer stops at -65 by default.
    p.z = std::clamp(p.z + nearer, minZoom, maxZoom);
    cameraMain->setLocalPosition(p);
}

Vector2 InteractUserMap::toGroundAxes(Vector2 d) const {
    const Camera* cam = Camera::main();
    if (!cam) return d;
    // Where the scene's +x axis points on the screen.
    const Vector3 a = cam->WorldToScreenPoint({10, -10, 0});
    const Vector3 b = cam->WorldToScreenPoint({-10, -10, 0});
    const Vector2 u{a.x - b.x, a.y - b.y};
    // If both points land on the same pixel there is no direction to measure, and the movement is
    // used unrotated.
    if (glm::length(u) <= 0) return d;
    const float alpha = std::atan2(u.y, u.x);
    const float c = std::cos(alpha), s = std::sin(alpha);
    // Rotates by minus alpha and keeps the length. With the scene's +x pointing up the screen,
    // alpha is 90 degrees and an upward (0, 10) becomes (10, 0), a movement along x.
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}
