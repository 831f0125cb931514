/*
 * Drives the simulated boxes through the library's own calls: Q functions send commands, and the
 * AGet functions fetch what comes back, oldest answer first. A chip routine opens a box by serial,
 * powers it, transfers the data and closes the box again. Each answer has to be fetched before the
 * next check, because a leftover one would be compared with the wrong expectation. The long writes
 * therefore run with answers switched off, between QSetGPIOAnswer(0) and QSetGPIOAnswer(1).
 */
#include "SimulatorFixture.h"

std::vector<AnswerCode> Answers(int count) {
    std::vector<AnswerCode> answers;
    for (int i = 0; i < count; ++i) answers.push_back(AGetBlocking());
    return answers;
}

std::vector<AnswerCode> Drain() {
    std::vector<AnswerCode> answers;
    AnswerCode answer = 0;
    while (AGet(&answer)) answers.push_back(answer);
    return answers;
}

// The upper 24 bits, which hold the answer's kind, are dropped here, so a caller that cares must
// check them first. Reversal is for chips that send the highest bit first, as the shift commands
// put the first bit received lowest.
std::vector<uint8_t> LowBytes(const std::vector<AnswerCode>& answers, bool reversed) {
    std::vector<uint8_t> bytes;
    for (AnswerCode answer : answers) {
        const auto low = static_cast<uint8_t>(answer & 0xFF);
        bytes.push_back(reversed ? ReverseBits(low) : low);
    }
    return bytes;
}

// Since 7 is odd, no value repeats within 256 bytes, and i >> 8 moves each further block by one.
// With seed 1, byte 0 is 31 and byte 256 is 32, so data from the wrong block shows up. The pattern
// repeats after 65536 bytes.
std::vector<uint8_t> Pattern(std::size_t size, unsigned seed) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + seed * 31 + (i >> 8)) & 0xFF);
    return bytes;
}

uint16_t WordAt(const std::vector<uint8_t>& image, int word) {
    return static_cast<uint16_t>(image[2 * word] | (image[2 * word + 1] << 8));
}

void SimulatorTest::WriteStandardBench(const std::string& chip, const std::string& extra,
                                       const std::string& benchSection) {
    bench.WriteImage("24lc02.bin", eeprom24);
    bench.WriteImage("93lc46b.bin", eeprom93);
    bench.WriteImage("m25p80.bin", flash);
    auto box = [&](int32_t serial, const std::string& name, const std::string& image) {
        char header[32];
        std::snprintf(header, sizeof header, "[box %06X]\n", static_cast<unsigned>(serial));
        std::string text = header + ("chip = " + name + "\n");
        if (!image.empty()) text += "image = " + image + "\n";
        // With the default empty chip name no box matches, and extra is left out.
        if (name == chip) text += extra + "\n";
        return text + "\n";
    };
    // benchSection goes directly before the first box header, so a non-empty one must end with a
    // newline.
    bench.WriteBench(benchSection + box(SERIAL_24LC02, "24LC02", "24lc02.bin") +
                     box(SERIAL_93LC46B, "93LC46B", "93lc46b.bin") +
                     box(SERIAL_M25P80, "M25P80", "m25p80.bin") + box(SERIAL_DS18B20, "DS18B20", ""));
}

void SimulatorTest::Open(int32_t serial) {
    QOpenProg(serial);
    ASSERT_EQ(AGetBlocking(), Answer::OPEN_OK);
}

void SimulatorTest::Close() {
    QCloseProg();
    EXPECT_EQ(AGetBlocking(), Answer::CLOSE_OK);
}

void Write24LC02(const std::vector<uint8_t>& image, int millivolts) {
    QOpenProg(SERIAL_24LC02);
    // A failed ASSERT leaves only this function, and the caller goes on. It needs a void return
    // type, which is why the read functions use EXPECT instead.
    ASSERT_EQ(AGetBlocking(), Answer::OPEN_OK);
    QPoweronVdd(20000, millivolts);
    EXPECT_EQ(AGetBlocking(), Answer::POWERON_OK);
    QI2CSetSpeed(0);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QSetGPIOAnswer(0);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    for (int page = 0; page < 32; ++page) {
        // One write stays within an 8-byte page, as the chip's address would wrap inside it.
        // Acknowledges are not reported here, so the delay alone covers the chip's write cycle.
        QI2CStart(1);
        QI2CWriteByte(0xA0);
        QI2CWriteByte(page * 8);
        for (int k = 0; k < 8; ++k) QI2CWriteByte(image[static_cast<std::size_t>(page * 8 + k)]);
        QI2CStop();
        QDelay(5000);
    }
    QSetGPIOAnswer(1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QCloseProg();
    EXPECT_EQ(AGetBlocking(), Answer::CLOSE_OK);
}

std::vector<uint8_t> Read24LC02(int millivolts) {
    QOpenProg(SERIAL_24LC02);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_OK);
    QPoweronVdd(20000, millivolts);
    EXPECT_EQ(AGetBlocking(), Answer::POWERON_OK);
    QI2CSetSpeed(0);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QI2CStart(1);
    // A write of address 0 sets the chip's read position, then a second start turns the bus round
    // for reading without a stop.
    QI2CWriteByte(0xA0);
    QI2CWriteByte(0);
    QI2CStart(1);
    QI2CWriteByte(0xA1);
    EXPECT_EQ(Answers(5), (std::vector<AnswerCode>{Answer::OK, Answer::I2C_ACK, Answer::I2C_ACK, Answer::OK,
                                                   Answer::I2C_ACK}));
    for (int i = 0; i < 255; ++i) QI2CReadByte(1);
    // The last byte is not acknowledged, so the chip releases the data line for the stop. That
    // makes 257 answers: 256 bytes and the stop.
    QI2CReadByte(0);
    QI2CStop();
    int32_t count = 0;
    EXPECT_EQ(AGetStatus(&count), 1);
    EXPECT_EQ(count, 257);
    std::vector<AnswerCode> data(256);
    EXPECT_EQ(AGetBlock(data.data(), 256, &count), 1);
    EXPECT_EQ(count, 256);
    for (AnswerCode answer : data) EXPECT_EQ(answer & 0xFFFFFF00u, Answer::I2C_CODE);
    EXPECT_EQ(AGetBlocking(), Answer::OK);  // the stop
    QCloseProg();
    EXPECT_EQ(AGetBlocking(), Answer::CLOSE_OK);
    return LowBytes(data);
}

