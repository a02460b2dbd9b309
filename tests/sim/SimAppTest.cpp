// quillmere-sim from the outside: one battle prints its events and then the
// summary, the same bytes on every run (wall time aside); bad options and
// files end with a message and exit code 2.
#include "ChildProcess.h"
#include "UniqueName.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tests start the built simulator through a shell and judge it by what a caller sees: exit
// code, standard output and standard error. sim() runs one command to its end and returns the
// three together, and the tests then parse the output as JSON lines or search the error text. The
// code stays -1 when the pipe cannot be opened or the shell does not exit normally, so such a run
// cannot pass for the 0 or 2 the tests expect.
struct SimRun {
    int code = -1;
    std::string out;
    std::string err;
};

SimRun sim(const std::string& args) {
    const auto errFile = std::filesystem::temp_directory_path() / ("qm-sim-err-" + qmtest::uniqueSuffix());
    // The arguments go into the shell command unquoted, so spaces split them into options. The
    // pipe carries standard output alone, which is why standard error is sent to a file of its
    // own.
    const std::string command = std::string(QM_SIM_PATH) + " " + args + " 2>" + errFile.string();
    SimRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    // pclose waits for the command to end, so the error file is complete when it is read below.
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(errFile);
    return r;
}

std::string withoutWallTime(const std::string& text) {
    // Digits, point, sign and exponent all match, so "wall_ms":12.5 and "wall_ms":1e-3 both become
    // "wall_ms":0 and two runs can be compared as text.
    return std::regex_replace(text, std::regex("\"wall_ms\":[0-9.e+-]+"), "\"wall_ms\":0");
}

TEST(QuillmereSim, ABattlePrintsItsEventsThenTheSummaryTheSameOnEveryRun) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-sim");
    const std::string args = "--world 0 --map 1 --seed 3 --heroes 40011,40021 --events";
    const SimRun first = sim(args);
    const SimRun second = sim(args);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(withoutWallTime(first.out), withoutWallTime(second.out));
    std::vector<nlohmann::json> lines;
    size_t at = 0;
    while (at < first.out.size()) {
        const size_t end = first.out.find('\n', at);
        // parse throws on text that is not JSON, so a stray message on standard output fails the
        // test.
        lines.push_back(nlohmann::json::parse(first.out.substr(at, end - at)));
        at = end + 1;
    }
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines.front()["event"], "wave_announced");
    // The last line is the summary and has no frame, so the loop stops one short of it.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].contains("frame") && lines[i].contains("t")) << lines[i].dump();
        // Several events may share a frame, so the order asked for is "not earlier", and the first
        // line has nothing before it to compare with.
        if (i > 0) {
            EXPECT_GE(lines[i]["frame"].get<int>(), lines[i - 1]["frame"].get<int>());
        }
    }
    const nlohmann::json& summary = lines.back();
    for (const char* key : {"result", "stars", "lives", "wave", "waves", "coins", "gifts", "game_seconds", "frames",
                            "wall_ms", "seed"})
        EXPECT_TRUE(summary.contains(key)) << key;
    EXPECT_EQ(summary["seed"], 3);
    EXPECT_EQ(summary["result"], "win");
}

TEST(QuillmereSim, ScriptTapsAreLeftOutWithANote) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-sim");
    const auto file = std::filesystem::temp_directory_path() / ("qm-sim-script-" + qmtest::uniqueSuffix());
    // The unnamed stream closes at the end of the statement, so both lines are on disk before the
    // simulator opens the file.
    std::ofstream(file) << "{\"frame\": 10, \"tap\": [100, 100]}\n"
                           "{\"frame\": 20, \"build\": [7, 3], \"hero\": 40011}\n";
    const SimRun r = sim("--world 0 --map 0 --bot idle --max-minutes 1 --events --script " + file.string());
    std::filesystem::remove(file);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("1 tap line(s)"), std::string::npos) << r.err;
    // This searches the raw text, so it also needs "event" to be followed directly by "frame" in
    // the printed line.
    EXPECT_NE(r.out.find("\"event\":\"built\",\"frame\":20"), std::string::npos) << r.out.substr(0, 400);
}

TEST(QuillmereSim, BadOptionsAndFilesEndWithAMessageAndCodeTwo) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-sim");
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"--map 0", "--world W and --map M"},
        {"--world 0 --map 20", "--map wants"},
        {"--world 0 --map 0 --seed -4", "--seed wants"},
        {"--world 0 --map 0 --bot clever", "no bot called clever"},
        {"--world 0 --map 0 --heroes 40012", "40012 is not a level-1 defender"},
        {"--world 0 --map 0 --heroes 1,2,3,4,5,6", "--heroes wants"},
        {"--world 0 --map 0 --charges 1,2,3", "--charges wants five"},
        {"--world 0 --map 0 --speed 3", "--speed wants 1 or 2"},
        {"--world 0 --map 0 --script /nonexistent/script.jsonl", "cannot read the script"},
        {"--world 0 --map 0 --assets /nonexistent", "--assets"},
        {"--world 0 --map 0 --data-dir /nonexistent", "no store"},
        {"--world 0 --map 0 --frobnicate 1", "unknown option --frobnicate"},
        {"--world", "--world needs a value"},
    };
    for (const auto& c : cases) {
        const SimRun r = sim(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // A refused run must leave standard output empty, so a program reading it never takes part
        // of an error for a result.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

} // namespace
