#pragma once
// Draws the interface's draw list over the finished 3D frame: rounded and
// anti-aliased rectangles, pictures (stretched or nine-sliced, with radial
// fills), and text runs rasterised by SDL_ttf. Everything is in screen
// pixels with a bottom-left origin and in sRGB, as the canvas gives it.
#include <vector>

#include "backend/Gl.h"
#include "backend/Shader.h"
#include "backend/Textures.h"
#include "platform/ui/UIDrawList.h"

namespace qm {

class UiRenderer {
public:
    UiRenderer(SpriteCache& sprites, TextCache& texts) : sprites_(sprites), texts_(texts) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init();
    // Draws onto the current framebuffer of the given size in pixels.
    void draw(const ui::UIDrawList& list, int width, int height);
    int drawCalls() const { return drawCalls_; }
    long triangles() const { return triangles_; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 colour;
        glm::vec4 shape;  // xy from the rect's centre, zw half size
        glm::vec4 style;  // radius, kind, fill, direction
    };
    struct Batch {
        GLuint texture;
        ui::Rect clip;
        size_t first, count;
    };

    void addQuad(GLuint texture, const ui::Rect& clip, const ui::Rect& area, const ui::Rect& uv,
                 const ui::Rect& whole, const glm::vec4& colour, const glm::vec4& style);
    void addQuadCommand(const ui::UIQuad& q);
    void addText(const ui::UITextRun& t);

    SpriteCache& sprites_;
    TextCache& texts_;
    Shader shader_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    int drawCalls_ = 0;
    long triangles_ = 0;
};

} // namespace qm
