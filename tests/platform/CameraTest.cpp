/*
 * Checks that a camera's conversions between world, viewport and screen agree with each other,
 * with its rays and with the matrices used for drawing. Expected values come from geometry worked
 * by hand or from sending a point there and back. Screen size is shared state in Application that
 * the camera reads, so the fixture fixes it at 1600 by 900 for each test and restores it
 * afterwards. Tests that try several cameras in a row reset the engine between them. The choice of
 * the main camera is also covered.
 */
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedW = Application::screenWidth();
        savedH = Application::screenHeight();
        Application::setScreenSize(1600, 900);
    }
    void TearDown() override {
        Application::setScreenSize(savedW, savedH);
        EngineTest::TearDown();
    }

    // The transform is set before the camera is added. The object is named "Main Camera" but gets
    // no tag, so a test that needs a tagged camera must set the tag itself.
    Camera* cameraAt(Vector3 position, Vector3 eulerDegrees, bool orthographic = false) {
        GameObject* go = GameObject::Create("Main Camera");
        go->transform()->setPosition(position);
        go->transform()->setEulerAngles(eulerDegrees);
        Camera* c = go->AddComponent<Camera>();
        c->orthographic = orthographic;
        return c;
    }

    int savedW = 0, savedH = 0;
};

// Compares by distance, so the tolerance bounds the error of all three axes together.
void expectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    EXPECT_LT(glm::distance(a, b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                              << b.y << ", " << b.z << ")";
}

} // namespace

TEST_F(CameraTest, ScreenPointsStartBottomLeftInPixels) {
    Camera* cam = cameraAt({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90;  // the view's top edge is as high as it is far
    // At 90 degrees the half height of the view equals the depth, so at depth 10 the top edge is y
    // = 10 and the right edge x = 10 * 16 / 9, about 17.8.
    const float aspect = 1600.0f / 900.0f;
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {"straight ahead", {0, 0, 10}, {800, 450, 10}},
        {"top edge", {0, 10, 10}, {800, 900, 10}},
        {"bottom left corner", {-10 * aspect, -10, 10}, {0, 0, 10}},
        {"right edge", {10 * aspect, 0, 10}, {1600, 450, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f);
        // Viewport x and y run from 0 to 1 across the screen. Depth is the same world distance in
        // both forms, hence the divisor of 1 for z.
        expectNear(cam->WorldToViewportPoint(c.world), c.screen / Vector3(1600, 900, 1), 1e-4f);
    }
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";
}

TEST_F(CameraTest, WorldToScreenAndBackIsTheSamePoint) {
    struct Case {
        const char* name;
        Vector3 position, eulerDegrees;
        bool orthographic;
    } cases[] = {
        {"level", {0, 0, -10}, {0, 0, 0}, false},
        {"looking down on the map", {12, 140, -90}, {55, 20, 0}, false},
        {"rolled", {-3, 5, 90}, {10, 200, 30}, false},
        {"orthographic", {0, 50, 0}, {90, 0, 0}, true},
    };
    const Vector3 points[] = {{0, 0, 0}, {30, -2, 17}, {-45, 10, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's camera, so each case has just one.
        Engine::reset();
        Camera* cam = cameraAt(c.position, c.eulerDegrees, c.orthographic);
        cam->orthographicSize = 40;
        // Points behind the near plane are skipped, so the count guards against a case that passes
        // by testing almost nothing.
        int seen = 0;
        for (const Vector3& p : points) {
            const Vector3 screen = cam->WorldToScreenPoint(p);
            if (screen.z <= cam->nearClipPlane) continue;  // not in view from this camera
            ++seen;
            expectNear(cam->ScreenToWorldPoint(screen), p, 2e-3f);
            expectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f);
        }
        EXPECT_GE(seen, 2);
    }
}

TEST_F(CameraTest, TheRayThroughTheScreenCentreRunsAlongForward) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Engine::reset();
        Camera* cam = cameraAt({5, 80, -60}, {50, 30, 0}, orthographic);
        // Half of 1600 by 900 is the exact centre of the screen.
        const Ray ray = cam->ScreenPointToRay({800, 450, 0});
        const Vector3 forward = cam->transform()->forward();
        expectNear(ray.direction, forward, 1e-5f);
        // The ray starts on the near plane, not at the camera's own position, in both projections.
        expectNear(ray.origin, cam->transform()->position() + forward * cam->nearClipPlane, 1e-4f);
    }
}

