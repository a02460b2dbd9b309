#pragma once
// Scenes by name. A scene is its builder: a function that creates the
// scene's objects and wires them together (src/scenes holds the game's).
//
// LoadScene(name) from inside a frame (a button handler, an Update, a
// routine) takes effect at the end of that frame: after the frame's routines
// and deferred destruction, every root object not kept with
// DontDestroyOnLoad is destroyed (OnDisable, OnDestroy), the active scene
// becomes `name`, and its builder runs; all before the render hook. The new
// objects get Awake/OnEnable as the builder makes them and Start in the next
// frame. Until then the old scene runs on and GetActiveScene() still names
// it. Outside a frame (start-up, tests) the change happens at once. Static
// state (GS, the tables, the records) is untouched.
//
// An unknown name is logged and changes nothing. A second LoadScene in the
// same frame replaces the first.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct Scene {
    std::string name;  // empty before the first load
    bool IsValid() const { return !name.empty(); }
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    // Adds a scene, or replaces the builder of one with the same name.
    static void registerScene(std::string name, Builder builder);
    static bool hasScene(std::string_view name);
    static std::vector<std::string> sceneNames();

    // False (and an error line) for an unknown scene.
    static bool LoadScene(std::string_view name);
    static Scene GetActiveScene();

    // Forgets every scene and the active one (tests).
    static void clear();
};

} // namespace qm
