// Finding bytes with wrapping, reading search texts and addresses, and the
// bounds of the undo history.
#include <gtest/gtest.h>

#include "ByteSearch.h"
#include "EditHistory.h"

TEST(ByteSearch, FindsForwardAndBackwardFromAPlaceAndWraps) {
    // Matches of 12 34 at 1, 5 and 8 (the last one ends the memory).
    const std::vector<unsigned char> memory = {0x00, 0x12, 0x34, 0x00, 0x12, 0x12, 0x34, 0x12, 0x12, 0x34};
    // A forward search counts a match that starts at from itself, a backward search takes those
    // starting before it. So from 1 finds 1 going forward, but going backward it wraps to 8. A
    // from of 10 or 100, at or past the end, acts as the end: forward wraps to 1 and backward
    // gives 8.
    const std::vector<unsigned char> pattern = {0x12, 0x34};
    const struct {
        std::size_t from;
        bool forward;
        std::optional<std::size_t> found;
    } cases[] = {
        {0, true, 1},  {1, true, 1},   {2, true, 5},   {6, true, 8},    {9, true, 1},
        {10, true, 1}, {10, false, 8}, {8, false, 5},  {6, false, 5},   {5, false, 1},
        {1, false, 8}, {0, false, 8},  {100, true, 1}, {100, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.forward ? " forward" : " backward"));
        EXPECT_EQ(FindBytes(memory.data(), memory.size(), pattern, c.from, c.forward), c.found);
    }
    // 34 34 does not occur in the memory, so a search that wraps has to give up after one round
    // instead of circling.
    const std::vector<unsigned char> absent = {0x34, 0x34};
    EXPECT_EQ(FindBytes(memory.data(), memory.size(), absent, 3, true), std::nullopt);
    EXPECT_EQ(FindBytes(memory.data(), memory.size(), absent, 3, false), std::nullopt);
    EXPECT_EQ(FindBytes(memory.data(), memory.size(), {}, 0, true), std::nullopt);
    // Eleven bytes cannot fit in a memory of ten, so there is no start to try and the result is
    // empty.
    const std::vector<unsigned char> longer(11, 0x12);
    EXPECT_EQ(FindBytes(memory.data(), memory.size(), longer, 0, true), std::nullopt);
}

// In a memory of 16-bit words only whole words match: 12 34 lies at bytes 0,
// 3 and 6, and only 0 and 6 start a word.
TEST(ByteSearch, InAMemoryOfWordsOnlyMatchesThatStartAWordCount) {
    // The last argument of FindBytes, 2, is the word width in bytes. The starting place need not
    // be a word start: from 1 forward passes over the match at 3 and finds 6, and from 3 backward
    // finds 0.
    const std::vector<unsigned char> memory = {0x12, 0x34, 0x00, 0x12, 0x34, 0x12, 0x12, 0x34};
    const std::vector<unsigned char> pattern = {0x12, 0x34};
    const struct {
        std::size_t from;
        bool forward;
        std::optional<std::size_t> found;
    } cases[] = {{0, true, 0},  {1, true, 6},  {4, true, 6},  {7, true, 0},
                 {6, false, 0}, {7, false, 6}, {0, false, 6}, {3, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.forward ? " forward" : " backward"));
        EXPECT_EQ(FindBytes(memory.data(), memory.size(), pattern, c.from, c.forward, 2), c.found);
    }
    // 34 00 is present, but at byte 1, in the middle of a word. Neither direction may report it.
    const std::vector<unsigned char> acrossWords = {0x34, 0x00};
    EXPECT_EQ(FindBytes(memory.data(), memory.size(), acrossWords, 0, true, 2), std::nullopt);
    EXPECT_EQ(FindBytes(memory.data(), memory.size(), acrossWords, 5, false, 2), std::nullopt);
}

