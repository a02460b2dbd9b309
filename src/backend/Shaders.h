#pragma once
// GLSL bodies. Each compiles under "#version 330 core" and "#version 300 es"
// (Shader prepends the version and, for ES, the precision line), so only
// features both share are used: layout locations, in/out, texture().
//
// The 3D pass works in linear light and writes an sRGB target; only when
// there is no such target are the 3D programs built with QM_ENCODE_SRGB
// defined, to encode by themselves. A software renderer compiles every
// line for every state it meets, so the programs the first frame needs are
// kept short: no branch that is never taken, no pow where a few
// multiplications do.

namespace qm::shaders {

// Shared by every program: the two colour spaces, the vignette and the
// noise that hides banding.
inline constexpr const char* kColourSpace = R"(
vec3 toSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
vec3 toLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
// What the vignette leaves of a colour at `uv` (0 to 1 across the frame).
float vignetteAt(vec2 uv, float strength) {
    vec2 d = uv - 0.5;
    return 1.0 - strength * dot(d, d) * 2.0;
}
// A touch of noise in [0, 1) for this pixel, to hide banding in a gradient:
// interleaved gradient noise, two multiplications and fractions (a sine
// costs a software renderer far more to build). The pattern repeats every
// 64 pixels so the products stay small enough for medium precision.
float bandingNoise() {
    vec2 cell = mod(gl_FragCoord.xy, 64.0);
    return fract(52.9829189 * fract(dot(cell, vec2(0.06711056, 0.00583715))));
}
)";

// The end of every 3D fragment shader: haze by distance, the vignette
// when there is no last pass to lay it, then the write (encoded only when
// the target is not sRGB).
inline constexpr const char* kSceneOutput = R"(
uniform vec3 uCameraPos;
uniform vec3 uFogColour;
uniform vec3 uFog;  // start, end, strength
layout(location = 0) out vec4 fragColour;
#ifdef QM_VIGNETTE
uniform vec2 uPixelToUv;  // one over the frame's size in pixels
uniform float uVignette;
#endif
void writeScene(vec3 colour, float alpha, vec3 world) {
    float fog = clamp((length(world - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    colour = mix(colour, uFogColour, fog * fog * uFog.z);
#ifdef QM_VIGNETTE
    // Darker towards the corners. Blended or added, a darkened colour lands
    // as if the finished frame were darkened, so no pass of its own.
    colour *= vignetteAt(gl_FragCoord.xy * uPixelToUv, uVignette);
#endif
#ifdef QM_ENCODE_SRGB
    colour = toSrgb(colour);
#endif
    fragColour = vec4(colour, alpha);
}
)";

// ---- lit mesh parts, one instance per part ----

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aNormal0;  // w: how self-lit the part is
layout(location = 7) in vec4 aNormal1;
layout(location = 8) in vec4 aNormal2;
layout(location = 9) in vec4 aColour;
uniform mat4 uViewProj;
// How self-lit the part is rides in the world position's w: a software
// renderer keeps every output of every triangle it bins, one fewer is
// less to keep.
out vec4 vWorld;
out vec3 vNormal;
out vec4 vColour;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = vec4(world.xyz, aNormal0.w);
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vColour = aColour;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec4 vWorld;  // w: how self-lit
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uLightDir;     // the way the sunlight travels
uniform vec3 uLightColour;  // already times its intensity
uniform vec3 uSky;
uniform vec3 uGround;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    vec3 v = normalize(uCameraPos - vWorld.xyz);
    float ndl = dot(n, l);
    // A little wrap keeps the turned-away side from going flat.
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(l + v);
    // The highlight's 40th power by squaring (32 + 8), the rim's cube by
    // hand; clamped first, as a dot of unit vectors at medium precision can
    // come out a hair over 1.
    float s1 = clamp(dot(n, h), 0.0, 1.0);
    float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s32 = s8 * s8 * s8 * s8;
    float specular = s32 * s8 * 0.18 * step(0.0, ndl);
    float r1 = clamp(1.0 - dot(n, v), 0.0, 1.0);
    float rim = r1 * r1 * r1 * 0.22;
    vec3 albedo = vColour.rgb;
    vec3 lit = albedo * (ambient + uLightColour * diffuse) + uLightColour * specular + uSky * rim * (0.35 + albedo);
    writeScene(mix(lit, albedo * 1.4 + 0.05, clamp(vWorld.w, 0.0, 1.0)), vColour.a, vWorld.xyz);
}
)";

