// Another local user, for tests of what one user can do to another's files:
// a process that gives up root and runs as a user id that no account on the
// machine has, which the kernel treats as a user like any other.
#ifndef BEXIL_TEST_ANOTHER_USER_H
#define BEXIL_TEST_ANOTHER_USER_H

#include <sys/types.h>

#include <functional>

// Only root can act as another user; tests that need one skip otherwise.
bool CanActAsAnotherUser();
constexpr const char* WHY_NO_OTHER_USER = "only root can act as another local user";

// The user id the other user has: one no account on this machine uses.
uid_t AnotherUserId();

// Runs body in a process of its own as the other user and waits for it;
// true when body returned true.
bool AsAnotherUser(const std::function<bool()>& body);

// In a process of its own (after fork): becomes the other user for good.
bool BecomeAnotherUser();

#endif
