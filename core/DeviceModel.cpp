/*
 * Keeps a chip's memory image in equal slots, one per word and each as wide as the widest word,
 * and translates it to and from packed file bytes and the hexadecimal text of named bit fields.
 * AllocateImage must run before anything touches the image, because it sets the slot width and the
 * buffer sizes. File import, export and coverage share one walk, ForEachRun, so they agree on
 * which file byte belongs to which slot. Word widths and counts are worked out anew at each call
 * and can follow a setting, while the slot layout stays as last allocated.
 */
#include "DeviceModel.h"

#include <algorithm>

#include "MicrowireEepromFamily.h"
#include "Text.h"

namespace {
constexpr int defaultWordWidth = 1;
constexpr int defaultWordCount = 16;

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

DeviceModel::DeviceModel(const ChipDescription& description)
    : settingValues(description.settings), chipDescription(description) {}

DeviceModel::~DeviceModel() = default;

std::string DeviceModel::GetName() {
    return chipDescription.name;
}
std::string DeviceModel::GetDescription() {
    return chipDescription.description;
}
std::string DeviceModel::GetHint() {
    return chipDescription.hint;
}
int DeviceModel::GetMemoryCount() {
    return static_cast<int>(chipDescription.memories.size());
}
int DeviceModel::GetWordWidth(int m) {
    if (m < 0 || m >= static_cast<int>(chipDescription.memories.size())) return defaultWordWidth;
    return Memory(m).wordWidth;
}
int DeviceModel::GetWordCount(int m) {
    if (m < 0 || m >= static_cast<int>(chipDescription.memories.size())) return defaultWordCount;
    return Memory(m).wordCount;
}

// Does not check m; GetWordWidth and GetWordCount do so before they call it. For a Microwire chip
// m plays no part in the result.
MemoryShape DeviceModel::Memory(int m) const {
    // A Microwire EEPROM whose ORG pin a setting chooses holds bytes or words by it.
    if (chipDescription.bus == ChipBus::Microwire)
        return MicrowireEepromFamily::Memory(chipDescription, settingValues);
    return chipDescription.memories[static_cast<std::size_t>(m)];
}

// True only where a change of this setting can alter the word width and count, so that an image
// allocated earlier no longer fits them.
bool DeviceModel::SettingShapesMemory(const std::string& name) const {
    return chipDescription.bus == ChipBus::Microwire &&
           chipDescription.microwire.organisation == MicrowireOrganisation::ByOrgPin &&
           name == MicrowireEepromFamily::organisationSetting;
}

// Counts packed file bytes, not slots. With memories of 16 one-byte words and 8 two-byte words, n
// = 1 gives 16 and n = 2 gives 32, the size of the whole file image.
int DeviceModel::GetMemoryOffset(int n) {
    int offset = 0;
    for (int i = 0; i < n; ++i) offset += GetWordCount(i) * GetWordWidth(i);
    return offset;
}

std::string DeviceModel::GetMemoryName(int m) {
    if (GetMemoryCount() == 1) return "Data";
    return StringFormat("Memory %d", m);
}

void DeviceModel::AllocateImage() {
    maxWordWidth = 0;
    maxWordCount = 0;
    for (int m = 0; m < GetMemoryCount(); ++m) {
        maxWordWidth = std::max(maxWordWidth, GetWordWidth(m));
        maxWordCount = std::max(maxWordCount, GetWordCount(m));
    }
    // Each memory gets room for the largest count and width found. For 16 one-byte and 8 two-byte
    // words that is 2 * 16 * 2 = 64 bytes, although the file image has 32.
    const std::size_t imageSize = static_cast<std::size_t>(GetMemoryCount()) * maxWordCount * maxWordWidth;
    data.assign(imageSize, 0);
    verifyData.assign(imageSize, 0);
}

void DeviceModel::ReleaseImage() {
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    std::vector<unsigned char>().swap(data);
    std::vector<unsigned char>().swap(verifyData);
    // An empty vector means that every byte counts as covered, not that none does.
    covered.clear();
}

void DeviceModel::ClearData() {
    std::fill(data.begin(), data.end(), 0);
}

// Bits count from the lowest bit of the slot's first byte: bit 10 is bit 2 of the second byte.
// Nothing is range-checked here.
int DeviceModel::GetBit(int m, int w, int bit) {
    const unsigned char byte = data[SlotOffset(m, w) + bit / 8];
    return (byte >> (bit % 8)) & 1;
}

void DeviceModel::SetBit(int m, int w, int bit, int value) {
    unsigned char& byte = data[SlotOffset(m, w) + bit / 8];
    const auto mask = static_cast<unsigned char>(1u << (bit % 8));
    byte = static_cast<unsigned char>(byte & ~mask);
    if (value != 0) byte = static_cast<unsigned char>(byte | mask);
}

// Calls visit(slot offset, file offset, length) in file order. One-byte words in two-byte slots
// are visited singly, at slot offsets 0, 2, 4 and file offsets 0, 1, 2 within their memory, which
// skips the padding.
template <typename Visit>
void DeviceModel::ForEachRun(Visit visit) {
    std::size_t fileOffset = 0;
    for (int m = 0; m < GetMemoryCount(); ++m) {
        const auto width = static_cast<std::size_t>(GetWordWidth(m));
        const auto count = static_cast<std::size_t>(std::max(GetWordCount(m), 0));
        if (width == static_cast<std::size_t>(maxWordWidth)) {
            // Words as wide as their slots lie side by side: one run.
            visit(SlotOffset(m, 0), fileOffset, width * count);
            fileOffset += width * count;
            continue;
        }
        for (std::size_t w = 0; w < count; ++w) {
            visit(SlotOffset(m, static_cast<int>(w)), fileOffset, width);
            fileOffset += width;
        }
    }
}

std::vector<unsigned char> DeviceModel::FileImage() {
    std::vector<unsigned char> image(static_cast<std::size_t>(GetMemoryOffset(GetMemoryCount())));
    ForEachRun([&](std::size_t slot, std::size_t file, std::size_t length) {
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(slot), length,
                    image.begin() + static_cast<std::ptrdiff_t>(file));
    });
    return image;
}

