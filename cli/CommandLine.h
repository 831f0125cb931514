// bexil's command line: the commands, their options and their help, parsed
// into a checked Request.
#ifndef BEXIL_COMMAND_LINE_H
#define BEXIL_COMMAND_LINE_H

#include <string>

#include "Request.h"

class CommandLine {
  public:
    enum class Parsed {
        RUN,   // the request is ready
        DONE,  // help was printed
        USAGE  // message holds what is wrong
    };

    Parsed Parse(int argc, const char* const* argv);

    Request request;
    std::string message;
};

#endif
