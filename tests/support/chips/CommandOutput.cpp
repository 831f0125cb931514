/*
 * Collects a command's output through a pipe, block by block until fread returns 0; leaving the
 * function closes the pipe.
 */
#include "CommandOutput.h"

#include <cstdio>
#include <memory>

std::string CommandOutput(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return output;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, n);
    return output;
}
