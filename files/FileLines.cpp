#include "FileLines.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "RegularFile.h"

namespace {
constexpr std::size_t chunkSize = 65536;
}  // namespace

bool ReadFileLines(const std::string& path, std::size_t kept,
                   const std::function<bool(const char* text, std::size_t length)>& line,
                   std::string& error) {
    RegularFile file(path);
    if (!file.Good()) {
        error = file.Error();
        return false;
    }
    std::string text;
    bool firstLine = true;
    bool afterCarriageReturn = false;
    bool goOn = true;
    std::vector<char> chunk(chunkSize);
    auto endLine = [&] {
        if (firstLine && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // UTF-8 byte-order mark
        firstLine = false;
        goOn = line(text.data(), text.size());
        text.clear();
    };
    while (goOn) {
        // A hole in a sparse file is zeros, no line end: a line too long to
        // be kept, passed over without reading it.
        if (file.SkipHole(kept) > 0) {
            text.assign(kept, '\0');
            afterCarriageReturn = false;
        }
        const long n = file.Read(chunk.data(), chunk.size());
        if (n < 0) {
            error = file.Error();
            return false;
        }
        if (n == 0) break;
        const char* position = chunk.data();
        const char* const end = chunk.data() + n;
        while (position < end && goOn) {
            // The LF of a CR LF that was split between two reads.
            if (afterCarriageReturn && *position == '\n') ++position;
            afterCarriageReturn = false;
            const char* lineFeed = static_cast<const char*>(
                std::memchr(position, '\n', static_cast<std::size_t>(end - position)));
            const char* carriageReturn = static_cast<const char*>(std::memchr(
                position, '\r', static_cast<std::size_t>((lineFeed ? lineFeed : end) - position)));
            const char* lineEnd = carriageReturn ? carriageReturn : lineFeed ? lineFeed : end;
            text.append(position, std::min(static_cast<std::size_t>(lineEnd - position),
                                           kept - std::min(kept, text.size())));
            if (lineEnd == end) break;
            endLine();
            position = lineEnd + 1;
            if (*lineEnd == '\r') {
                if (position < end && *position == '\n')
                    ++position;
                else if (position == end)
                    afterCarriageReturn = true;
            }
        }
    }
    if (!text.empty() && goOn) endLine();
    return true;
}