TEST_F(CameraTest, ARayThroughAPixelPassesThroughWhatIsDrawnThere) {
    Camera* cam = cameraAt({10, 120, -100}, {50, -15, 0});
    const Vector3 target(-20, 0, 30);
    const Vector3 screen = cam->WorldToScreenPoint(target);
    const Ray ray = cam->ScreenPointToRay(screen);
    const Vector3 toTarget = target - ray.origin;
    // With a unit direction the dot product is the distance along the ray to the point nearest the
    // target. If the ray passes through the target, that point is the target itself.
    const float along = glm::dot(toTarget, ray.direction);
    expectNear(ray.GetPoint(along), target, 1e-2f);
}

TEST_F(CameraTest, TheMatricesDrawWhatThePointConversionsSay) {
    Camera* cam = cameraAt({3, 40, -30}, {40, 10, 0});
    cam->nearClipPlane = 1;
    cam->farClipPlane = 500;
    // The view matrix applies first, so it stands on the right.
    const glm::mat4 pv = cam->projectionMatrix() * cam->viewMatrix();
    const Vector3 p(7, 2, 12);
    const glm::vec4 clip = pv * glm::vec4(p, 1);
    const Vector3 viewport = cam->WorldToViewportPoint(p);
    // Clip space runs from -1 to 1 after the divide by w and the viewport from 0 to 1, so viewport
    // 0.75 corresponds to 0.5.
    EXPECT_NEAR(clip.x / clip.w, viewport.x * 2 - 1, 1e-5);
    EXPECT_NEAR(clip.y / clip.w, viewport.y * 2 - 1, 1e-5);
    // Depth runs from -1 at the near plane to +1 at the far plane.
    const Vector3 f = cam->transform()->forward(), o = cam->transform()->position();
    // The distances 1 and 500 repeat the near and far planes set above and must change with them.
    const glm::vec4 nearClip = pv * glm::vec4(o + f * 1.0f, 1), farClip = pv * glm::vec4(o + f * 500.0f, 1);
    EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-4);
    EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-4);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* ui = cameraAt({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), ui);
    Camera* offTagged = cameraAt({0, 0, 0}, {0, 0, 0});
    offTagged->gameObject()->tag = "MainCamera";
    // This tagged camera is older than the next one, so it would be chosen first if disabled
    // cameras counted.
    offTagged->SetEnabled(false);
    Camera* tagged = cameraAt({0, 0, 0}, {0, 0, 0});
    tagged->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
    // An inactive object rules its camera out just as a disabled component does, so the choice
    // falls back to the untagged one.
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), ui);
    // The two cameras left are disabled or on an inactive object, so neither qualifies and there
    // is no main camera.
    DestroyImmediate(ui->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    offTagged->SetEnabled(true);
    EXPECT_EQ(Camera::main(), offTagged);
}

TEST_F(CameraTest, FollowsTheScreenSize) {
    Camera* cam = cameraAt({0, 0, 0}, {0, 0, 0});
    const Vector3 p(4, 3, 10);
    const float before = cam->WorldToViewportPoint(p).x;
    // The camera is not told of the change; it has to pick up the new size by itself. The aspect
    // drops from 16/9 to 9/16, which narrows the view while its height stays.
    Application::setScreenSize(900, 1600);  // turned to portrait
    EXPECT_FLOAT_EQ(cam->aspect(), 900.0f / 1600.0f);
    EXPECT_GT(cam->WorldToViewportPoint(p).x, before);  // the same point sits further out on a narrow screen
    expectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
}
