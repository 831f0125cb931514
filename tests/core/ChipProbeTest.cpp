// Asking the chip what it is on the simulated box: what each chip answers.
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "ChipProbe.h"

namespace {
struct ProbeCase {
    // The lines below the "[box 00A1B2]" header, which the test puts in front.
    std::string bench;
    ProbeResult::Kind kind;
    const char* chip;  // null: none of the catalogue
    const char* answer;
};

TEST(ChipProbe, NamesTheFlashByItsIdentificationAndTheThermometerByItsFamilyCode) {
    // The 24LC02 and 93LC46B rows expect the same as the empty bench: NOTHING, no chip and an
    // empty answer text.
    const ProbeCase cases[] = {
        {"chip = M25P80\nimage = chip.bin\n", ProbeResult::SPI_FLASH, "M25P80", "identification 20 20 14"},
        {"chip = DS18B20\n", ProbeResult::ONE_WIRE, "DS18B20", "family code 0x28"},
        {"chip = DS18B20\nparasite = true\n", ProbeResult::ONE_WIRE, "DS18B20", "family code 0x28"},
        {"chip = 24LC02\nimage = chip.bin\n", ProbeResult::NOTHING, nullptr, ""},
        {"chip = 93LC46B\nimage = chip.bin\n", ProbeResult::NOTHING, nullptr, ""},
        {"chip = none\n", ProbeResult::NOTHING, nullptr, ""},
    };
    for (const ProbeCase& probe : cases) {
        SCOPED_TRACE(probe.bench);
        ChipOnBench box("[box 00A1B2]\n" + probe.bench);
        const std::vector<unsigned char> before = box.Chip();
        const ProbeResult result = ProbeChip(box.session);
        EXPECT_EQ(result.kind, probe.kind);
        // Either pointer may be null, and a std::string must not be built from null, so both sides
        // turn null into an empty name; a null row thus fails if a chip is named.
        EXPECT_EQ(result.chip ? std::string(result.chip->name) : std::string(), probe.chip ? probe.chip : "");
        EXPECT_EQ(result.AnswerText(), probe.answer);
        // Asking changes no chip.
        EXPECT_EQ(box.Chip(), before);
        // The closing line must come last in every row, also where nothing was recognised.
        EXPECT_EQ(box.TakeLog().back(), "CLOSE_OK");
    }
}

TEST(ChipProbe, ABoxThatDoesNotOpenIsSaidSo) {
    ChipOnBench box("[box 00A1B2]\nchip = M25P80\n");
    // The bench has only box 00A1B2, so this serial number matches none.
    box.library.programmerSN = 0x123456;
    EXPECT_EQ(ProbeChip(box.session).kind, ProbeResult::OPEN_REFUSED);
}
}  // namespace
