#include "GangRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "ChipDescription.h"
#include "ConnectedBoxes.h"
#include "InterruptStop.h"
#include "JsonResult.h"
#include "ProgrammerLibrary.h"
#include "StopRequest.h"
#include "SummaryTable.h"

namespace {
constexpr const char* selfExecutable = "/proc/self/exe";
// How often the loop looks for a stop that came while it waited.
constexpr int pollMilliseconds = 100;

// At least six upper-case hex digits, zero-padded: 0x1A2B gives "001A2B". A negative serial prints
// as its eight-digit bit pattern.
std::string SerialText(int32_t serial) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(serial));
    return text;
}

// The -1 left behind is what Run's loop takes as closed, so the reference must be to the Worker's
// own field.
void CloseDescriptor(int& descriptor) {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}
}  // namespace

GangRunner::GangRunner(const Request& checkedRequest) : request(checkedRequest) {}

std::vector<std::string> GangRunner::Boxes() {
    std::vector<std::string> serials;
    if (!request.allBoxes) {
        for (const int32_t serial : request.boxes) serials.push_back(SerialText(serial));
        return serials;
    }
    ProgrammerLibrary library;
    if (library.Load() != ProgrammerLibrary::LOADED) {
        std::fprintf(stderr, "bexil: cannot load the driver library %s\n",
                     ProgrammerLibrary::LibraryPath().c_str());
        return serials;
    }
    const std::vector<int32_t> listed = ConnectedBoxes(library);
    library.Unload();
    for (const int32_t serial : listed) serials.push_back(SerialText(serial));
    if (serials.empty()) std::fprintf(stderr, "bexil: no box is connected\n");
    return serials;
}

bool GangRunner::Start(Worker& worker) {
    int output[2], errors[2];
    // Close-on-exec keeps a worker from inheriting the read ends of its own and earlier workers'
    // pipes. The dup2 copies on 1 and 2 don't carry the flag and survive execv.
    if (::pipe2(output, O_CLOEXEC) != 0) return false;
    if (::pipe2(errors, O_CLOEXEC) != 0) {
        ::close(output[0]);
        ::close(output[1]);
        return false;
    }
    // Built before the fork: the child only calls what is safe after it.
    std::vector<std::string> arguments = request.arguments;
    // Goes right after the program name, so that element must exist: {"bexil", "write"} becomes
    // {"bexil", "--gang-worker", "25F080", "write"}.
    arguments.insert(arguments.begin() + 1, {"--gang-worker", worker.serial});
    std::vector<char*> argv;
    // These pointers lead into the strings of arguments, which must not change from here on.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after prctl; one already gone shows as a
        // different parent pid.
        if (::getppid() != parent) ::_exit(EXIT_FAILED);
        ::setpgid(0, 0);
        // The gang ignores SIGPIPE; a worker ends on it as any program does.
        struct sigaction pipeDefault {};
        // An ignored signal stays ignored across execv, so the default has to be restored here.
        pipeDefault.sa_handler = SIG_DFL;
        ::sigaction(SIGPIPE, &pipeDefault, nullptr);
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(errors[1], STDERR_FILENO);
        ::execv(selfExecutable, argv.data());
        // Reached only when execv fails. Standard error is the pipe by now, so the gang prints
        // this line with the box's serial number.
        const char* problem = "bexil: cannot start the worker\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, problem, std::strlen(problem));
        ::_exit(EXIT_FAILED);
    }
    ::close(output[1]);
    ::close(errors[1]);
    // The parent's write ends are closed by now: while a copy stayed open here, read would never
    // see the end of the stream and Run's loop would not finish.
    if (pid < 0) {
        ::close(output[0]);
        ::close(errors[0]);
        return false;
    }
    // Set only on success; after a failure the fields stay -1, and Run leaves this worker out of
    // poll, kill and waitpid.
    worker.pid = pid;
    worker.output = output[0];
    worker.errors = errors[0];
    return true;
}

