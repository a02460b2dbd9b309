// `quillmere-cli prefs dump` on stores that are not in good order: it says
// what is wrong, exits non-zero, and leaves the store file as it found it.
#include "CliRun.h"
#include "platform/PrefsTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

CliRun runIn(const std::string& dir, const std::string& args) {
    return runCliWith("QUILLMERE_DATA_DIR='" + dir + "'", args);
}

// What the tool says on standard error.
std::string errorsOf(const std::string& dir, const std::string& args) {
    std::string cmd = "QUILLMERE_DATA_DIR='" + dir + "' '" QM_CLI_PATH "' " + args + " 2>&1 >/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

} // namespace

TEST(PrefsCommand, AStoreThatCannotBeOpenedIsReportedWithAFailure) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    const std::string dir = prefs_crash::freshDir("cli-prefs");
    const std::string file = dir + "/prefs.db";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"no store", [] {}, "there is no preferences store at "},
        {"not a store", [&] { std::ofstream(file) << std::string(4096, 'x'); }, "cannot open "},
        {"a directory", [&] { std::filesystem::create_directories(file); }, "there is no preferences store at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.make();
        for (const char* args : {"prefs dump", "prefs dump --json"}) {
            CliRun run = runIn(dir, args);
            EXPECT_EQ(run.exitCode(), 1) << args;
            EXPECT_EQ(run.out, "") << args;
            EXPECT_NE(errorsOf(dir, args).find(c.reason), std::string::npos) << args;
        }
        // Looking does not create or mend anything.
        EXPECT_EQ(std::filesystem::exists(file), std::string(c.name) != "no store");
    }
    std::filesystem::remove_all(dir);
}

TEST(PrefsCommand, ADamagedStoreIsDumpedAsFarAsItReadsAndLeftAsItWas) {
    QM_SKIP_WITHOUT_CHILD_PROCESSES("quillmere-cli");
    const std::string dir = prefs_crash::freshDir("cli-damaged");
    ASSERT_EQ(runIn(dir, "init").exitCode(), 0);
    const std::string file = dir + "/prefs.db";
    // Fold the write-ahead log into the file, so the damage is not hidden
    // behind a newer copy of the page.
    qm::Prefs::open(file);
    qm::Prefs::close();
    auto [root, pageSize] = prefs_crash::rootPage(file, "sqlite_autoindex_prefs_1");
    prefs_crash::overwrite(file, static_cast<long>(root) * pageSize - pageSize / 4, std::string(pageSize / 4, 'Z'));
    const std::string damaged = prefs_crash::contents(file);

    CliRun run = runIn(dir, "prefs dump --json");
    EXPECT_EQ(run.exitCode(), 1);
    auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["Ombrix.Quillmere"]["kind"], "text");
    EXPECT_NE(errorsOf(dir, "prefs dump").find("is damaged: "), std::string::npos);
    EXPECT_EQ(prefs_crash::contents(file), damaged);
    std::filesystem::remove_all(dir);
}
