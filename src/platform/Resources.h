#pragma once
// The game's content by resource path ("csv/Hero", "Map/0/3", "monster/soldier").
// One assets root; a path that would leave it is refused with a log line.
#include <optional>
#include <string>

namespace qm {

class Resources {
public:
    // The root in use: QUILLMERE_ASSETS when set, else the one given to
    // setRoot, else the source tree's assets folder.
    static std::string root();
    static void setRoot(const std::string& dir);

    // Full file path of a resource, trying the path as given and then with the
    // usual content extensions (.csv, .json, .txt). None when missing or refused.
    static std::optional<std::string> resolve(const std::string& resourcePath);
    static std::optional<std::string> loadText(const std::string& resourcePath);

    // False (and logs "Resources: refused path ...") for absolute paths, ".."
    // segments, backslashes and NUL bytes.
    static bool isSafePath(const std::string& resourcePath);
};

} // namespace qm
