/*
 * Draws the 3D world once a frame. drawWorld first has gather turn the live components into mesh
 * instances and camera-facing quads, then draws solid parts, shadows, transparent parts, effects
 * and labels in that order, since the later ones blend over what is there. The frame goes either
 * to an offscreen target, which a last pass copies to the window, or straight to the window. That
 * choice, kept in offscreen_, also decides how the shaders are written, so targets are built
 * before programs and a change of one calls for the other.
 */
#include "backend/Renderer.h"

#include "backend/Shaders.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Render.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace qm {
namespace {

// The haze starts at this share of the camera's far distance, is thickest
// at the far plane, and never hides more than kFogStrength of a colour.
constexpr float kFogStart = 0.3f, kFogStrength = 0.6f;
// Shared by the last pass, the sky and the 3D programs, so the corners darken alike whichever way
// the frame is drawn.
constexpr float kVignette = 0.28f;
// World text is rasterised at this height and scaled.
constexpr float kWorldTextPixels = 64;

// The standard sRGB curve, with a straight piece near black: 0.5 becomes about 0.214. Input
// outside 0 to 1 is clamped first, so pow never sees a negative base.
glm::vec3 srgbToLinear(glm::vec3 c) {
    auto f = [](float v) {
        v = std::clamp(v, 0.f, 1.f);
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return {f(c.r), f(c.g), f(c.b)};
}

int shapeIndex(MeshShape s) { return static_cast<int>(s); }

// Gives every shape a block of kDetailLevels slots, so shape number 2 at level 3 is slot 2 * 6 + 3
// = 15. Shapes with a single level use just the first slot of their block. The order of slots is
// also the order solid parts are drawn in.
int slotOf(MeshShape s, int detail) { return shapeIndex(s) * mesh::kDetailLevels + detail; }

// Radius of the ball around each unit shape (box, sphere, cylinder, cone,
// capsule, plane), centred on its origin.
constexpr float kBoundingRadius[6] = {0.8661f, 0.5f, 0.7072f, 0.7072f, 1.0f, 0.7072f};

// The six planes (inward normals) of what a view-projection sees, from
// its rows; a point p is inside when dot(plane.xyz, p) + plane.w >= 0.
struct Frustum {
    // Left, right, bottom, top, near and far, in that order. The near plane is r3 + r2 because
    // clip depth here runs from -w to w.
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& vp) {
        // glm stores columns, so a row has to be picked together from the four columns.
        const glm::vec4 r0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]);
        const glm::vec4 r1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]);
        const glm::vec4 r2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]);
        const glm::vec4 r3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
        const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            // Scaling each plane by its normal's length makes the dot product a true distance,
            // which outside compares with a radius. A plane without a normal becomes (0, 0, 0, 1),
            // which puts every point inside and so culls nothing.
            const float len = glm::length(glm::vec3(raw[i]));
            planes[i] = len > 0 ? raw[i] / len : glm::vec4(0, 0, 0, 1);
        }
    }
    // Outside means wholly behind at least one plane. A ball near a corner of the view may be
    // outside without being behind a single plane; it is then drawn needlessly, but a visible one
    // is not dropped.
    bool outside(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
        return false;
    }
};

} // namespace

// Takes everything from the main camera when there is one. Without it, the fixed view below sets
// the position, axes and matrices, while background, culling mask and far distance keep the values
// CameraView starts with.
CameraView cameraView(int width, int height) {
    CameraView v;
    if (Camera* c = Camera::main()) {
        v.view = c->viewMatrix();
        v.projection = c->projectionMatrix();
        const Transform* t = c->transform();
        const glm::quat r = t->rotation();
        v.position = t->position();
        v.right = r * axis::right;
        v.up = r * axis::up;
        v.forward = r * axis::forward;
        v.background = glm::vec3(c->backgroundColor);
        v.cullingMask = c->cullingMask;
        v.farClip = c->farClipPlane;
        return v;
    }
    // No camera yet: look down at the origin from behind, as the battle does.
    v.position = {0, 9, -11};
    // Looking along -position points the view at the origin.
    const glm::quat r = lookRotation(-v.position);
    v.right = r * axis::right;
    v.up = r * axis::up;
    v.forward = r * axis::forward;
    v.view = glm::inverse(glm::translate(glm::mat4(1), v.position) * glm::mat4_cast(r));
    // A window of no height would divide by zero, so 16:9 stands in.
    const float aspect = height > 0 ? static_cast<float>(width) / height : 16.f / 9.f;
    v.projection = glm::perspectiveLH_NO(glm::radians(60.f), aspect, 0.3f, 1000.f);
    return v;
}