bool DeviceModel::PlaceFileImage(const std::vector<unsigned char>& fileImage, std::size_t available) {
    available = std::min(available, fileImage.size());
    bool complete = true;
    // Only whole words are taken; the image stops at the first word the bytes cannot fill.
    ForEachRun([&](std::size_t slot, std::size_t file, std::size_t length) {
        // The walk cannot be stopped from inside, so the runs after the first short one are passed
        // over and keep their old bytes.
        if (!complete) return;
        if (file + length > available) {
            complete = false;
            const std::size_t width = static_cast<std::size_t>(maxWordWidth);
            // With 5 bytes left and two-byte words, 4 are taken. In a memory narrower than the
            // slots a run is a single word, so a short one always comes to 0.
            length = available > file ? (available - file) / width * width : 0;
        }
        std::copy_n(fileImage.begin() + static_cast<std::ptrdiff_t>(file), length,
                    data.begin() + static_cast<std::ptrdiff_t>(slot));
    });
    return complete;
}

void DeviceModel::CoverFileBytes(const std::vector<bool>& fileCoverage) {
    // Indexed like data, slot by slot. Padding, and bytes beyond the end of fileCoverage, stay
    // uncovered.
    covered.assign(data.size(), false);
    ForEachRun([&](std::size_t slot, std::size_t file, std::size_t length) {
        for (std::size_t k = 0; k < length && file + k < fileCoverage.size(); ++k)
            covered[slot + k] = fileCoverage[file + k];
    });
}

// One covered byte is enough for the whole range; a caller that needs to know about each byte asks
// with width 1.
bool DeviceModel::Covers(std::size_t slot, int width) const {
    if (covered.empty()) return true;
    for (int k = 0; k < width; ++k)
        if (covered[slot + static_cast<std::size_t>(k)]) return true;
    return false;
}

std::size_t DeviceModel::CoveredBytes() const {
    if (covered.empty()) return data.size();
    return static_cast<std::size_t>(std::count(covered.begin(), covered.end(), true));
}

std::vector<std::size_t> DeviceModel::MemorySizes() {
    std::vector<std::size_t> sizes;
    sizes.reserve(static_cast<std::size_t>(std::max(GetMemoryCount(), 0)));
    for (int m = 0; m < GetMemoryCount(); ++m)
        sizes.push_back(static_cast<std::size_t>(GetWordCount(m)) * GetWordWidth(m));
    return sizes;
}

