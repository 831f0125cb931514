/*
 * Runs a test body in a forked child that has dropped root for good, and hands only success or
 * failure back through the child's exit status.
 */
#include "AnotherUser.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

bool CanActAsAnotherUser() {
    return geteuid() == 0;
}

uid_t AnotherUserId() {
    static const uid_t id = [] {
        uid_t candidate = 54321;
        while (getpwuid(candidate) || getgrgid(candidate)) ++candidate;
        return candidate;
    }();
    return id;
}

bool BecomeAnotherUser() {
    const uid_t id = AnotherUserId();
    // Groups go first and the user id last: once setuid has given up root, the process may no
    // longer change its groups.
    return setgroups(0, nullptr) == 0 && setgid(id) == 0 && setuid(id) == 0 && geteuid() == id;
}

bool AsAnotherUser(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) _exit(BecomeAnotherUser() && body() ? 0 : 1);
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
