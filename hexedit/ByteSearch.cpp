/*
 * Turns typed text into search bytes or an address, and searches a memory for such bytes in either
 * direction, wrapping at its ends. The search has three layers: one-way helpers that return
 * offsets from the start of the data, a step that tries the requested side of the start and then
 * wraps, and the public function that repeats this step until a match is aligned. No state is kept
 * between calls.
 */
#include "ByteSearch.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

#include "ByteText.h"

std::optional<std::vector<unsigned char>> ParseHexPattern(const wxString& text) {
    wxString digits;
    const wxString lower = text.Lower();
    for (std::size_t i = 0; i < lower.length(); ++i) {
        const wxUniChar c = lower[i];
        // Tested before the digit case because the "0" of a prefix is itself a digit: "0xDE" must
        // give the digits d and e, not stop at the x.
        if (c == '0' && i + 1 < lower.length() && lower[i + 1] == 'x') {
            ++i;
        } else if (IsHexDigit(c)) {
            digits << c;
        } else if (c != ' ' && c != ',' && c != '\t') {
            return std::nullopt;
        }
    }
    // The separators are gone by now, so just the total counts: "D EA D" reads as the bytes DE AD,
    // while "DEA" is refused.
    if (digits.empty() || digits.length() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < digits.length(); i += 2)
        bytes.push_back(static_cast<unsigned char>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1])));
    return bytes;
}

std::optional<unsigned long long> ParseAddress(const wxString& text) {
    wxString digits = text;
    digits.Trim(true).Trim(false);
    int base = 16;
    if (digits.StartsWith("#")) {
        digits = digits.Mid(1);
        base = 10;
    } else if (digits.Lower().StartsWith("0x")) {
        // One notation is stripped at most: "0x1Fh" loses its prefix here, and the h left behind
        // fails the digit check below.
        digits = digits.Mid(2);
    } else if (digits.Lower().EndsWith("h")) {
        digits.RemoveLast();
    }
    if (digits.empty()) return std::nullopt;
    // Checked by hand first, since a conversion in the manner of strtoull would also take a minus
    // sign.
    for (wxUniChar c : digits)
        if (base == 16 ? !IsHexDigit(c) : !(c >= '0' && c <= '9')) return std::nullopt;
    unsigned long long value = 0;
    if (!digits.ToULongLong(&value, base)) return std::nullopt;
    return value;
}

namespace {
// The first match starting in [begin, end - pattern size].
std::optional<std::size_t> FirstMatch(const unsigned char* data, std::size_t begin, std::size_t end,
                                      const std::vector<unsigned char>& pattern) {
    // Added rather than subtracted: end - begin would wrap round to a huge length if begin were
    // past end.
    if (end < begin + pattern.size()) return std::nullopt;
    const void* found = memmem(data + begin, end - begin, pattern.data(), pattern.size());
    if (!found) return std::nullopt;
    return static_cast<std::size_t>(static_cast<const unsigned char*>(found) - data);
}

// The last match lying wholly in [0, end).
std::optional<std::size_t> LastMatch(const unsigned char* data, std::size_t end,
                                     const std::vector<unsigned char>& pattern) {
    if (end < pattern.size()) return std::nullopt;
    using Back = std::reverse_iterator<const unsigned char*>;
    // Pattern and data are both read backwards, so the first hit is the last match. With a
    // two-byte match at 6 and 7, to - found is 8, and less the pattern size that gives 6.
    const std::boyer_moore_horspool_searcher searcher(pattern.rbegin(), pattern.rend());
    const Back from(data + end), to(data);
    const Back found = std::search(from, to, searcher);
    if (found == to) return std::nullopt;
    // found points at the pattern's last byte, counted from the end.
    return static_cast<std::size_t>(to - found) - pattern.size();
}
}  // namespace

namespace {
std::optional<std::size_t> FindAnyMatch(const unsigned char* data, std::size_t size,
                                        const std::vector<unsigned char>& pattern, std::size_t from,
                                        bool forward) {
    // The sums below subtract 1 from the pattern size, so an empty pattern has to be gone before
    // them.
    if (pattern.empty() || pattern.size() > size) return std::nullopt;
    from = std::min(from, size);
    if (forward) {
        if (auto at = FirstMatch(data, from, size, pattern)) return at;
        // The end is set so that a match may start before `from` yet run past it: with from 5 and
        // three bytes the range is [0, 7), and the last possible start is 4.
        return FirstMatch(data, 0, std::min(size, from + pattern.size() - 1), pattern);
    }
    // The same bound serves as the first try backward. With from 0 it is shorter than the pattern,
    // so the search goes straight on to the whole memory.
    if (auto at = LastMatch(data, std::min(size, from + pattern.size() - 1), pattern)) return at;
    return LastMatch(data, size, pattern);
}
}  // namespace

std::optional<std::size_t> FindBytes(const unsigned char* data, std::size_t size,
                                     const std::vector<unsigned char>& pattern, std::size_t from,
                                     bool forward, std::size_t alignment) {
    std::optional<std::size_t> at = FindAnyMatch(data, size, pattern, from, forward);
    if (alignment <= 1) return at;
    // On from match to match, round the memory once at most.
    const std::optional<std::size_t> first = at;
    // Coming back to the first match means that all were tried. With alignment 4 and matches at 2
    // and 6, a forward search from 0 visits 2, 6, then 2 again, and gives up.
    while (at && *at % alignment != 0) {
        at = FindAnyMatch(data, size, pattern, forward ? *at + 1 : *at, forward);
        if (at == first) return std::nullopt;
    }
    return at;
}