TEST(ByteSearch, ReadsHexadecimalPatternsAndAddresses) {
    using Bytes = std::vector<unsigned char>;
    EXPECT_EQ(ParseHexPattern("DE AD BE EF"), Bytes({0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(ParseHexPattern("deadbeef"), Bytes({0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(ParseHexPattern("0x01, 0X2f"), Bytes({0x01, 0x2F}));
    // Blank text gives no value instead of an empty pattern. ABC leaves a digit without a partner,
    // G is no digit, and a hyphen does not separate bytes as a space or comma does.
    for (const char* refused : {"", "   ", "ABC", "DE AG", "12-34"})
        EXPECT_EQ(ParseHexPattern(refused), std::nullopt) << refused;

    // Digits are hexadecimal unless a # leads, so 80 means 0x80 while #31 means thirty-one. A
    // prefix or suffix without digits is refused, and so is a number too large for unsigned long
    // long.
    const struct {
        const char* text;
        std::optional<unsigned long long> value;
    } addresses[] = {{"0x1F", 0x1F},
                     {"1fh", 0x1F},
                     {"1F", 0x1F},
                     {"80", 0x80},
                     {"ff", 0xFF},
                     {" 31 ", 0x31},
                     {"0", 0},
                     {"FFFFFh", 0xFFFFF},
                     {"#31", 31},
                     {"#0", 0},
                     {"#", std::nullopt},
                     {"#1f", std::nullopt},
                     {"0x", std::nullopt},
                     {"h", std::nullopt},
                     {"-1", std::nullopt},
                     {"12x", std::nullopt},
                     {"99999999999999999999999", std::nullopt}};
    for (const auto& a : addresses) EXPECT_EQ(ParseAddress(a.text), a.value) << a.text;
}

TEST(EditHistory, ARunOfTypingIsOneStepSpanningAllItTouched) {
    EditHistory history;
    std::vector<unsigned char> bytes(16, 9), previous = bytes;
    // The range of the step grows from 4 to 4-5 and then to 2-5. Byte 3 is never typed but lies
    // inside, so it is stored with its old 9, and the second value at 4 replaces 0x30 with 0x3C.
    const std::pair<std::size_t, unsigned char> typed[] = {{4, 0x30}, {4, 0x3C}, {5, 0x40}, {2, 0x11}};
    for (const auto& [at, value] : typed) {
        bytes[at] = value;
        ASSERT_TRUE(history.ExtendLast(previous, bytes));
        previous = bytes;
    }
    EXPECT_EQ(history.StepCount(), 1u);
    const EditHistory::Step* step = history.Undo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->offset, 2u);
    EXPECT_EQ(step->before, std::vector<unsigned char>(4, 9)) << "what was there before the run";
    EXPECT_EQ(step->after, std::vector<unsigned char>({0x11, 9, 0x3C, 0x40}));
    // After an undo the next change is a step of its own.
    EXPECT_TRUE(history.ExtendLast(std::vector<unsigned char>(16, 9), std::vector<unsigned char>(16, 1)));
    // The undone run is dropped when the new change is recorded, so the count is one and not two.
    EXPECT_EQ(history.StepCount(), 1u);
    EXPECT_EQ(history.Undo()->before, std::vector<unsigned char>(16, 9));
}

TEST(EditHistory, KeepsTheChangedRangeDropsTheRedoTailAndForgetsTheOldestFirst) {
    EditHistory history;
    std::vector<unsigned char> before(16, 0), after = before;
    EXPECT_FALSE(history.RecordDifference(before, after)) << "no change, no step";
    // Changes at 3 and 9 give one step from offset 3 with 9 - 3 + 1 = 7 bytes. The five unchanged
    // bytes between them are stored too.
    after[3] = 1;
    after[9] = 2;
    ASSERT_TRUE(history.RecordDifference(before, after));
    const EditHistory::Step* step = history.Undo();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->offset, 3u);
    EXPECT_EQ(step->before, std::vector<unsigned char>(7, 0));
    EXPECT_EQ(step->after, std::vector<unsigned char>({1, 0, 0, 0, 0, 0, 2}));
    EXPECT_TRUE(history.CanRedo());
    EXPECT_TRUE(history.RecordDifference(before, std::vector<unsigned char>(16, 7)));
    EXPECT_FALSE(history.CanRedo()) << "a new change drops what could have been redone";
    EXPECT_EQ(history.StepCount(), 1u);

    for (std::size_t i = 0; i < EditHistory::kMaxSteps + 5; ++i) {
        std::vector<unsigned char> next = before;
        // The value is cut to a byte, so it is 0 whenever i + 1 is a multiple of 256. That round
        // changes nothing and records no step.
        next[i % 16] = static_cast<unsigned char>(i + 1);
        history.RecordDifference(before, next);
    }
    EXPECT_EQ(history.StepCount(), EditHistory::kMaxSteps);

    // One step larger than the byte bound stays, alone.
    EditHistory large;
    // A step holds the bytes before and after, so half the bound plus one counts twice. With a
    // bound of 100 that would be 51 + 51 = 102, which exceeds it. The small step recorded first
    // has to go, while the newest one is kept.
    const std::vector<unsigned char> empty(EditHistory::kMaxBytes / 2 + 1, 0);
    large.RecordDifference(before, std::vector<unsigned char>(16, 1));
    large.RecordDifference(empty, std::vector<unsigned char>(empty.size(), 1));
    EXPECT_EQ(large.StepCount(), 1u);
    EXPECT_TRUE(large.CanUndo());
}