// Needs the GL context still current, as it hands back the names this object made in it.
Renderer::~Renderer() {
    destroyTargets();
    for (ShapeMesh& m : shapes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
}

// A 3D fragment shader for the frame the programs are built for: straight
// to the window, it darkens the corners itself and encodes sRGB unless the
// window does.
std::string Renderer::sceneBody(const char* body) const {
    // Reads programsOffscreen_ and not offscreen_, so a program built later, such as the pictures'
    // one, is written the same way as those already in use. The defines stand in front of the
    // shared code because the shader's preprocessor only knows what came above.
    const bool straight = !programsOffscreen_;
    return std::string(straight && !windowSrgb_ ? "#define QM_ENCODE_SRGB 1\n" : "") +
           (straight ? "#define QM_VIGNETTE 1\n" : "") + shaders::kColourSpace + shaders::kSceneOutput + body;
}

// Compiles the programs for the current kind of frame and returns whether those needed for it were
// built. The pictures' program is rebuilt here too if it was in use, but its failure does not
// count: labels are then left out and the rest still draws.
bool Renderer::buildScenePrograms() {
    // Only the programs this kind of frame draws with: with an offscreen
    // frame the last pass lays the sky under the scene and darkens the
    // corners; without one the sky is a pass of its own and the 3D programs
    // darken the corners and encode by themselves (unless the window
    // encodes). A software renderer compiles every program anew for each
    // state it is drawn in, and the first frame waits for all of them.
    programsOffscreen_ = offscreen_;
    const std::string cs = shaders::kColourSpace;
    const std::string encode = !offscreen_ && !windowSrgb_ ? "#define QM_ENCODE_SRGB 1\n" : "";
    bool ok = meshShader_.build("mesh", shaders::kMeshVertex, sceneBody(shaders::kMeshFragment));
    // The build stands before && ok on purpose: the other way round, one failure would skip the
    // builds after it, and their errors would not show.
    ok = quadShader_.build("quad", shaders::kQuadVertex, sceneBody(shaders::kQuadFragment)) && ok;
    if (offscreen_) ok = postShader_.build("post", shaders::kFullscreenVertex, cs + shaders::kPostFragment) && ok;
    else ok = skyShader_.build("sky", shaders::kFullscreenVertex, encode + cs + shaders::kSkyFragment) && ok;
    // The pictures' program follows the others' way of writing.
    if (texturedBuilt_) {
        // Clearing the flag is what makes texturedProgram build again instead of returning at
        // once.
        texturedBuilt_ = false;
        texturedProgram();
    }
    return ok;
}

// Builds the program for text and sprites the first time it is asked for. Both outcomes are
// remembered: success so that it is built once, failure so that a broken shader is not compiled
// again with each frame that has labels.
bool Renderer::texturedProgram() {
    if (texturedBuilt_) return true;
    if (texturedFailed_) return false;
    if (!texturedQuadShader_.build("textured quad", shaders::kQuadVertex,
                                   sceneBody(shaders::kTexturedQuadFragment))) {
        texturedFailed_ = true;
        return false;
    }
    // A uniform is written to the program in use, so use comes first. The value stays with the
    // program, so the sampler's unit, 0, need not be set again in drawQuads.
    texturedQuadShader_.use();
    glUniform1i(texturedQuadShader_.uniform("uTexture"), 0);
    texturedBuilt_ = true;
    return true;
}

// Builds the pictures' program ahead of need, so the first label on screen does not wait for a
// compile.
void Renderer::finishStartUp() { texturedProgram(); }

// The order matters: the window's encoding and the targets are settled first, because sceneBody
// and buildScenePrograms read both. Then come the meshes and the buffers. False means that a
// program failed or that GL reported an error; a missing offscreen target is only a warning, as
// the frame can go to the window.
bool Renderer::init(int width, int height, int samples) {
    width_ = width;
    height_ = height;
    wantSamples_ = samples;
    if (!gl::isES()) {
        // Whether the window's colour is stored as sRGB: then it blends in
        // linear light as a frame of our own would.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Linear is the answer if the query is refused, since a failed query leaves the variable
        // alone.
        GLint encoding = GL_LINEAR;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING,
                                              &encoding);
        // Drops the errors such a refusal leaves behind, or the check at the end of init would
        // take them for a failed start.
        while (glGetError() != GL_NO_ERROR) {}
        windowSrgb_ = encoding == GL_SRGB;
    }
    if (!buildTargets()) Log::warning("Renderer: no offscreen target; drawing straight to the screen");
    if (!buildScenePrograms()) return false;

    glGenBuffers(1, &instanceVbo_);
    for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone,
                            MeshShape::Capsule, MeshShape::Plane})
    for (int detail = 0; detail < (mesh::hasDetailLevels(shape) ? mesh::kDetailLevels : 1); ++detail) {
        const mesh::MeshData data = mesh::make(shape, detail);
        ShapeMesh& m = shapes_[slotOf(shape, detail)];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(mesh::Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(mesh::Vertex),
                              reinterpret_cast<void*>(offsetof(mesh::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(mesh::Vertex),
                              reinterpret_cast<void*>(offsetof(mesh::Vertex, normal)));
        glGenBuffers(1, &m.ibo);
        // The vertex array remembers the index buffer bound while it is bound itself, so this must
        // come after glBindVertexArray. That is why drawMeshes binds no index buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        // Locations 2 to 5 hold the model matrix, 6 to 8 the normal matrix and 9 the colour. A
        // divisor of 1 moves them on once per instance instead of once per vertex. Their pointers
        // are left to drawMeshes, because they depend on where a run starts in the instance
        // buffer.
        for (GLuint loc = 2; loc <= 9; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
    }

    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    // These pointers stay tied to quadVbo_. drawQuads refills that same buffer each time, so it
    // has no need to set them again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, kind)));

    // The full-screen passes read no attributes, but a core profile still refuses to draw without
    // a vertex array bound.
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);
    return gl::checkErrors("renderer start-up");
}

// Must follow every change of the drawable's size, as the targets and the viewport use the size
// kept here. The same size again returns early and rebuilds nothing.
void Renderer::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    destroyTargets();
    buildTargets();
    // Lost (or regained) the offscreen frame: the programs write the other way.
    if (programsOffscreen_ != offscreen_) buildScenePrograms();
}

