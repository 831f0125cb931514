// What bexil's exit code says.
#ifndef BEXIL_EXIT_CODE_H
#define BEXIL_EXIT_CODE_H

enum ExitCode {
    EXIT_DONE = 0,
    EXIT_FAILED = 1,  // the box, the chip or a file let the operation down
    EXIT_USAGE = 2,   // the command line asks for something bexil does not do
};

#endif
