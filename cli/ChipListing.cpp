/*
 * Turns the chip catalogue into text: the rows that match a filter, the lines of an aligned table,
 * and one line of chip names per family. The table takes two passes, first the cells as strings
 * and then their padding, because a column's width is known only after its longest cell. Nothing
 * is printed and no state is kept between calls; callers get lines without line ends.
 */
#include "ChipListing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ChipCatalogue.h"

namespace {
std::string Lower(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char may hold for bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Bytes(std::size_t bytes) {
    if (bytes == 0) return "-";
    constexpr std::size_t kibibyte = 1024;
    // The largest unit that divides the size exactly is used, so nothing is rounded: 2097152 gives
    // "2 MiB", but 1536 stays "1536 B".
    if (bytes % (kibibyte * kibibyte) == 0) return std::to_string(bytes / (kibibyte * kibibyte)) + " MiB";
    if (bytes % kibibyte == 0) return std::to_string(bytes / kibibyte) + " KiB";
    return std::to_string(bytes) + " B";
}

std::string BusColumn(ChipBus bus) {
    const std::string name = ChipCatalogue::BusName(bus);
    return name.empty() ? "-" : name;
}

std::string PageSize(const ChipDescription& chip) {
    if (chip.bus == ChipBus::I2C) return Bytes(static_cast<std::size_t>(chip.i2c.pageSize));
    if (chip.bus == ChipBus::Spi) return Bytes(static_cast<std::size_t>(chip.spi.pageSize));
    return "-";
}

// The flash's sector erases, smallest first, then the whole chip.
std::string EraseSizes(const ChipDescription& chip) {
    const bool erases =
        std::find(chip.actions.begin(), chip.actions.end(), ActionKind::Erase) != chip.actions.end();
    if (!erases) return "-";
    if (chip.bus != ChipBus::Spi) return "chip";
    std::string sizes;
    // A small sector size of 0 adds nothing. With 4096 and 65536 the cell reads "4 KiB, 64 KiB,
    // chip".
    if (chip.spi.smallSectorSize > 0)
        sizes += Bytes(static_cast<std::size_t>(chip.spi.smallSectorSize)) + ", ";
    return sizes + Bytes(static_cast<std::size_t>(chip.spi.sectorSize)) + ", chip";
}

std::string Identification(const ChipDescription& chip) {
    // The dash stays when neither branch below writes an identification.
    char text[32] = "-";
    if (chip.bus == ChipBus::Spi && chip.spi.jedecId != 0)
        std::snprintf(text, sizeof text, "%02X %02X %02X", static_cast<unsigned>(chip.spi.jedecId >> 16),
                      static_cast<unsigned>((chip.spi.jedecId >> 8) & 0xFF),
                      static_cast<unsigned>(chip.spi.jedecId & 0xFF));
    if (chip.bus == ChipBus::OneWire && chip.oneWire.familyCode != 0)
        std::snprintf(text, sizeof text, "family 0x%02X", static_cast<unsigned>(chip.oneWire.familyCode));
    return text;
}
}  // namespace

std::vector<const ChipDescription*> ChipsMatching(const std::string& filter) {
    // An empty filter matches every chip, since an empty string is found at position 0.
    const std::string wanted = Lower(filter);
    std::vector<const ChipDescription*> chips;
    for (const ChipDescription* chip : ChipCatalogue::All())
        if (Lower(chip->name).find(wanted) != std::string::npos ||
            Lower(chip->family).find(wanted) != std::string::npos)
            chips.push_back(chip);
    return chips;
}

std::size_t ChipBytes(const ChipDescription& chip) {
    std::size_t bytes = 0;
    // Two-byte words, 64 of them, add 128 bytes.
    for (const MemoryShape& memory : chip.memories)
        bytes += static_cast<std::size_t>(memory.wordWidth) * static_cast<std::size_t>(memory.wordCount);
    return bytes;
}

std::vector<std::string> ChipTable(const std::vector<const ChipDescription*>& chips) {
    std::vector<std::vector<std::string>> cells = {
        {"CHIP", "FAMILY", "BUS", "SIZE", "PAGE", "ERASE", "IDENTIFICATION"}};
    for (const ChipDescription* chip : chips)
        cells.push_back({chip->name, *chip->family ? chip->family : "-", BusColumn(chip->bus),
                         Bytes(ChipBytes(*chip)), PageSize(*chip), EraseSizes(*chip), Identification(*chip)});
    // The heading row is measured too, so a short column is at least as wide as its title.
    std::vector<std::size_t> widths(cells.front().size(), 0);
    for (const auto& row : cells)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    std::vector<std::string> lines;
    for (const auto& row : cells) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            // In a column 8 wide, a cell of 5 characters gets 5 blanks. The last column gets none,
            // so no line ends in padding.
            if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ChipFamilies() {
    std::vector<std::string> lines;
    std::string family;
    for (const ChipDescription* chip : ChipCatalogue::All()) {
        // Each chip is compared only with the one before it, so a family must stand together in
        // the catalogue to get a single line.
        if (lines.empty() || chip->family != family) {
            family = chip->family;
            lines.push_back(family + ":");
        }
        lines.back() += std::string(" ") + chip->name;
    }
    return lines;
}