// GL ignores the name 0 when deleting, so this works on targets that were only partly built or
// already gone. Zeroing the names afterwards matters: drawWorld picks its target by whether
// msaaFbo_ is set.
void Renderer::destroyTargets() {
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteRenderbuffers(1, &msaaColour_);
    glDeleteRenderbuffers(1, &msaaDepth_);
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneTexture_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    msaaFbo_ = msaaColour_ = msaaDepth_ = sceneFbo_ = sceneTexture_ = sceneDepth_ = 0;
    offscreen_ = false;
}

// Sets up what the frame is drawn into and leaves the outcome in offscreen_ and samples_. Call it
// with no targets alive, as after destroyTargets, or the old names would be overwritten and leak.
// True with offscreen_ false means that drawing to the window was chosen; false means that there
// is no size yet or the frame could not be made.
bool Renderer::buildTargets() {
    if (width_ <= 0 || height_ <= 0) return false;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // More samples than the driver offers would be an error, so a wish for 4 on a driver with a
    // limit of 2 becomes 2.
    int samples = std::min(wantSamples_, static_cast<int>(maxSamples));
    if (straight_ && samples <= 1) {
        // Nothing to resolve: the window is the frame.
        if (samples_ != 0 || offscreen_ || !loggedStraight_)
            Log::info("Renderer: " + std::to_string(width_) + "x" + std::to_string(height_) +
                      ", no multisampling, straight to the window" + (windowSrgb_ ? " (sRGB)" : ""));
        loggedStraight_ = true;
        samples_ = 0;
        offscreen_ = false;
        return true;
    }

    // The resolved frame the last pass reads.
    glGenTextures(1, &sceneTexture_);
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);
    // An sRGB format stores colours encoded but lets the GPU blend them in linear light, and
    // spends its eight bits where dark tones need them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default filter expects mipmaps, and without them the texture would count as incomplete.
    // Nearest is enough because frame and window have the same size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_, 0);
    // Taking everything down again leaves offscreen_ false, so the caller can go on with the
    // window as its target.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        destroyTargets();
        samples_ = 0;
        return false;
    }

    while (samples > 0) {
        glGenRenderbuffers(1, &msaaColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColour_);
        // Same format and size as the resolved texture, which a multisample resolve requires.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_SRGB8_ALPHA8, width_, height_);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_, height_);
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) break;
        // A combination the driver refuses is removed whole before the next try, so nothing of it
        // leaks. From 4 the tries go 4, 2, 1 and then stop at 0.
        glDeleteFramebuffers(1, &msaaFbo_);
        glDeleteRenderbuffers(1, &msaaColour_);
        glDeleteRenderbuffers(1, &msaaDepth_);
        msaaFbo_ = msaaColour_ = msaaDepth_ = 0;
        samples /= 2;
    }
    if (samples <= 1) {
        samples = 0;
        // No multisampling: draw into the resolved frame itself.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glGenRenderbuffers(1, &sceneDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    }
    // destroyTargets clears offscreen_, so a resize logs its new size here too, even when the
    // sample count stays the same.
    if (samples != samples_ || !offscreen_)
        Log::info("Renderer: " + std::to_string(width_) + "x" + std::to_string(height_) + ", " +
                  (samples ? std::to_string(samples) + "x multisampling" : std::string("no multisampling")));
    samples_ = samples;
    offscreen_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// ---- gathering ----

void Renderer::pushQuad(std::vector<QuadGroup>& groups, GLuint texture, bool additive, float distance,
                        const glm::vec3 c[4], const glm::vec4 uv, const glm::vec4& top, const glm::vec4& bottom,
                        float kind) {
    // Corners run bottom-left, bottom-right, top-right, top-left.
    const QuadVertex v[4] = {{c[0], {uv.x, uv.y}, bottom, kind},
                             {c[1], {uv.z, uv.y}, bottom, kind},
                             {c[2], {uv.z, uv.w}, top, kind},
                             {c[3], {uv.x, uv.w}, top, kind}};
    // The vertices of all quads share one list, and a group only remembers its range in it.
    // Sorting groups is therefore cheap and moves no vertices. The corners 0, 1, 2 and 0, 2, 3
    // make the two triangles, six vertices in all.
    const size_t first = quadVerts_.size();
    for (int i : {0, 1, 2, 0, 2, 3}) quadVerts_.push_back(v[i]);
    groups.push_back({texture, additive, distance, first, 6});
    ++stats_.quads;
}

// Rebuilds the frame's lists from the live objects. Meshes are culled, given a level of detail and
// split into solid and transparent; shadows, particles and labels become quads in lists of their
// own, because each list is drawn at a different point of the frame. It draws nothing itself, but
// may ask the sprite and text caches for textures.
void Renderer::gather(const CameraView& cam) {
    // clear keeps the memory of each list, so a steady scene soon stops allocating.
    for (auto& list : solid_) list.clear();
    transparent_.clear();
    quadVerts_.clear();
    shadows_.clear();
    effects_.clear();
    labels_.clear();

    // One light serves the whole scene. With none, a slanted warm sun and soft sky and ground
    // colours keep the models readable.
    if (Light* light = FindObjectOfType<Light>()) {
        lightDir_ = glm::normalize(light->transform()->forward());
        lightColour_ = light->color * light->intensity;
        sky_ = light->skyColor;
        ground_ = light->groundColor;
    } else {
        lightDir_ = glm::normalize(glm::vec3(0.35f, -1.f, 0.45f));
        lightColour_ = {1, 0.96f, 0.88f};
        sky_ = {0.55f, 0.62f, 0.75f};
        ground_ = {0.30f, 0.26f, 0.20f};
    }
    const glm::vec3 background = srgbToLinear(cam.background);
    // A background of 0.2 in linear light gives 0.16 overhead and 0.2 * 0.7 + 0.3 = 0.44 at the
    // horizon. The horizon colour is the fog's colour as well, so distant things fade into the sky
    // behind them.
    zenith_ = background * 0.8f;
    horizon_ = glm::mix(background, glm::vec3(1.0f), 0.3f);

    const GLuint white = sprites_.white().id;
    // Distance along the view direction, not from the eye, so quads side by side on a plane facing
    // the camera sort as equal.
    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - cam.position, cam.forward); };
    const glm::mat4 viewProj = cam.projection * cam.view;
    const Frustum frustum(viewProj);
    // Pixels on screen per world unit of size at a clip-space w of 1.
    const float pixelsPerUnit = std::abs(cam.projection[1][1]) * 0.5f * static_cast<float>(height_);

    for (const auto& owned : Engine::objects()) {
        GameObject* o = owned.get();
        if (!o->activeInHierarchy() || o->destroyPending()) continue;
        // A layer outside 0 to 31 has no bit in the mask and is drawn whatever the mask says.
        if (o->layer >= 0 && o->layer < 32 && !(cam.cullingMask & (1 << o->layer))) continue;
        const Transform* t = o->transform();
        for (const auto& owned2 : o->components()) {
            Component* c = owned2.get();
            if (!c->isActiveAndEnabled()) continue;

            if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
                if (!mr->visible) continue;
                const glm::mat4 world = t->localToWorldMatrix();
                for (const MeshPart& part : mr->parts) {
                    const glm::mat4 m = glm::scale(glm::translate(world, part.position) * glm::mat4_cast(part.rotation),
                                                   part.scale);
                    const glm::mat3 m3(m);
                    const float det = glm::determinant(m3);
                    // Written as a negated comparison so that a determinant that is not a number
                    // is skipped too. The inverse taken for the normals further down depends on
                    // this check.
                    if (!(std::abs(det) > 1e-12f)) continue;  // flattened to nothing
                    const glm::vec4 colour = part.color * mr->tint;
                    if (colour.a <= 0.001f) continue;
                    const glm::vec3 centre(m[3]);
                    const float sx = glm::length(m3[0]), sy = glm::length(m3[1]), sz = glm::length(m3[2]);
                    const int shape = shapeIndex(part.shape);
                    // The ball is stretched by the longest axis, so it still holds the part when
                    // the scale is uneven: a box scaled 1, 1, 4 gets a radius of 0.8661 * 4, about
                    // 3.46.
                    if (frustum.outside(centre, kBoundingRadius[shape] * std::max({sx, sy, sz}))) {
                        ++stats_.culledParts;
                        continue;
                    }
                    int detail = 0;
                    if (mesh::hasDetailLevels(part.shape)) {
                        // The round outline: across every axis for a sphere, across
                        // the two that turn around the axis for the others.
                        const float round = 0.5f * (part.shape == MeshShape::Sphere ? std::max({sx, sy, sz})
                                                                                      : std::max(sx, sz));
                        // The last row of the view-projection gives the clip-space w of the
                        // centre, by which sizes on screen shrink. With a 60 degree view 1080
                        // pixels high, pixelsPerUnit is about 935; a unit sphere at w = 10 then
                        // has a radius of 0.5 * 935 / 10, about 47 pixels, and detailFor picks
                        // level 1.
                        const float w = glm::dot(glm::vec4(viewProj[0][3], viewProj[1][3], viewProj[2][3],
                                                           viewProj[3][3]),
                                                 glm::vec4(centre, 1));
                        // Closer than its own size: the finest, whatever the sum says.
                        if (w > round) detail = mesh::detailFor(part.shape, round * pixelsPerUnit / w);
                    }
                    // Under uneven scale normals need the inverse transpose to stay upright on
                    // their surface: stretching x by 2 halves the normal's x. The fourth component
                    // of the first column is spare and carries the emissive value.
                    const glm::mat3 n = glm::transpose(glm::inverse(m3));
                    Instance inst{m, glm::vec4(n[0], part.emissive), glm::vec4(n[1], 0), glm::vec4(n[2], 0), colour};
                    const int slot = slotOf(part.shape, detail);
                    // Solid parts are grouped by slot, since the depth buffer sorts them out.
                    // Transparent ones keep their depth, because they must be drawn from far to
                    // near.
                    if (colour.a < 0.999f) transparent_.push_back({slot, inst, depthOf(centre)});
                    else solid_[slot].push_back(inst);
                }
            } else if (auto* bs = dynamic_cast<BlobShadow*>(c)) {
                const glm::vec3 p = t->position();
                const float r = bs->radius;
                // Lifted a little off the ground so that the two surfaces do not flicker through
                // each other; the polygon offset in drawMeshes helps at a distance.
                const float y = bs->groundY + 0.01f;
                const glm::vec3 corners[4] = {{p.x - r, y, p.z - r}, {p.x + r, y, p.z - r}, {p.x + r, y, p.z + r},
                                              {p.x - r, y, p.z + r}};
                const glm::vec4 colour(0.02f, 0.02f, 0.05f, bs->opacity);
                pushQuad(shadows_, white, false, 0, corners, {0, 0, 1, 1}, colour, colour, 1);
            } else if (auto* bb = dynamic_cast<Billboard*>(c)) {
                if (!bb->visible) continue;
                const glm::vec3 centre = t->position() + bb->offset;
                const float d = depthOf(centre);
                const glm::vec3 halfW = cam.right * (bb->size.x * 0.5f);
                const glm::vec3 halfH = cam.up * (bb->size.y * 0.5f);
                const float fill = std::clamp(bb->fill, 0.f, 1.f);
                const Texture* sprite = bb->sprite.empty() ? nullptr : sprites_.sprite(bb->sprite);
                if (sprite) {
                    const glm::vec3 left = centre - halfW;
                    // The texture coordinate ends at the same share as the quad, so a half-filled
                    // sprite is cut at its middle and not squeezed.
                    const glm::vec3 right = left + 2.f * halfW * fill;
                    const glm::vec3 q[4] = {left - halfH, right - halfH, right + halfH, left + halfH};
                    pushQuad(labels_, sprite->id, false, d, q, {0, 0, fill, 1}, bb->color, bb->color, 0);
                    continue;
                }
                float pad = 0;
                if (bb->background.a > 0) {
                    const glm::vec3 q[4] = {centre - halfW - halfH, centre + halfW - halfH, centre + halfW + halfH,
                                            centre - halfW + halfH};
                    pushQuad(labels_, white, false, d, q, {0, 0, 1, 1}, bb->background, bb->background, 0);
                    // The rim is taken from the shorter side: a bar of 1 by 0.2 gets 0.036 all
                    // round, and at half fill its coloured part is (1 - 0.072) * 0.5 = 0.464 long.
                    // Without a background there is no rim.
                    pad = std::min(bb->size.x, bb->size.y) * 0.18f;
                }
                if (fill > 0 && bb->color.a > 0) {
                    // The bar sits inside the background's rim, a little lighter on top.
                    const glm::vec3 across = glm::normalize(cam.right), upward = glm::normalize(cam.up);
                    const glm::vec3 left = centre - halfW + across * pad;
                    const glm::vec3 right = left + across * ((bb->size.x - 2 * pad) * fill);
                    const glm::vec3 h = halfH - upward * pad;
                    const glm::vec3 q[4] = {left - h, right - h, right + h, left + h};
                    const glm::vec4 top(glm::min(glm::vec3(bb->color) * 1.35f + 0.04f, glm::vec3(1)), bb->color.a);
                    // Slightly nearer than its background, so the sort from far to near draws the
                    // bar after it.
                    pushQuad(labels_, white, false, d - 0.001f, q, {0, 0, 1, 1}, top, bb->color, 0);
                }
            } else if (auto* tm = dynamic_cast<TextMesh*>(c)) {
                if (!tm->visible || tm->text.empty()) continue;
                const TextCache::Entry* e = texts_.text(tm->text, "Default", kWorldTextPixels, {}, true);
                if (!e || e->texture.height == 0) continue;
                const glm::vec3 scale = t->lossyScale();
                const float h = tm->height * std::abs(scale.y);
                // Height is given and width follows from the texture's shape: 256 by 64 pixels at
                // height 0.5 comes out 2 units wide.
                const float w = h * static_cast<float>(e->texture.width) / static_cast<float>(e->texture.height);
                const glm::vec3 across = tm->faceCamera ? cam.right : t->right();
                const glm::vec3 upward = tm->faceCamera ? cam.up : t->up();
                // The share of the width that lies to the left of the object's position: none for
                // left-aligned text, all for right-aligned, half otherwise.
                const float anchor = tm->align == TextAlign::Left ? 0.f : tm->align == TextAlign::Right ? 1.f : 0.5f;
                const glm::vec3 origin = t->position() - across * (w * anchor) - upward * (h * 0.5f);
                const float d = depthOf(t->position());
                // A soft drop shadow keeps it readable over bright ground.
                const glm::vec3 drop = (across - upward) * (h * 0.045f);
                // The first pass is the shadow and the second the text, which is put 0.001 nearer
                // so that it sorts in front. The shadow's alpha follows the text's, so both fade
                // together.
                for (int pass = 0; pass < 2; ++pass) {
                    const glm::vec3 o0 = origin + (pass == 0 ? drop : glm::vec3(0));
                    const glm::vec3 q[4] = {o0, o0 + across * w, o0 + across * w + upward * h, o0 + upward * h};
                    const glm::vec4 colour = pass == 0 ? glm::vec4(0, 0, 0, 0.55f * tm->color.a) : tm->color;
                    pushQuad(labels_, e->texture.id, false, d - 0.001f * pass, q, {0, 0, 1, 1}, colour, colour, 0);
                }
            } else if (auto* pe = dynamic_cast<ParticleEmitter*>(c)) {
                for (const ParticleSprite& s : pe->particles()) {
                    const glm::vec3 hw = cam.right * (s.size * 0.5f), hh = cam.up * (s.size * 0.5f);
                    const glm::vec3 q[4] = {s.position - hw - hh, s.position + hw - hh, s.position + hw + hh,
                                            s.position - hw + hh};
                    pushQuad(effects_, white, false, depthOf(s.position), q, {0, 0, 1, 1}, s.color, s.color, 2);
                }
            }
        }
    }
}

