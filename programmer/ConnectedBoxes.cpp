#include "ConnectedBoxes.h"

#include <algorithm>

#include "ProgrammerLibrary.h"

namespace {
// The list is asked for with room for this many boxes, and again with twice
// the room while it fills it, up to far more than a bench can describe.
constexpr int firstListRoom = 128;
constexpr int largestListRoom = 1 << 24;
}  // namespace

std::vector<int32_t> ConnectedBoxes(ProgrammerLibrary& library) {
    std::vector<int32_t> serials;
    for (int room = firstListRoom;; room *= 2) {
        serials.assign(static_cast<std::size_t>(room), 0);
        int32_t count = 0;
        library.AGetProgList(serials.data(), room, &count);
        // Never trust the count beyond the buffer handed over.
        serials.resize(static_cast<std::size_t>(std::clamp(count, 0, room)));
        if (count < room || room >= largestListRoom) return serials;
    }
}
