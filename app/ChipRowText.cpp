/*
 * Adds up a chip's memories in bytes and prints the sum in the largest unit that divides it
 * exactly, with the organisation added for a single memory of wider words.
 */
#include "ChipRowText.h"

wxString MemorySizeText(const ChipDescription& chip) {
    if (chip.memories.empty()) return "none";
    long long bytes = 0;
    for (const MemoryShape& memory : chip.memories)
        bytes += static_cast<long long>(memory.wordWidth) * memory.wordCount;
    const long long kibibyte = 1024;
    const long long mebibyte = kibibyte * kibibyte;
    wxString text;
    // Exact multiples only: 1536 leaves 512 after division by 1024, so it prints as "1536 bytes".
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        text = wxString::Format("%lld MiB", bytes / mebibyte);
    else if (bytes >= kibibyte && bytes % kibibyte == 0)
        text = wxString::Format("%lld KiB", bytes / kibibyte);
    else
        text = wxString::Format("%lld bytes", bytes);
    if (chip.memories.size() == 1 && chip.memories[0].wordWidth > 1)
        text +=
            wxString::Format(" (%d x %d bits)", chip.memories[0].wordCount, 8 * chip.memories[0].wordWidth);
    return text;
}