ExitCode GangRunner::Run() {
    const std::vector<std::string> serials = Boxes();
    if (serials.empty()) return EXIT_FAILED;
    // A reader that went away must not end the gang while workers write.
    std::signal(SIGPIPE, SIG_IGN);
    StopRequest stop;
    InterruptStop interrupt(stop);
    workers.resize(serials.size());
    for (std::size_t i = 0; i < serials.size(); ++i) {
        workers[i].serial = serials[i];
        if (!Start(workers[i]))
            std::fprintf(stderr, "bexil: %s: cannot start a worker: %s\n", serials[i].c_str(),
                         std::strerror(errno));
    }
    bool stopsPassedOn = false;
    for (;;) {
        // No worker has been waited for yet, so each pid still belongs to its worker, even one
        // that has ended.
        if (stop.IsRequested() && !stopsPassedOn) {
            stopsPassedOn = true;
            for (const Worker& worker : workers)
                if (worker.pid > 0) ::kill(worker.pid, SIGTERM);
        }
        // Rebuilt on each pass because descriptors close along the way; entry i of owners belongs
        // to entry i of watched.
        std::vector<pollfd> watched;
        std::vector<std::pair<Worker*, bool>> owners;  // the worker, and whether it is its output
        for (Worker& worker : workers) {
            if (worker.output >= 0) {
                watched.push_back({worker.output, POLLIN, 0});
                owners.emplace_back(&worker, true);
            }
            if (worker.errors >= 0) {
                watched.push_back({worker.errors, POLLIN, 0});
                owners.emplace_back(&worker, false);
            }
        }
        if (watched.empty()) break;
        // Zero is the timeout, negative an error such as a signal's interruption; both lead back
        // to the stop check.
        if (::poll(watched.data(), watched.size(), pollMilliseconds) <= 0) continue;
        for (std::size_t i = 0; i < watched.size(); ++i) {
            // A hang-up without data counts too: Take then reads the end and closes the
            // descriptor, which lets the loop finish.
            if (watched[i].revents == 0) continue;
            Worker& worker = *owners[i].first;
            const bool isOutput = owners[i].second;
            Take(worker, isOutput ? worker.output : worker.errors,
                 isOutput ? worker.outputText : worker.errorText, isOutput);
        }
    }
    std::vector<ActionReport> reports;
    bool allDone = true;
    for (Worker& worker : workers) {
        if (worker.pid > 0) {
            while (::waitpid(worker.pid, &worker.status, 0) < 0 && errno == EINTR) {
            }
        }
        const bool exitedWell = worker.pid > 0 && WIFEXITED(worker.status) && WEXITSTATUS(worker.status) == 0;
        // A report of success doesn't stand when the process ended badly, while a report of
        // failure is kept as it is.
        if (!worker.report || (worker.report->Done() && !exitedWell)) {
            worker.report = Missing(worker);
            if (request.json) std::printf("%s\n", JsonLine(*worker.report).c_str());
        }
        allDone = allDone && worker.report->Done() && exitedWell;
        reports.push_back(*worker.report);
    }
    if (!request.json) PrintSummaryTable(stdout, reports);
    return allDone ? EXIT_DONE : EXIT_FAILED;
}

// One read per call, so a talkative worker can't hold up the others. With "ab\ncd", "ab" is passed
// on and "cd" waits in pending for the rest of its line.
bool GangRunner::Take(Worker& worker, int& descriptor, std::string& pending, bool isOutput) {
    char buffer[65536];
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got > 0) pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        isOutput ? OutputLine(worker, line) : ErrorLine(worker, line);
    }
    if (got > 0) return true;
    // The end: a last line without its line end counts too.
    if (!pending.empty()) isOutput ? OutputLine(worker, pending) : ErrorLine(worker, pending);
    pending.clear();
    CloseDescriptor(descriptor);
    return false;
}

void GangRunner::OutputLine(Worker& worker, const std::string& line) {
    ActionReport report;
    if (!ParseJsonLine(line, report)) {
        ErrorLine(worker, line);
        return;
    }
    if (request.json) {
        // Flushed line by line, since standard output into a pipe or file is otherwise held back
        // in a buffer.
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    } else if (report.board > 0) {
        PrintBoardLine(stdout, report);
    }
    // Board 0 marks the report on the action as a whole; numbered boards are only printed.
    if (report.board == 0) worker.report = report;
}

void GangRunner::ErrorLine(const Worker& worker, const std::string& line) {
    // bexil's own lines name the box already; the library's and the step
    // log's get its serial number.
    const std::string own = "bexil: " + worker.serial + ": ";
    // For box 25F080, "bexil: no chip" becomes "bexil: 25F080: no chip"; 7 is the length of
    // "bexil: ".
    std::string text;
    if (line.compare(0, own.size(), own) == 0)
        text = line;
    else if (line.compare(0, 7, "bexil: ") == 0)
        text = own + line.substr(7);
    else
        text = worker.serial + ": " + line;
    std::fprintf(stderr, "%s\n", text.c_str());
}

ActionReport GangRunner::Missing(const Worker& worker) const {
    ActionReport report;
    report.serial = worker.serial;
    if (request.chip) report.chip = request.chip->name;
    report.action = request.ActionName();
    report.result = "failed";
    // Tested first because status holds a wait result only for a worker that was started.
    if (worker.pid <= 0)
        report.cause = "the worker could not be started";
    else if (WIFSIGNALED(worker.status))
        report.cause = std::string("the worker was ended by signal ") + ::strsignal(WTERMSIG(worker.status));
    else
        report.cause = "the worker ended with exit code " + std::to_string(WEXITSTATUS(worker.status)) +
                       " and no result";
    // The report being replaced still gives its size and checksum; Run overwrites it only after
    // this returns.
    if (worker.report) {
        report.bytes = worker.report->bytes;
        report.crc32 = worker.report->crc32;
    }
    return report;
}
