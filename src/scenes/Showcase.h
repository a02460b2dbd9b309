#pragma once
// A small diorama that shows what the renderer draws: every mesh shape, the
// sun and its fill, blob shadows, a health bar, world text, a particle
// effect, a see-through part and an interface label and button. Opened with
// `quillmere --scene Showcase`; the screenshot check renders it.

namespace scenes {

inline constexpr const char* kShowcase = "Showcase";
// The showcase with a battle's crowd in it: 60 soldiers walking in file,
// each with a shadow and a health bar (about 300 mesh parts), for the frame
// time benchmark.
inline constexpr const char* kShowcaseCrowd = "ShowcaseCrowd";

void buildShowcase();
void buildShowcaseCrowd();

} // namespace scenes
