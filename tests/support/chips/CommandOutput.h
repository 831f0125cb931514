// What a shell command (sigrok-cli decoding a bus trace) writes on its
// standard output; empty when it cannot be started.
#ifndef BEXIL_TEST_COMMAND_OUTPUT_H
#define BEXIL_TEST_COMMAND_OUTPUT_H

#include <string>

std::string CommandOutput(const std::string& command);

#endif