// ---- drawing ----

void Renderer::setSceneUniforms(const Shader& s, const CameraView& cam) {
    // The uniforms go to the program in use, so this leaves s as the current one. Callers that set
    // up several programs must choose again before drawing.
    s.use();
    glUniformMatrix4fv(s.uniform("uViewProj"), 1, GL_FALSE, &(cam.projection * cam.view)[0][0]);
    glUniform3fv(s.uniform("uCameraPos"), 1, &cam.position[0]);
    glUniform3fv(s.uniform("uFogColour"), 1, &horizon_[0]);
    // Start, end and strength: with a far distance of 100 the haze begins at 30, is full at 100,
    // and hides at most 0.6 of a colour.
    glUniform3f(s.uniform("uFog"), cam.farClip * kFogStart, cam.farClip, kFogStrength);
    glUniform2f(s.uniform("uPixelToUv"), 1.f / static_cast<float>(std::max(width_, 1)),
                1.f / static_cast<float>(std::max(height_, 1)));
    glUniform1f(s.uniform("uVignette"), kVignette);
}

// Puts the frame's instances in one buffer, solid ones by slot and then transparent ones by depth,
// and draws them as runs of it. The ground shadows come in between: they need the solid depth to
// lie on, and transparent parts must blend over them. Expects the mesh program's uniforms, depth
// test and culling to be set, as drawWorld does.
void Renderer::drawMeshes(const glm::mat4& /*viewProj*/) {
    staging_.clear();
    size_t firsts[kSlots];
    for (int s = 0; s < kSlots; ++s) {
        // Where each slot's run starts: with 3, 0 and 5 parts in the first slots, the starts are
        // 0, 3 and 3.
        firsts[s] = staging_.size();
        staging_.insert(staging_.end(), solid_[s].begin(), solid_[s].end());
    }
    const size_t firstTransparent = staging_.size();
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    for (const Transparent& t : transparent_) staging_.push_back(t.instance);
    if (staging_.empty()) return;

    // Uploaded once before any drawing. Each draw then only moves its pointers, so the buffer is
    // not rewritten between draws.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), staging_.data(),
                 GL_STREAM_DRAW);

    auto draw = [&](int shape, size_t first, size_t count) {
        const ShapeMesh& m = shapes_[shape];
        glBindVertexArray(m.vao);
        // Attribute pointers take the buffer bound at the time they are set, and binding a vertex
        // array does not bring that buffer back.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // GLES 3.0 has no base instance: point the per-part attributes at the run instead.
        const size_t base = first * sizeof(Instance);
        for (int col = 0; col < 4; ++col)
            glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + offsetof(Instance, model) + col * sizeof(glm::vec4)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, normal0)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, normal1)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, normal2)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, colour)));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
        ++stats_.drawCalls;
        const long triangles = static_cast<long>(m.indexCount / 3) * static_cast<long>(count);
        stats_.triangles += triangles;
        sinceFlush_ += triangles;
        // Hands the work so far to the driver whenever enough triangles have piled up, if
        // flushTriangles_ is above zero. The count runs on from one frame to the next.
        if (flushTriangles_ > 0 && sinceFlush_ >= flushTriangles_) {
            glFlush();
            sinceFlush_ = 0;
        }
    };

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (int s = 0; s < kSlots; ++s)
        if (!solid_[s].empty()) draw(s, firsts[s], solid_[s].size());
    stats_.meshParts = static_cast<int>(staging_.size());

    // Shadows lie on the ground the solid parts drew.
    glEnable(GL_BLEND);
    // The alpha channel gathers how much of a pixel is covered: 0.5 over nothing gives 0.5, and
    // another 0.5 over that gives 0.75. The last pass needs this to know how much sky shows, so
    // alpha has factors of its own.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces test depth but do not write it, or a near one could hide another drawn
    // later behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows towards the viewer in depth, so that ground at nearly the same depth does
    // not swallow them.
    glPolygonOffset(-1, -2);
    drawQuads(shadows_, false, quadShader_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);

    if (!transparent_.empty()) {
        // drawQuads has put the quad program in use for the shadows. Blending and the locked depth
        // buffer carry over from them and suit these parts as well.
        meshShader_.use();
        // Consecutive parts of one shape still go in one call.
        size_t i = 0;
        while (i < transparent_.size()) {
            size_t j = i + 1;
            while (j < transparent_.size() && transparent_[j].slot == transparent_[i].slot) ++j;
            // Only neighbours in the sorted list are joined, as gathering all parts of one shape
            // would break the order from far to near.
            draw(transparent_[i].slot, firstTransparent + i, j - i);
            i = j;
        }
    }
}

