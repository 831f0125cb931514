// The simulated box's I2C EEPROM parts driven through the library's own
// commands, one box per part: addressing with block-select bits or two
// address bytes, the sequential read rolling over from the last address to
// 0, a page write rolling over inside its page, no acknowledge during the
// write cycle, and the chip-select bits of the parts with two address bytes.
#include <cstdio>

#include "SimulatorFixture.h"

namespace {
struct Part {
    const char* name;
    std::size_t size;
    int pageSize;
    int addressBytes;
};

const Part parts[] = {
    {"24LC01", 128, 8, 1},     {"24LC02", 256, 8, 1},      {"24LC04", 512, 16, 1},  {"24LC08", 1024, 16, 1},
    {"24LC16", 2048, 16, 1},   {"24LC32", 4096, 32, 2},    {"24LC64", 8192, 32, 2}, {"24LC128", 16384, 64, 2},
    {"24LC256", 32768, 64, 2}, {"24LC512", 65536, 128, 2},
};

int32_t SerialOf(std::size_t index) {
    return static_cast<int32_t>(0x2400 + index);
}

std::string ImageOf(const Part& part) {
    return std::string(part.name) + ".bin";
}

// Start, control byte and word address of `address`; expects every acknowledge.
void Address(const Part& part, std::size_t address) {
    const int32_t block = part.addressBytes == 1 ? static_cast<int32_t>(address >> 8) : 0;
    QI2CStart(1);
    QI2CWriteByte(0xA0 | (block << 1));
    if (part.addressBytes == 2) QI2CWriteByte(static_cast<int32_t>((address >> 8) & 0xFF));
    QI2CWriteByte(static_cast<int32_t>(address & 0xFF));
    std::vector<AnswerCode> expected(static_cast<std::size_t>(part.addressBytes) + 2, Answer::I2C_ACK);
    expected[0] = Answer::OK;
    EXPECT_EQ(Answers(part.addressBytes + 2), expected);
}

// Whether the chip acknowledges the control byte `control` (with its stop).
bool Acknowledges(int32_t control) {
    QI2CStart(1);
    QI2CWriteByte(control);
    QI2CStop();
    const std::vector<AnswerCode> answers = Answers(3);
    return answers[1] == Answer::I2C_ACK;
}

class I2CEepromParts : public SimulatorTest {
  protected:
    void SetUp() override {
        std::string text;
        for (std::size_t i = 0; i < std::size(parts); ++i) {
            bench.WriteImage(ImageOf(parts[i]), Pattern(parts[i].size, static_cast<unsigned>(i)));
            char header[32];
            std::snprintf(header, sizeof header, "[box %06X]\n", static_cast<unsigned>(SerialOf(i)));
            text +=
                header + ("chip = " + std::string(parts[i].name) + "\nimage = " + ImageOf(parts[i]) + "\n");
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

TEST_F(I2CEepromParts, SequentialReadRollsOverFromTheLastAddressToTheFirst) {
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        const Part& part = parts[i];
        SCOPED_TRACE(part.name);
        const std::vector<uint8_t> image = Pattern(part.size, static_cast<unsigned>(i));
        Open(SerialOf(i));
        PowerOn();
        Address(part, part.size - 2);
        QI2CStart(1);
        QI2CWriteByte(0xA1);
        EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::OK, Answer::I2C_ACK}));
        QI2CReadByte(1);
        QI2CReadByte(1);
        QI2CReadByte(0);
        QI2CStop();
        EXPECT_EQ(LowBytes(Answers(3)),
                  (std::vector<uint8_t>{image[part.size - 2], image[part.size - 1], image[0]}));
        EXPECT_EQ(AGetBlocking(), Answer::OK);
        Close();
    }
}

// A page and two bytes more from the middle of the memory: the last two
// bytes overwrite the first two of the same page, nothing else changes.
TEST_F(I2CEepromParts, PageWriteRollsOverInsideItsPageAndTheChipIsDeafUntilItsWriteCycleEnds) {
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        const Part& part = parts[i];
        SCOPED_TRACE(part.name);
        const std::size_t page = part.size / 2;
        const std::size_t count = static_cast<std::size_t>(part.pageSize) + 2;
        Open(SerialOf(i));
        PowerOn();
        Address(part, page);
        for (std::size_t k = 0; k < count; ++k) QI2CWriteByte(static_cast<int32_t>(0x40 + k));
        QI2CStop();
        EXPECT_EQ(Answers(static_cast<int>(count) + 1).back(), Answer::OK);
        EXPECT_FALSE(Acknowledges(0xA0)) << "during the write cycle";
        QDelay(5000);
        EXPECT_EQ(AGetBlocking(), Answer::OK);
        EXPECT_TRUE(Acknowledges(0xA0)) << "after the write cycle";
        Close();

        std::vector<uint8_t> expected = Pattern(part.size, static_cast<unsigned>(i));
        for (std::size_t k = 0; k < count; ++k)
            expected[page + k % part.pageSize] = static_cast<uint8_t>(0x40 + k);
        EXPECT_EQ(bench.ReadImage(ImageOf(part)), expected);
    }
}

// Block-select bits are don't-care where the part has no block to select;
// with two address bytes the bits must name the chip's address pins (low).
TEST_F(I2CEepromParts, ControlBytesThePartAnswers) {
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        const Part& part = parts[i];
        SCOPED_TRACE(part.name);
        Open(SerialOf(i));
        PowerOn();
        EXPECT_TRUE(Acknowledges(0xA0));
        EXPECT_EQ(Acknowledges(0xAE), part.addressBytes == 1);
        EXPECT_EQ(Acknowledges(0xA2), part.addressBytes == 1);
        EXPECT_FALSE(Acknowledges(0xB0));
        Close();
    }
}
