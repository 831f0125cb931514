// bexil's command line: the commands, their options and their help, parsed
// into a checked Request.
#ifndef BEXIL_COMMAND_LINE_H
#define BEXIL_COMMAND_LINE_H

#include <optional>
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

  private:
    // Made with only the commands named among the arguments, or every one;
    // none when the first met help, the version or an error.
    std::optional<Parsed> ParseWith(int argc, const char* const* argv, bool everyCommand);
};

#endif