// Draws one list of quads in as few calls as its order allows. Leaves its shader, vertex array and
// last blend factors set, and relies on the caller for depth and culling.
void Renderer::drawQuads(std::vector<QuadGroup>& groups, bool sort, const Shader& shader) {
    if (groups.empty()) return;
    // Stable, so quads at equal distance keep the order in which they were gathered.
    if (sort)
        std::stable_sort(groups.begin(), groups.end(),
                         [](const QuadGroup& a, const QuadGroup& b) { return a.distance > b.distance; });
    // The vertices are copied in the order of the groups, so that neighbours in the list are
    // neighbours in the buffer and can share one call.
    sortedVerts_.clear();
    for (const QuadGroup& g : groups)
        sortedVerts_.insert(sortedVerts_.end(), quadVerts_.begin() + static_cast<std::ptrdiff_t>(g.first),
                            quadVerts_.begin() + static_cast<std::ptrdiff_t>(g.first + g.count));
    shader.use();
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sortedVerts_.size() * sizeof(QuadVertex)),
                 sortedVerts_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    size_t at = 0, i = 0;
    // Joins groups while texture and blending stay the same. With textures A, A, B, A there are
    // three calls, of 12, 6 and 6 vertices, starting at 0, 12 and 18.
    while (i < groups.size()) {
        size_t j = i, count = 0;
        while (j < groups.size() && groups[j].texture == groups[i].texture && groups[j].additive == groups[i].additive)
            count += groups[j++].count;
        glBindTexture(GL_TEXTURE_2D, groups[i].texture);
        // Light adds to what is there and covers nothing: the sky laid under
        // later still shows through it.
        if (groups[i].additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(at), static_cast<GLsizei>(count));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long>(count / 3);
        at += count;
        i = j;
    }
}