// ---- the sky behind everything: a soft gradient, darkened towards the
// corners as the scene is (drawn by itself only when there is no offscreen
// frame; otherwise the last pass lays it under whatever the scene left
// uncovered) ----

inline constexpr const char* kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uVignette;
layout(location = 0) out vec4 fragColour;
void main() {
    vec3 c = toSrgb(mix(uHorizon, uTop, smoothstep(0.0, 1.0, vUv.y)) * vignetteAt(vUv, uVignette));
    // The noise goes on the stored value, whichever way the window stores it.
    c = clamp(c + (bandingNoise() - 0.5) / 255.0, 0.0, 1.0);
#ifndef QM_ENCODE_SRGB
    c = toLinear(c);
#endif
    fragColour = vec4(c, 1.0);
}
)";

// ---- quads in the world: shadows, bars, sprites, text, particles ----

inline constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aKind;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColour;
out float vKind;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColour = aColour;
    vKind = aKind;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Soft shapes, no texture: kind 1 a blob shadow (soft dark disc), kind 2 a
// soft round particle.
inline constexpr const char* kQuadFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColour;
in float vKind;
void main() {
    vec4 c = vColour;
    float r = length(vUv * 2.0 - 1.0);
    if (vKind < 1.5) {
        // Dark in the middle, fading out over the outer two thirds.
        float k = 1.0 - smoothstep(0.3, 1.0, r);
        c.a *= k * k * (3.0 - 2.0 * k);
    } else {
        c.a *= 1.0 - smoothstep(0.15, 1.0, r);
    }
    writeScene(c.rgb, c.a, vWorld);
}
)";

// Pictures in the world: health bars, sprites, world text.
inline constexpr const char* kTexturedQuadFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;  // sRGB values, as the pictures are stored
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = vColour * vec4(toLinear(t.rgb), t.a);
    writeScene(c.rgb, c.a, vWorld);
}
)";

// ---- the finished frame to the screen ----

// The scene was drawn over clear black with no cover (alpha 0), so what it
// holds is its colour already weighed by its cover: the sky shows through
// the rest.
inline constexpr const char* kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform float uVignette;
uniform vec3 uTop;
uniform vec3 uHorizon;
layout(location = 0) out vec4 fragColour;
void main() {
    vec4 scene = texture(uScene, vUv);
    vec3 sky = mix(uHorizon, uTop, smoothstep(0.0, 1.0, vUv.y));
    vec3 c = scene.rgb + sky * (1.0 - scene.a);
    c = toSrgb(c * vignetteAt(vUv, uVignette));
    // Noise against banding in the sky's gradient.
    fragColour = vec4(c + (bandingNoise() - 0.5) / 255.0, 1.0);
}
)";

// ---- the interface, in screen pixels and sRGB ----

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // pixels, bottom-left origin
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;     // xy: pixels from the rect's centre, zw: half its size
layout(location = 4) in vec4 aStyle;     // x: corner radius, y: kind, z: radial fill, w: fill direction
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vShape;
out vec4 vStyle;
void main() {
    vUv = aUv;
    vColour = aColour;
    vShape = aShape;
    vStyle = aStyle;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kinds: 0 flat colour, 1 picture, 2 text.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec4 vShape;
in vec4 vStyle;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColour;
float roundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    vec4 c = vColour;
    if (vStyle.y > 0.5) {
        // Pictures are stored as they are drawn, in sRGB.
        c *= texture(uTexture, vUv);
    }
    if (vStyle.y < 1.5) {
        // Anti-aliased edges (and rounded corners) from the distance to the rect.
        float d = roundedBox(vShape.xy, vShape.zw, vStyle.x);
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (vStyle.z < 1.0) {
        // A radial fill: the share of a full turn from straight up, clockwise
        // when w > 0.
        float turn = atan(vShape.x, vShape.y) / 6.2831853;
        turn = vStyle.w > 0.0 ? fract(turn + 1.0) : fract(1.0 - turn);
        c.a *= turn <= vStyle.z ? 1.0 : 0.0;
    }
    fragColour = c;
}
)";

} // namespace qm::shaders
