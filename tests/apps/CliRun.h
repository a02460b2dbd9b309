#pragma once
// Runs the developer tool as a shell would, collecting what it prints on
// standard output (standard error is dropped).
#include "ChildProcess.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

struct CliRun {
    int status = -1;  // as the shell reports it; 0 is success
    std::string out;

    int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// `env` goes before the command, for example "QUILLMERE_DATA_DIR='/tmp/x'".
inline CliRun runCliWith(const std::string& env, const std::string& args) {
    std::string cmd = env + " '" QM_CLI_PATH "' " + args + " 2>/dev/null";
    CliRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    r.status = ::pclose(p);
    return r;
}

// What a run printed, line by line.
inline std::vector<std::string> outputLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}