bool DeviceModel::AddBitAliasRow(int memory, int word, int firstBit, int bitCount) {
    if (memory < 0 || memory >= GetMemoryCount()) return false;
    const int64_t wordCount = GetWordCount(memory);
    const int64_t bitsPerWord = 8 * static_cast<int64_t>(GetWordWidth(memory));
    if (word < 0 || word >= wordCount) return false;
    if (firstBit < 0 || firstBit >= bitsPerWord) return false;
    if (bitCount < 1) return false;
    // A field may run on into the following words but not past its memory. With 16 one-byte words,
    // word 15, first bit 4 and 4 bits end at bit 127, the last one; 5 bits would be refused. The
    // 64-bit arithmetic keeps a huge bitCount from overflowing.
    const int64_t lastBit = word * bitsPerWord + firstBit + bitCount - 1;
    if (lastBit > wordCount * bitsPerWord - 1) return false;

    // The four vectors are parallel, with one index for each row, so they must grow and be cleared
    // together.
    bitAliasMemory.push_back(memory);
    bitAliasWord.push_back(word);
    bitAliasFirstBit.push_back(firstBit);
    bitAliasBitCount.push_back(bitCount);
    return true;
}

void DeviceModel::ClearBitAliasRows() {
    bitAliasMemory.clear();
    bitAliasWord.clear();
    bitAliasFirstBit.clear();
    bitAliasBitCount.clear();
}

std::string DeviceModel::BitAliasText(std::size_t i) {
    const int memory = bitAliasMemory[i];
    const int bitCount = bitAliasBitCount[i];
    const int bitsPerWord = 8 * GetWordWidth(memory);
    // Three spare zeros let the last group read four bits even when the field ends inside it: 5
    // bits need entries 0 to 7.
    std::vector<unsigned char> bits(static_cast<std::size_t>(bitCount) + 3, 0);
    int word = bitAliasWord[i];
    int bit = bitAliasFirstBit[i];
    for (int k = 0; k < bitCount; ++k) {
        bits[k] = static_cast<unsigned char>(GetBit(memory, word, bit));
        if (++bit == bitsPerWord) {
            bit = 0;
            ++word;
        }
    }
    std::string text;
    for (int group = 0; group * 4 < bitCount; ++group) {
        const unsigned char* b = &bits[static_cast<std::size_t>(group) * 4];
        // Groups come lowest first, so each digit goes in front. Leading zeros stay: a 5-bit field
        // of value 13 gives "0D".
        text.insert(text.begin(), "0123456789ABCDEF"[b[0] + 2 * b[1] + 4 * b[2] + 8 * b[3]]);
    }
    return text;
}

void DeviceModel::ApplyBitAliasText(std::size_t i, const std::string& text) {
    const int memory = bitAliasMemory[i];
    const int bitCount = bitAliasBitCount[i];
    const int bitsPerWord = 8 * GetWordWidth(memory);

    // Sized for the longer of text and field, so neither loop below leaves the vector; bits
    // without a digit are 0, and an empty text clears the field.
    std::vector<unsigned char> bits(
        std::max<std::size_t>(4 * text.length(), static_cast<std::size_t>(bitCount)), 0);
    std::size_t digitIndex = 0;
    for (auto position = text.rbegin(); position != text.rend(); ++position, ++digitIndex) {
        const int digit = HexDigitValue(*position);
        // Reading from the right ends at the first character that is no hexadecimal digit, so
        // "0x1F" gives 1F.
        if (digit < 0) break;
        for (int b = 0; b < 4; ++b) bits[digitIndex * 4 + b] = static_cast<unsigned char>((digit >> b) & 1);
    }

    int word = bitAliasWord[i];
    int bit = bitAliasFirstBit[i];
    // Only the field's own bits are stored, and higher ones are dropped: "FF" in a 5-bit field
    // becomes 1F.
    for (int k = 0; k < bitCount; ++k) {
        SetBit(memory, word, bit, bits[k]);
        if (++bit == bitsPerWord) {
            bit = 0;
            ++word;
        }
    }
}