namespace {
void Microwire9(int value) {
    QShiftBits(value, 0, 9);
}
}  // namespace

void Write93LC46B(const std::vector<uint8_t>& image, int millivolts) {
    QOpenProg(SERIAL_93LC46B);
    ASSERT_EQ(AGetBlocking(), Answer::OPEN_OK);
    QSetGPIOAnswer(0);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QPoweronVdd(20000, millivolts);
    EXPECT_EQ(AGetBlocking(), Answer::POWERON_OK);
    QSetShiftSpeed(12);
    QSetPins(0x20A);
    QDelay(1);
    // Select is active high on this chip, unlike on the SPI flashes: 0x300 selects it and 0x200
    // ends the command.
    QSetPins(0x300);
    QDelay(1);
    // Bits leave lowest first, so 0x19 goes out as 1 00 110000: start bit, then write enable,
    // without which the chip ignores writes.
    Microwire9(0x19);
    QDelay(1);
    QSetPins(0x200);
    QDelay(1);
    for (int a = 0; a < 64; ++a) {
        QSetPins(0x300);
        QDelay(1);
        // The low three bits send start 1 and opcode 01. The reversed address follows, highest bit
        // first: a = 1 gives 0x80, doubled 0x100, so 0x105 in all. As a stays below 64, the
        // doubled value leaves those three bits free.
        Microwire9((ReverseBits(static_cast<uint8_t>(a)) * 2) | 5);
        QShiftBits(ReverseBits(image[static_cast<std::size_t>(2 * a + 1)]), 0, 8);
        QShiftBits(ReverseBits(image[static_cast<std::size_t>(2 * a)]), 0, 8);
        QDelay(1);
        // Dropping select starts the chip's own write cycle, and the delay waits for it without
        // polling.
        QSetPins(0x200);
        QDelay(8000);
    }
    QSetGPIOAnswer(1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QCloseProg();
    EXPECT_EQ(AGetBlocking(), Answer::CLOSE_OK);
}

std::vector<uint8_t> Read93LC46B(int millivolts) {
    QOpenProg(SERIAL_93LC46B);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_OK);
    QSetGPIOAnswer(0);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QPoweronVdd(20000, millivolts);
    EXPECT_EQ(AGetBlocking(), Answer::POWERON_OK);
    QSetShiftSpeed(12);
    QSetPins(0x20A);
    QDelay(1);
    QSetPins(0x300);
    QDelay(1);
    // Sent lowest bit first, 3 is start, read opcode 10 and address 0. Select stays high, so the
    // chip runs on through all 64 words.
    QShiftBits(3, 0, 9);
    QShiftBytes_In(1, 2, 128);
    QSetPins(0x200);
    int32_t count = 0;
    EXPECT_EQ(AGetStatus(&count), 1);
    EXPECT_EQ(count, 128);
    std::vector<AnswerCode> data(128);
    AGetBlock(data.data(), 128, &count);
    EXPECT_EQ(count, 128);
    QSetGPIOAnswer(1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QCloseProg();
    EXPECT_EQ(AGetBlocking(), Answer::CLOSE_OK);
    // Answers come most significant byte first; the image keeps words low byte first.
    const std::vector<uint8_t> bytes = LowBytes(data, true);
    std::vector<uint8_t> image(128);
    for (int word = 0; word < 64; ++word) {
        // Word 1 arrives as bytes 2 and 3, which go to image positions 3 and 2.
        image[static_cast<std::size_t>(2 * word)] = bytes[static_cast<std::size_t>(2 * word + 1)];
        image[static_cast<std::size_t>(2 * word + 1)] = bytes[static_cast<std::size_t>(2 * word)];
    }
    return image;
}

std::vector<AnswerCode> ReadDS18B20Answers() {
    QOpenProg(SERIAL_DS18B20);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_OK);
    QPoweronVdd(20000, 3300);
    EXPECT_EQ(AGetBlocking(), Answer::POWERON_OK);
    QSetPullUpDowns(0x2000);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QSetGPIOAnswer(0);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    Q1WireInit();
    Q1WireWriteByte(0xCC, 0);
    // The 750000 microseconds cover the slowest temperature conversion, so the result is ready
    // before the second reset.
    Q1WireWriteByte(0x44, 750000);
    Q1WireInit();
    Q1WireWriteByte(0xCC, 0);
    Q1WireWriteByte(0xBE, 0);
    Q1WireReadByte();
    Q1WireReadByte();
    // The two resets and the two byte reads still answer with answers off, while the four writes
    // stay silent.
    std::vector<AnswerCode> answers = Answers(4);
    QSetGPIOAnswer(1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QCloseProg();
    EXPECT_EQ(AGetBlocking(), Answer::CLOSE_OK);
    return answers;
}
