#pragma once
// The game's content by resource path ("csv/Hero", "Map/0/3", "monster/soldier").
// One assets root; a path that would leave it is refused with a log line.
#include <optional>
#include <string>

namespace qm {

class Resources {
public:
    // The root in use: the one given to setRoot, else QUILLMERE_ASSETS when
    // set, else the installed assets beside the running program, else the
    // source tree's assets folder (a build run from its build tree).
    static std::string root();
    static void setRoot(const std::string& dir);

    // Where an installed program finds its assets: <prefix>/share/quillmere
    // for <prefix>/bin/<program>, when that folder holds the game's tables.
    // Empty when the program was not installed that way.
    static std::string installedRoot(const std::string& executable);

    // Full file path of a resource, trying the path as given and then with the
    // usual content extensions (.csv, .json, .txt). None when missing or refused.
    static std::optional<std::string> resolve(const std::string& resourcePath);
    static std::optional<std::string> loadText(const std::string& resourcePath);

    // False (and logs "Resources: refused path ...") for absolute paths, ".."
    // segments, backslashes and NUL bytes.
    static bool isSafePath(const std::string& resourcePath);

    // The phone build downloads some of its files after the first frame (the
    // music and effects, the defenders' portraits). While they are on their
    // way a missing one is expected: whoever asks for it says nothing and
    // asks again once lateFilesArrived() is called (the sound manager and
    // the picture cache do). Everywhere else every file ships with the game
    // and none of this is switched on.
    static void expectLateFiles();
    static bool lateFilesArriving();
    static void lateFilesArrived();
    // The late files came at some point of this run.
    static bool lateFilesCame();
};

} // namespace qm
