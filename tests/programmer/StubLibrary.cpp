// A driver library that only has the names: every command does nothing. The
// build renames single commands (-DQDelay_ns=...) to leave them out.
#include "BexilCommands.h"

#define BEXIL_DEFINE_STUB(result, name, parameters)             \
    extern "C" BEXIL_EXPORT result BEXIL_CALL name parameters { \
        return 0;                                               \
    }
BEXIL_ALL_COMMANDS(BEXIL_DEFINE_STUB)
