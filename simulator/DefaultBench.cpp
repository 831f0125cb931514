/*
 * Fills a BenchConfig with one box per row of a small table, choosing each chip by name. The data
 * folder is found and created first, since it decides whether the boxes with a memory chip get an
 * image path. Having no usable folder is no failure: a warning goes to standard error and the
 * bench is still made.
 */
#include "DefaultBench.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

// A relative or empty XDG_DATA_HOME is passed over in favour of HOME; an empty result means that
// there is no folder to use.
std::string DataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return std::string(dataHome) + "/bexil";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/bexil";
    return "";
}

// mkdir -p
bool MakeFolders(const std::string& path) {
    // The search starts at 1 to skip the leading slash: /home/u/x makes /home, /home/u, then the
    // whole path, when no slash is left.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

}  // namespace

std::vector<uint8_t> RecognisableContents(const ChipOptions& chip) {
    std::vector<uint8_t> contents(ChipImageSize(chip));
    // Mixing in the high byte makes neighbouring 256-byte blocks differ: offset 0x0123 holds 0x23
    // ^ 0x01 = 0x22, offset 0x0023 holds 0x23.
    for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<uint8_t>(i ^ (i >> 8));
    char text[64];
    const int length = std::snprintf(text, sizeof text, "Bexil simulated %s\n", ChipName(chip));
    const bool words = chip.kind == ChipKind::MICROWIRE_EEPROM &&
                       chip.microwireEeprom->wordSize != MicrowireWordSize::X8 && chip.orgHigh;
    // The text's first pair, "Be", is stored as 'e', 'B'. An odd last character is left out.
    if (words) {
        // Words are stored low byte first; keep the text readable word by word.
        for (int i = 0; i + 1 < length; i += 2)
            contents[i] = static_cast<uint8_t>(text[i + 1]), contents[i + 1] = static_cast<uint8_t>(text[i]);
    } else if (contents.size() > static_cast<std::size_t>(length)) {
        // A chip too small for the line keeps the bare pattern.
        std::memcpy(contents.data(), text, static_cast<std::size_t>(length));
    }
    return contents;
}

bool MakeDefaultBench(BenchConfig& config, std::string& /*error*/) {
    const std::string folder = DataFolder();
    const bool persistent = !folder.empty() && MakeFolders(folder);
    if (!persistent) {
        std::fprintf(stderr, "bexil: cannot use the data folder '%s'; chip contents are not kept\n",
                     folder.c_str());
    }
    const struct {
        uint32_t serial;
        const char* chip;
    } boxes[] = {{DEFAULT_SERIAL_24LC02, "24LC02"},
                 {DEFAULT_SERIAL_93LC46B, "93LC46B"},
                 {DEFAULT_SERIAL_M25P80, "M25P80"},
                 {DEFAULT_SERIAL_DS18B20, "DS18B20"}};
    for (const auto& entry : boxes) {
        BoxConfig box;
        box.serial = entry.serial;
        ChooseChip(entry.chip, box.chip);
        box.chip.temperature = 22.5;
        if (box.chip.kind != ChipKind::THERMOMETER) {
            if (persistent) box.imagePath = folder + "/" + ChipName(box.chip) + ".bin";
            box.recognisableContents = true;
        }
        config.boxes.push_back(box);
    }
    return true;
}

}  // namespace sim
