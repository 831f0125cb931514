// bexil, the command-line programmer.
#include <cstdio>

#include "CommandLine.h"
#include "CommandRunner.h"
#include "ExitCode.h"
#include "GangRunner.h"

int main(int argc, char** argv) {
    CommandLine commandLine;
    switch (commandLine.Parse(argc, argv)) {
        case CommandLine::Parsed::DONE:
            return EXIT_DONE;
        case CommandLine::Parsed::USAGE:
            std::fprintf(stderr, "bexil: %s\nRun 'bexil --help' for the commands and options.\n",
                         commandLine.message.c_str());
            return EXIT_USAGE;
        case CommandLine::Parsed::RUN:
            break;
    }
    // A worker gets the same command line as its gang, but Gang() is false for it, so it goes on
    // to CommandRunner instead of starting workers again.
    Request& request = commandLine.request;
    // list shows every box whatever -p and --all say.
    if (request.Gang() && request.command != Request::Command::List) {
        // Filled in before GangRunner is built, which keeps only a reference to the request;
        // commandLine owns it and outlives the run.
        request.arguments.assign(argv, argv + argc);
        return GangRunner(request).Run();
    }
    return CommandRunner(request).Run();
}
