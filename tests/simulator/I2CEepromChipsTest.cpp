// The simulated box's I2C EEPROMs driven through the library's own
// commands, one box per chip: addressing with block-select bits or two
// address bytes, the sequential read rolling over from the last address to
// 0, a page write rolling over inside its page, no acknowledge during the
// write cycle, and the chip-select bits of the chips with two address bytes.
#include <cstdio>

#include "SimulatorFixture.h"

namespace {
struct Eeprom {
    const char* name;
    std::size_t size;
    int pageSize;
    int addressBytes;
};

const Eeprom eeproms[] = {
    {"24LC01", 128, 8, 1},     {"24LC02", 256, 8, 1},      {"24LC04", 512, 16, 1},  {"24LC08", 1024, 16, 1},
    {"24LC16", 2048, 16, 1},   {"24LC32", 4096, 32, 2},    {"24LC64", 8192, 32, 2}, {"24LC128", 16384, 64, 2},
    {"24LC256", 32768, 64, 2}, {"24LC512", 65536, 128, 2},
};

int32_t SerialOf(std::size_t index) {
    return static_cast<int32_t>(0x2400 + index);
}

std::string ImageOf(const Eeprom& eeprom) {
    return std::string(eeprom.name) + ".bin";
}

// Start, control byte and word address of `address`; expects every acknowledge.
void Address(const Eeprom& eeprom, std::size_t address) {
    const int32_t block = eeprom.addressBytes == 1 ? static_cast<int32_t>(address >> 8) : 0;
    QI2CStart(1);
    QI2CWriteByte(0xA0 | (block << 1));
    if (eeprom.addressBytes == 2) QI2CWriteByte(static_cast<int32_t>((address >> 8) & 0xFF));
    QI2CWriteByte(static_cast<int32_t>(address & 0xFF));
    std::vector<AnswerCode> expected(static_cast<std::size_t>(eeprom.addressBytes) + 2, Answer::I2C_ACK);
    expected[0] = Answer::OK;
    EXPECT_EQ(Answers(eeprom.addressBytes + 2), expected);
}

// Whether the chip acknowledges the control byte `control` (with its stop).
bool Acknowledges(int32_t control) {
    QI2CStart(1);
    QI2CWriteByte(control);
    QI2CStop();
    const std::vector<AnswerCode> answers = Answers(3);
    return answers[1] == Answer::I2C_ACK;
}

class I2CEepromChips : public SimulatorTest {
  protected:
    void SetUp() override {
        std::string text;
        for (std::size_t i = 0; i < std::size(eeproms); ++i) {
            bench.WriteImage(ImageOf(eeproms[i]), Pattern(eeproms[i].size, static_cast<unsigned>(i)));
            char header[32];
            std::snprintf(header, sizeof header, "[box %06X]\n", static_cast<unsigned>(SerialOf(i)));
            text += header +
                    ("chip = " + std::string(eeproms[i].name) + "\nimage = " + ImageOf(eeproms[i]) + "\n");
        }
        bench.WriteBench(text);
    }

    void PowerOn() {
        QPoweronVdd(20000, 3300);
        QI2CSetSpeed(0);
        EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::POWERON_OK, Answer::OK}));
    }
};
}  // namespace

TEST_F(I2CEepromChips, SequentialReadRollsOverFromTheLastAddressToTheFirst) {
    for (std::size_t i = 0; i < std::size(eeproms); ++i) {
        const Eeprom& eeprom = eeproms[i];
        SCOPED_TRACE(eeprom.name);
        const std::vector<uint8_t> image = Pattern(eeprom.size, static_cast<unsigned>(i));
        Open(SerialOf(i));
        PowerOn();
        Address(eeprom, eeprom.size - 2);
        QI2CStart(1);
        QI2CWriteByte(0xA1);
        EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::OK, Answer::I2C_ACK}));
        QI2CReadByte(1);
        QI2CReadByte(1);
        QI2CReadByte(0);
        QI2CStop();
        EXPECT_EQ(LowBytes(Answers(3)),
                  (std::vector<uint8_t>{image[eeprom.size - 2], image[eeprom.size - 1], image[0]}));
        EXPECT_EQ(AGetBlocking(), Answer::OK);
        Close();
    }
}

// A page and two bytes more from the middle of the memory: the last two
// bytes overwrite the first two of the same page, nothing else changes.
TEST_F(I2CEepromChips, PageWriteRollsOverInsideItsPageAndTheChipIsDeafUntilItsWriteCycleEnds) {
    for (std::size_t i = 0; i < std::size(eeproms); ++i) {
        const Eeprom& eeprom = eeproms[i];
        SCOPED_TRACE(eeprom.name);
        const std::size_t page = eeprom.size / 2;
        const std::size_t count = static_cast<std::size_t>(eeprom.pageSize) + 2;
        Open(SerialOf(i));
        PowerOn();
        Address(eeprom, page);
        for (std::size_t k = 0; k < count; ++k) QI2CWriteByte(static_cast<int32_t>(0x40 + k));
        QI2CStop();
        EXPECT_EQ(Answers(static_cast<int>(count) + 1).back(), Answer::OK);
        EXPECT_FALSE(Acknowledges(0xA0)) << "during the write cycle";
        QDelay(5000);
        EXPECT_EQ(AGetBlocking(), Answer::OK);
        EXPECT_TRUE(Acknowledges(0xA0)) << "after the write cycle";
        Close();

        std::vector<uint8_t> expected = Pattern(eeprom.size, static_cast<unsigned>(i));
        for (std::size_t k = 0; k < count; ++k)
            expected[page + k % eeprom.pageSize] = static_cast<uint8_t>(0x40 + k);
        EXPECT_EQ(bench.ReadImage(ImageOf(eeprom)), expected);
    }
}

// Block-select bits are don't-care where the chip has no block to select;
// with two address bytes the bits must name the chip's address pins (low).
TEST_F(I2CEepromChips, ControlBytesThePartAnswers) {
    for (std::size_t i = 0; i < std::size(eeproms); ++i) {
        const Eeprom& eeprom = eeproms[i];
        SCOPED_TRACE(eeprom.name);
        Open(SerialOf(i));
        PowerOn();
        EXPECT_TRUE(Acknowledges(0xA0));
        EXPECT_EQ(Acknowledges(0xAE), eeprom.addressBytes == 1);
        EXPECT_EQ(Acknowledges(0xA2), eeprom.addressBytes == 1);
        EXPECT_FALSE(Acknowledges(0xB0));
        Close();
    }
}
