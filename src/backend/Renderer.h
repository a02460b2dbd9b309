#pragma once
// Draws the world as the main camera sees it: every live MeshRenderer (one
// instanced draw per shape for the solid parts, then the see-through ones
// back to front), the sun with a sky and ground fill, blob shadows,
// particles, billboards and world text. Lighting is done in linear light
// into a multisampled sRGB target; the last pass adds a soft vignette and
// writes the screen, where the interface is drawn on top. Without
// multisampling the scene may go straight into the window instead: the sky
// first, the 3D programs darkening the corners themselves, and no frame of
// its own to keep.
#include <string>
#include <vector>

#include "backend/Gl.h"
#include "backend/MeshGen.h"
#include "backend/Shader.h"
#include "backend/Textures.h"
#include "platform/Math.h"

namespace qm {

class Camera;

// Where the world is seen from this frame.
struct CameraView {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 position{0, 0, 0};
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    glm::vec3 background{0.19f, 0.30f, 0.47f};  // sRGB, as a camera's colour is picked
    int cullingMask = ~0;
    float farClip = 1000;  // the haze thickens towards it, so nothing pops out at the far plane
};

// The main camera's view, or a default one over the origin when the scene
// has no camera.
CameraView cameraView(int width, int height);

class Renderer {
public:
    Renderer(SpriteCache& sprites, TextCache& texts) : sprites_(sprites), texts_(texts) {}
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the shaders the first frame needs, the meshes and the frame
    // target with up to `samples` samples per pixel (fewer when the driver
    // offers fewer, none if multisampling will not work). False when the
    // shaders do not build.
    bool init(int width, int height, int samples);
    // With no multisampling to resolve, draw into the window itself (which
    // then needs a depth buffer) rather than into a frame the size of the
    // screen that a last pass copies out. Set before init.
    void setStraightToWindow(bool straight) { straight_ = straight; }
    // Builds what the first frame could do without (the program for
    // pictures in the world), once that frame is on screen.
    void finishStartUp();
    void resize(int width, int height);

    // The whole 3D frame, finished on the screen's framebuffer.
    void drawWorld(const CameraView& camera);

    struct Stats {
        int drawCalls = 0;
        int meshParts = 0;
        int quads = 0;
        long triangles = 0;  // handed to the rasteriser, culled ones included
        int culledParts = 0; // outside the view, not drawn
    };
    const Stats& stats() const { return stats_; }
    // Hands the frame to the rasteriser after every this many triangles (0:
    // once a frame). A software renderer keeps everything it was handed
    // until it draws it; smaller handfuls keep less at once.
    void setFlushTriangles(long triangles) { flushTriangles_ = triangles; }
    int samples() const { return samples_; }
    // Draws into a frame of its own (false: straight to the window, whose
    // depth buffer it then needs).
    bool offscreen() const { return offscreen_; }

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 normal0;  // w: emissive
        glm::vec4 normal1;
        glm::vec4 normal2;
        glm::vec4 colour;
    };
    struct ShapeMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct QuadVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 colour;
        float kind;
    };
    // A run of quads with one texture and one blend, drawn together.
    struct QuadGroup {
        GLuint texture;
        bool additive;
        float distance;  // from the camera, for back-to-front order
        size_t first;    // into the staging vertices
        size_t count;    // vertices
    };
    struct Transparent {
        int slot;
        Instance instance;
        float distance;
    };

    bool buildTargets();
    void destroyTargets();
    void gather(const CameraView& camera);
    void drawMeshes(const glm::mat4& viewProj);
    void drawQuads(std::vector<QuadGroup>& groups, bool sort, const Shader& shader);
    bool buildScenePrograms();
    bool texturedProgram();
    std::string sceneBody(const char* body) const;
    void pushQuad(std::vector<QuadGroup>& groups, GLuint texture, bool additive, float distance,
                  const glm::vec3 corners[4], const glm::vec4 uv, const glm::vec4& colourTop,
                  const glm::vec4& colourBottom, float kind);
    void setSceneUniforms(const Shader& s, const CameraView& camera);

    SpriteCache& sprites_;
    TextCache& texts_;
    // The sky has its own pass only without an offscreen frame; pictures
    // in the world have theirs, built after the first frame or when first
    // needed.
    Shader meshShader_, skyShader_, quadShader_, texturedQuadShader_, postShader_;
    bool programsOffscreen_ = false;  // the 3D programs were built for a frame of their own
    bool straight_ = false;           // no frame of its own when there is nothing to resolve
    bool windowSrgb_ = false;         // the window can store sRGB and blend in linear light
    bool loggedStraight_ = false;
    bool texturedBuilt_ = false, texturedFailed_ = false;
    // One mesh per shape and level of detail (slot = shape * levels + level);
    // shapes without levels fill only their first.
    static constexpr int kSlots = 6 * mesh::kDetailLevels;
    ShapeMesh shapes_[kSlots];
    GLuint instanceVbo_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint emptyVao_ = 0;

    int width_ = 0, height_ = 0;
    int wantSamples_ = 0, samples_ = 0;
    GLuint msaaFbo_ = 0, msaaColour_ = 0, msaaDepth_ = 0;
    GLuint sceneFbo_ = 0, sceneTexture_ = 0, sceneDepth_ = 0;
    bool offscreen_ = false;

    // This frame's gathered scene.
    std::vector<Instance> solid_[kSlots];
    std::vector<Transparent> transparent_;
    std::vector<Instance> staging_;
    std::vector<QuadVertex> quadVerts_;
    std::vector<QuadVertex> sortedVerts_;
    std::vector<QuadGroup> shadows_, effects_, labels_;
    glm::vec3 lightDir_{0, -1, 0};
    glm::vec3 lightColour_{1, 1, 1};
    glm::vec3 sky_{0.5f, 0.6f, 0.7f}, ground_{0.3f, 0.25f, 0.2f};
    glm::vec3 horizon_{0.6f, 0.7f, 0.8f}, zenith_{0.2f, 0.3f, 0.5f};
    Stats stats_;
    long flushTriangles_ = 0, sinceFlush_ = 0;
};

} // namespace qm
