/*
 * Writes pin level changes as VCD text, one box session at a time. Begin opens a temporary file
 * and seeds it with the trace last put in place or with a new header; Change holds back the newest
 * levels until time moves on; Flush writes them out and gives the temporary the final name. Change
 * does nothing outside a Begin and Flush pair. The last written levels and time outlive a session,
 * so the next one goes on writing differences only.
 */
#include "VcdTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <utility>
#include <vector>

#include "AtomicFile.h"

namespace sim {

namespace {
// Identifiers are single printable characters counted up from '!', so pin 2 becomes '#'.
char PinId(int pin) {
    return static_cast<char>('!' + pin);
}

// Copies the whole of `from` to the end of `to`.
bool CopyAll(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (off_t offset = 0;;) {
        // The explicit offset matters: placed_ is a duplicate that shares the writer's file
        // position, which stands at the end, so a plain read would find nothing to copy.
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(to, buffer.data() + written, static_cast<std::size_t>(n - written));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            written += w;
        }
        offset += n;
    }
}
}  // namespace

VcdTrace::VcdTrace(std::string path) : path_(std::move(path)) {}

VcdTrace::~VcdTrace() {
    Discard();
    if (placed_ >= 0) ::close(placed_);
}

bool VcdTrace::Usable(const std::string& path, std::string& error) {
    FileTarget target;
    return ResolveTarget(path, Links::REFUSE, target, error);
}

void VcdTrace::Discard() {
    // After a successful Flush file_ is null, so the destructor removes only a session that was
    // not put in place.
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    ::unlink(temporary_.c_str());
}

bool VcdTrace::Begin(std::string& error) {
    if (file_) return true;
    FileTarget target;
    if (!ResolveTarget(path_, Links::REFUSE, target, error)) return false;
    const int fd = CreateTemporaryBeside(target, temporary_, error);
    if (fd < 0) return false;
    if (placed_ >= 0 && !CopyAll(placed_, fd)) {
        error = std::strerror(errno ? errno : EIO);
        ::close(fd);
        ::unlink(temporary_.c_str());
        return false;
    }
    file_ = ::fdopen(fd, "w");
    if (!file_) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary_.c_str());
        return false;
    }
    // The copied trace already carries the header, which may appear only once.
    if (placed_ >= 0) return true;
    std::fputs("$version bexil simulated programmer $end\n$timescale 1ns $end\n", file_);
    for (int pin = 0; pin < PIN_COUNT; ++pin) {
        std::fprintf(file_, "$var wire 1 %c %c $end\n", PinId(pin), PIN_NAMES[pin]);
    }
    std::fputs("$enddefinitions $end\n", file_);
    return true;
}

void VcdTrace::Change(Nanoseconds time, PinMask levels) {
    if (!file_) return;
    if (pending_ && time != pendingTime_) WritePending();
    pending_ = true;
    pendingTime_ = time;
    pendingLevels_ = levels;
}

void VcdTrace::WritePending() {
    if (!pending_) return;
    pending_ = false;
    // Levels that moved and settled back within one instant leave no mark, not even a time stamp.
    if (written_ && pendingLevels_ == writtenLevels_) return;
    if (!written_ || pendingTime_ != lastTime_) std::fprintf(file_, "#%" PRIu64 "\n", pendingTime_);
    for (int pin = 0; pin < PIN_COUNT; ++pin) {
        const PinMask bit = static_cast<PinMask>(1u << pin);
        if (!written_ || ((pendingLevels_ ^ writtenLevels_) & bit)) {
            std::fprintf(file_, "%c%c\n", (pendingLevels_ & bit) ? '1' : '0', PinId(pin));
        }
    }
    written_ = true;
    writtenLevels_ = pendingLevels_;
    lastTime_ = pendingTime_;
}

bool VcdTrace::Flush(Nanoseconds now, std::string& error) {
    if (!file_) return true;
    WritePending();
    if (now > lastTime_) {
        std::fprintf(file_, "#%" PRIu64 "\n", now);
        lastTime_ = now;
    }
    const int fd = ::fileno(file_);
    FileTarget target;
    bool done = std::fflush(file_) == 0;
    if (!done) error = std::strerror(errno);
    done = done && ResolveTarget(path_, Links::REFUSE, target, error);
    // Permissions and data are settled before the rename, so the name does not pass to a trace
    // that is still incomplete on disk.
    if (done && (!MatchPermissions(fd, target) || ::fsync(fd) != 0)) {
        error = std::strerror(errno);
        done = false;
    }
    done = done && PutInPlace(temporary_, target, error);
    if (!done) {
        // This session's part is lost; the next one starts from what was in
        // place, with every level written again.
        Discard();
        written_ = false;
        return false;
    }
    // fclose takes fd with it; the duplicate keeps this trace readable for the next Begin, even if
    // the named file is replaced or removed meanwhile.
    const int placed = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::fclose(file_);
    file_ = nullptr;
    if (placed_ >= 0) ::close(placed_);
    placed_ = placed;
    return true;
}

}  // namespace sim
