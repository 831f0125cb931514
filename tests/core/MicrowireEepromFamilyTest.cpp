// Every 93xx row of the catalogue against a simulated box carrying the chip
// of that name, in each organisation the part has: Write, Read and Verify
// round trips checked in the chip's image file, and the memory's shape
// following a C part's ORG setting.
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "MicrowireEepromFamily.h"

namespace {
using Bytes = std::vector<unsigned char>;

std::vector<const ChipDescription*> MicrowireRows() {
    std::vector<const ChipDescription*> rows;
    for (const ChipDescription* chip : ChipCatalogue::All())
        if (chip->bus == ChipBus::Microwire) rows.push_back(chip);
    return rows;
}

// The organisations a part can be wired for: an A or B part its own, a C part both.
std::vector<bool> Organisations(const ChipDescription& chip) {
    switch (chip.microwire.organisation) {
        case MicrowireOrganisation::X8:
            return {false};
        case MicrowireOrganisation::X16:
            return {true};
        case MicrowireOrganisation::ByOrgPin:
            break;
    }
    return {true, false};
}

std::string BenchWith(const ChipDescription& chip, bool words) {
    std::string bench = std::string("[box 00A1B2]\nchip = ") + chip.name + "\nimage = chip.bin\n";
    if (chip.microwire.organisation == MicrowireOrganisation::ByOrgPin)
        bench += words ? "org = 16\n" : "org = 8\n";
    return bench;
}

// The editor's bytes (words high byte first) as the chip's image holds them.
Bytes InChipOrder(Bytes editor, bool words) {
    if (words)
        for (std::size_t i = 0; i + 1 < editor.size(); i += 2) std::swap(editor[i], editor[i + 1]);
    return editor;
}
}  // namespace

TEST(MicrowireEepromFamily, EveryRowOnceAndFoundByItsNameInAnyCase) {
    const std::vector<const ChipDescription*> rows = MicrowireRows();
    for (const ChipDescription* chip : rows) {
        EXPECT_EQ(ChipCatalogue::Find(LowerCase(chip->name)), chip) << chip->name;
        EXPECT_STREQ(chip->family, "93xx Microwire EEPROM");
    }
    EXPECT_EQ(ChipCatalogue::Find("93LC46B"), &ChipCatalogue::Eeprom93LC46B());
    const std::vector<const ChipDescription*>& all = ChipCatalogue::All();
    EXPECT_EQ(std::count(all.begin(), all.end(), &ChipCatalogue::Eeprom93LC46B()), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), &ChipCatalogue::ThermometerDS18B20()), 1);
}

TEST(MicrowireEepromFamily, AnOrgSettingShapesTheMemoryOfACPartOnly) {
    struct Case {
        const char* name;
        bool orgHigh;
        MemoryShape memory;
        int addressBits;
    };
    const std::vector<Case> cases = {
        {"93LC46A", true, {1, 128}, 7},    {"93LC46B", false, {2, 64}, 6},
        {"93LC46C", true, {2, 64}, 6},     {"93LC46C", false, {1, 128}, 7},
        {"93LC56C", true, {2, 128}, 8},    {"93LC56C", false, {1, 256}, 9},
        {"93LC66C", false, {1, 512}, 9},   {"93LC76C", true, {2, 512}, 10},
        {"93LC76C", false, {1, 1024}, 11}, {"93LC86B", true, {2, 1024}, 10},
        {"93LC86C", false, {1, 2048}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.orgHigh ? " ORG high" : " ORG low"));
        const ChipDescription* chip = ChipCatalogue::Find(c.name);
        ASSERT_NE(chip, nullptr);
        DeviceModel device(*chip);
        if (device.settingValues.Find(MicrowireEepromFamily::organisationSetting))
            device.settingValues.SetFlag(MicrowireEepromFamily::organisationSetting, c.orgHigh);
        EXPECT_EQ(device.GetWordWidth(0), c.memory.wordWidth);
        EXPECT_EQ(device.GetWordCount(0), c.memory.wordCount);
        EXPECT_EQ(MicrowireEepromFamily::AddressBits(*chip, device.settingValues), c.addressBits);
    }
}

TEST(MicrowireEepromFamily, WriteReadAndVerifyRoundTripInEveryOrganisation) {
    for (const ChipDescription* chip : MicrowireRows()) {
        for (const bool words : Organisations(*chip)) {
            SCOPED_TRACE(testing::Message() << chip->name << (words ? " x16" : " x8"));
            const std::size_t size = static_cast<std::size_t>(chip->memories.front().wordCount) *
                                     static_cast<std::size_t>(chip->memories.front().wordWidth);
            ChipOnBench box(BenchWith(*chip, words), Pattern(size, 1));
            box.Attach(*chip);
            if (chip->microwire.organisation == MicrowireOrganisation::ByOrgPin)
                box.SetSetting(MicrowireEepromFamily::organisationSetting, words);
            ASSERT_EQ(box.Editor().size(), size);
            box.Editor() = Pattern(size, 2);
            const ActionOutcome written = box.Run("Write");
            EXPECT_EQ(written.result, ActionOutcome::DONE) << written.ending;
            EXPECT_EQ(written.ending, "Verification OK.");
            EXPECT_EQ(box.Chip(), InChipOrder(Pattern(size, 2), words));

            box.Editor() = Bytes(size, 0);
            EXPECT_EQ(box.Run("Read").ending, "Read done.");
            EXPECT_EQ(box.Editor(), Pattern(size, 2));
            EXPECT_EQ(box.Run("Verify").ending, "Verification OK.");
            const std::vector<std::string> log = box.TakeLog();
            EXPECT_EQ(std::count(log.begin(), log.end(), "Data read failed"), 0);
        }
    }
}

// A C part wired for one organisation and read as the other: the address
// field has one bit more or less, so what comes back is not the chip's
// memory in the order asked for, and a Verify says so.
TEST(MicrowireEepromFamily, AnOrgSettingThatDisagreesWithThePinFailsTheVerify) {
    const ChipDescription* chip = ChipCatalogue::Find("93LC66C");
    ASSERT_NE(chip, nullptr);
    for (const bool words : {true, false}) {
        SCOPED_TRACE(words ? "wired x16, set x8" : "wired x8, set x16");
        ChipOnBench box(BenchWith(*chip, words), Pattern(512, 3));
        box.Attach(*chip);
        box.SetSetting(MicrowireEepromFamily::organisationSetting, !words);
        box.Editor() = InChipOrder(Pattern(512, 3), !words);
        const ActionOutcome outcome = box.Run("Verify");
        EXPECT_NE(outcome.result, ActionOutcome::DONE);
        EXPECT_EQ(outcome.ending.substr(0, 19), "Verification failed") << outcome.ending;
    }
}
