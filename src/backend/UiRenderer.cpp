#include "backend/UiRenderer.h"

#include "backend/Shaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <variant>

namespace qm {
namespace {

constexpr float kFlat = 0, kPicture = 1, kText = 2;

} // namespace

UiRenderer::~UiRenderer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

bool UiRenderer::init() {
    if (!shader_.build("interface", shaders::kUiVertex, std::string(shaders::kColourSpace) + shaders::kUiFragment))
        return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto attrib = [](GLuint loc, int size, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 2, offsetof(Vertex, position));
    attrib(1, 2, offsetof(Vertex, uv));
    attrib(2, 4, offsetof(Vertex, colour));
    attrib(3, 4, offsetof(Vertex, shape));
    attrib(4, 4, offsetof(Vertex, style));
    glBindVertexArray(0);
    return true;
}

// One quad covering `area` with texture coordinates `uv`; the shape data
// describe `whole`, the rect whose rounded, anti-aliased outline clips it
// (a nine-slice piece still belongs to its whole rect).
void UiRenderer::addQuad(GLuint texture, const ui::Rect& clip, const ui::Rect& area, const ui::Rect& uv,
                         const ui::Rect& whole, const glm::vec4& colour, const glm::vec4& style) {
    if (area.empty()) return;
    const glm::vec2 centre = whole.center();
    const glm::vec2 half = whole.size() * 0.5f;
    const glm::vec2 p[4] = {area.min(), {area.xMax(), area.y}, area.max(), {area.x, area.yMax()}};
    const glm::vec2 t[4] = {uv.min(), {uv.xMax(), uv.y}, uv.max(), {uv.x, uv.yMax()}};
    // A flat quad (texture 0) reads no picture, so it joins whichever batch
    // is open and a batch of flat quads takes the next picture that comes.
    Batch* open = batches_.empty() || !(batches_.back().clip == clip) ? nullptr : &batches_.back();
    if (open && open->texture == 0) open->texture = texture;
    else if (!open || (texture != 0 && open->texture != texture)) batches_.push_back({texture, clip, vertices_.size(), 0});
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({p[i], t[i], colour, glm::vec4(p[i] - centre, half), style});
    batches_.back().count += 6;
}

void UiRenderer::addQuadCommand(const ui::UIQuad& q) {
    const Texture* tex = q.sprite.empty() ? nullptr : sprites_.sprite(q.sprite);
    const float radius = std::clamp(q.cornerRadius, 0.f, std::min(q.rect.width, q.rect.height) * 0.5f);
    const float fill = q.fill == ui::QuadFill::Radial360 ? std::clamp(q.fillAmount, 0.f, 1.f) : 1.f;
    const float direction = q.fillClockwise ? 1.f : -1.f;
    if (!tex) {
        addQuad(0, q.clip, q.rect, {0, 0, 1, 1}, q.rect, q.color,
                {radius, kFlat, fill >= 1 ? 2.f : fill, direction});
        return;
    }
    const glm::vec4 style{0, kPicture, fill >= 1 ? 2.f : fill, direction};
    if (!q.sliced || q.sliceBorder <= 0 || radius <= 0) {
        addQuad(tex->id, q.clip, q.rect, q.uv, q.rect, q.color, style);
        return;
    }
    // Nine-slice: sprite borders of sliceBorder texels drawn `radius` pixels wide.
    const float bu = std::min(q.sliceBorder / tex->width, 0.5f), bv = std::min(q.sliceBorder / tex->height, 0.5f);
    const float xs[4] = {q.rect.x, q.rect.x + radius, q.rect.xMax() - radius, q.rect.xMax()};
    const float ys[4] = {q.rect.y, q.rect.y + radius, q.rect.yMax() - radius, q.rect.yMax()};
    const float us[4] = {0, bu, 1 - bu, 1};
    const float vs[4] = {0, bv, 1 - bv, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            addQuad(tex->id, q.clip, ui::Rect::fromMinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}),
                    ui::Rect::fromMinMax({us[i], vs[j]}, {us[i + 1], vs[j + 1]}), q.rect, q.color, style);
}

void UiRenderer::addText(const ui::UITextRun& t) {
    const TextCache::Entry* e = texts_.text(t.text, t.font, t.pixelSize, {t.bold, t.italic});
    if (!e) return;
    const float w = e->texture.width * e->scale, h = e->texture.height * e->scale;
    // Top-left at the top of the line box; whole pixels keep glyphs crisp.
    const float x = std::round(t.box.x), top = std::round(t.box.yMax());
    const ui::Rect area{x, top - h, w, h};
    addQuad(e->texture.id, t.clip, area, {0, 0, 1, 1}, area, t.color, {0, kText, 2.f, 1.f});
}

void UiRenderer::draw(const ui::UIDrawList& list, int width, int height) {
    drawCalls_ = 0;
    triangles_ = 0;
    vertices_.clear();
    batches_.clear();
    for (const ui::UIDrawCommand& c : list.commands) {
        if (const auto* q = std::get_if<ui::UIQuad>(&c)) addQuadCommand(*q);
        else if (const auto* t = std::get_if<ui::UITextRun>(&c)) addText(*t);
    }
    if (vertices_.empty()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    shader_.use();
    // The list was laid out for its own screen size; stretch it onto ours.
    const float sw = list.screenWidth > 0 ? static_cast<float>(list.screenWidth) : static_cast<float>(width);
    const float sh = list.screenHeight > 0 ? static_cast<float>(list.screenHeight) : static_cast<float>(height);
    glUniform2f(shader_.uniform("uScreen"), sw, sh);
    glUniform1i(shader_.uniform("uTexture"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // Batches of flat quads draw with a picture already in use: a software
    // renderer compiles the program again for every new kind of picture
    // bound, even one never read.
    GLuint bound = 0;
    for (const Batch& b : batches_)
        if (b.texture) {
            bound = b.texture;
            break;
        }
    if (!bound) bound = sprites_.white().id;
    const float kx = width / sw, ky = height / sh;
    for (const Batch& b : batches_) {
        if (b.texture) bound = b.texture;
        const int x0 = static_cast<int>(std::floor(b.clip.x * kx)), y0 = static_cast<int>(std::floor(b.clip.y * ky));
        const int x1 = static_cast<int>(std::ceil(b.clip.xMax() * kx)),
                  y1 = static_cast<int>(std::ceil(b.clip.yMax() * ky));
        glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        glBindTexture(GL_TEXTURE_2D, bound);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
        triangles_ += static_cast<long>(b.count / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace qm