// Draws one frame and ends with the window bound as the target. The GL state it depends on is set
// here anew, because other drawing may have changed it since the last frame.
void Renderer::drawWorld(const CameraView& cam) {
    // Reset before gather, which already counts quads and culled parts.
    stats_ = {};
    gather(cam);
    const glm::mat4 viewProj = cam.projection * cam.view;

    const GLuint target = msaaFbo_ ? msaaFbo_ : sceneFbo_;
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? target : 0);
    // Desktop GL encodes to sRGB only when told to. OpenGL ES does so by itself for sRGB targets
    // and has no such switch in its core.
    if ((offscreen_ || windowSrgb_) && !gl::isES()) glEnable(GL_FRAMEBUFFER_SRGB);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    // The depth mask also governs glClear: left off, the old depth would stay.
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    // Nothing covered yet: the last pass puts the sky where it stays so.
    glClearColor(0, 0, 0, 0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    if (!offscreen_) {
        // Straight to the screen: the sky first, behind everything.
        skyShader_.use();
        glUniform3fv(skyShader_.uniform("uTop"), 1, &zenith_[0]);
        glUniform3fv(skyShader_.uniform("uHorizon"), 1, &horizon_[0]);
        glUniform1f(skyShader_.uniform("uVignette"), kVignette);
        glBindVertexArray(emptyVao_);
        // One triangle larger than the screen, its corners made without vertex data.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        ++stats_.triangles;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    {
        // Whichever way the camera's projection turns the world, a triangle
        // wound counter-clockwise seen from outside is a front face: find out
        // how one facing the camera lands on screen.
        const glm::vec3 p = cam.position + cam.forward * 5.f;
        auto ndc = [&](const glm::vec3& w) {
            const glm::vec4 c = viewProj * glm::vec4(w, 1);
            return glm::vec2(c) / c.w;
        };
        // Where up lands up and right lands right, b - a points along (0, 1) and c - a along (1,
        // 0), so the area is negative and clockwise is the front. A projection that flips one axis
        // turns the sign, and the culling follows.
        const glm::vec2 a = ndc(p), b = ndc(p + cam.up), c = ndc(p + cam.right);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        glFrontFace(area > 0 ? GL_CCW : GL_CW);
    }

    setSceneUniforms(meshShader_, cam);
    glUniform3fv(meshShader_.uniform("uLightDir"), 1, &lightDir_[0]);
    glUniform3fv(meshShader_.uniform("uLightColour"), 1, &lightColour_[0]);
    glUniform3fv(meshShader_.uniform("uSky"), 1, &sky_[0]);
    glUniform3fv(meshShader_.uniform("uGround"), 1, &ground_[0]);
    setSceneUniforms(quadShader_, cam);
    // Without labels the pictures' program is not asked for, so it need not be compiled. If it
    // cannot be built, labels are skipped and the frame goes on.
    const bool pictures = !labels_.empty() && texturedProgram();
    if (pictures) setSceneUniforms(texturedQuadShader_, cam);

    // The setup above left another program in use, and drawMeshes starts drawing without choosing
    // one.
    meshShader_.use();
    drawMeshes(viewProj);

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Effects go before labels, so names and bars stay readable over them whatever their
    // distances. Both are still hidden by solid parts in front.
    drawQuads(effects_, true, quadShader_);
    if (pictures) drawQuads(labels_, true, texturedQuadShader_);
    glDepthMask(GL_TRUE);

    if (offscreen_) {
        // Switched off before the last pass, so the window takes that pass's values as they are
        // written.
        if (!gl::isES()) glDisable(GL_FRAMEBUFFER_SRGB);
        if (msaaFbo_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
            // Averages the samples into the texture that the last pass reads. A resolve needs both
            // rectangles to be the same size.
            glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        postShader_.use();
        glUniform1i(postShader_.uniform("uScene"), 0);
        glUniform1f(postShader_.uniform("uVignette"), kVignette);
        glUniform3fv(postShader_.uniform("uTop"), 1, &zenith_[0]);
        glUniform3fv(postShader_.uniform("uHorizon"), 1, &horizon_[0]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTexture_);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        ++stats_.triangles;
    } else if (windowSrgb_) {
        glDisable(GL_FRAMEBUFFER_SRGB);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

} // namespace qm
