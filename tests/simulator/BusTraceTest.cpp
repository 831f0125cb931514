// The trace of short sequences, decoded by sigrok: an independent check that
// the simulated box and chips speak the real protocols; and how the trace
// file is written.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "SimulatorFixture.h"

namespace {

// Replaces what the file held. Binary mode keeps the bytes as given, without any change of line
// ends.
void WriteWholeBytes(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadWholeText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Directory order is not defined, so the names are sorted before they are compared with a fixed
// list.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Error output is joined to the normal output, so a missing or failing decoder shows in the text
// of the failed check. If the shell cannot be started, the result is empty.
std::string RunCommand(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

class BusTraceTest : public SimulatorTest {
  protected:
    // Adds a trace to the standard bench. Its name is relative and therefore lands in the bench
    // folder, where Decode picks it up.
    void SetUp() override { WriteStandardBench("", "", "[bench]\ntrace = trace.vcd\n\n"); }
    // The input options follow the word vcd directly, so a value must begin with a colon, as in
    // \":downsample=1000\". The box must be closed first, because the trace file appears only at
    // the end of a session.
    std::string Decode(const std::string& inputOptions, const std::string& decoders) {
        return RunCommand("sigrok-cli -I vcd" + inputOptions + " -i " + bench.File("trace.vcd") + " " +
                          decoders);
    }
    // One SPI transfer: 0x200 selects the chip, 0x300 releases it, and a flash command takes
    // effect only as such a closed frame. The shift command sends bit 0 first but the flash
    // expects the highest bit first, so every byte is reversed. Then follow as many read bytes as
    // asked for.
    static void Spi(const std::vector<uint8_t>& out, int in) {
        QSetPins(0x200);
        for (uint8_t byte : out) QShiftByte(ReverseBits(byte), 0);
        if (in) QShiftBytes_In(0, 2, in);
        QSetPins(0x300);
    }
};

TEST_F(BusTraceTest, EepromPageWriteAndRandomReadOf24LC02) {
    Open(SERIAL_24LC02);
    QPoweronVdd(20000, 3300);
    QSetGPIOAnswer(0);
    QI2CStart(1);
    for (int byte : {0xA0, 0x10, 0x12, 0x34}) QI2CWriteByte(byte);
    QI2CStop();
    // Lets the write cycle pass in virtual time; a busy EEPROM would not acknowledge the next
    // address.
    QDelay(5000);
    QI2CStart(1);
    QI2CWriteByte(0xA0);
    QI2CWriteByte(0x10);
    // A random read first writes the address without data, then starts again without a stop and
    // addresses the chip for reading with 0xA1.
    QI2CStart(1);
    QI2CWriteByte(0xA1);
    QI2CReadByte(1);
    // The 0 withholds the acknowledge, which tells the chip that this was the last byte.
    QI2CReadByte(0);
    QI2CStop();
    QCloseProg();
    const std::string decoded =
        Decode("", "-P i2c:scl=C:sda=D,eeprom24xx:chip=microchip_24aa02uid -A eeprom24xx=ops:warnings");
    EXPECT_NE(decoded.find("Page write (addr=10, 2 bytes): 12 34"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("random read (addr=10, 2 bytes): 12 34"), std::string::npos) << decoded;
}

TEST_F(BusTraceTest, EnableWriteAndReadOf93LC46B) {
    Open(SERIAL_93LC46B);
    QSetGPIOAnswer(0);
    QPoweronVdd(20000, 3300);
    QSetShiftSpeed(12);
    QSetPins(0x20A);
    QSetPins(0x300);
    // Nine bits, lowest first: 0x19 goes out as 1 00 110000, the start bit, the opcode and an
    // address part that together mean write enable.
    QShiftBits(0x19, 0, 9);
    QSetPins(0x200);
    QSetPins(0x300);
    // ReverseBits(2) is 0x40, doubled 0x80, and with 5 it is 0x85. Sent lowest bit first, that is
    // 1 01 000010: start, write, address 2. The data follows as two bytes, the high one first.
    QShiftBits((ReverseBits(2) * 2) | 5, 0, 9);
    QShiftBits(ReverseBits(0x12), 0, 8);
    QShiftBits(ReverseBits(0x34), 0, 8);
    QSetPins(0x200);
    QDelay(8000);
    QSetPins(0x20A);
    QSetPins(0x300);
    QShiftBits(3, 0, 9);
    // Six bytes are three words from address 0 on. The read runs through the two untouched words
    // to word 2, so one command checks both old and new contents.
    QShiftBytes_In(1, 2, 6);
    QSetPins(0x200);
    QCloseProg();
    const std::string decoded =
        Decode("", "-P microwire:cs=P:sk=C:si=D:so=I,eeprom93xx:addresssize=6:wordsize=16 -A eeprom93xx");
    char words[128];
    std::snprintf(words, sizeof words,
                  "Read word\neeprom93xx-1: Address: 0x0000\neeprom93xx-1: Data: 0x%04x\n"
                  "eeprom93xx-1: Data: 0x%04x\neeprom93xx-1: Data: 0x1234",
                  WordAt(eeprom93, 0), WordAt(eeprom93, 1));
    EXPECT_NE(decoded.find("Write enable"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("Write word\neeprom93xx-1: Address: 0x0002\neeprom93xx-1: Data: 0x1234"),
              std::string::npos)
        << decoded;
    EXPECT_NE(decoded.find(words), std::string::npos) << decoded;
}

TEST_F(BusTraceTest, IdentificationProgramAndReadOfM25P80) {
    Open(SERIAL_M25P80);
    QSetGPIOAnswer(0);
    QPoweronVdd(20000, 3300);
    QSetShiftSpeed(2);
    QSetPins(0x30A);
    Spi({0x9F}, 3);
    // Write enable holds for one program or erase only, so it is sent again before the erase
    // below.
    Spi({0x06}, 0);
    Spi({0x02, 0x00, 0x01, 0x00, 0xAA, 0x55}, 0);
    QDelay(1000);
    Spi({0x03, 0x00, 0x01, 0x00}, 3);
    Spi({0x06}, 0);
    // Erases the sector at 0x010000, away from the page just programmed. Only its bytes on the bus
    // are checked afterwards.
    Spi({0xD8, 0x01, 0x00, 0x00}, 0);
    QCloseProg();
    const std::string decoded =
        Decode("",
               "-P spi:clk=C:mosi=D:miso=I:cs=P:cpol=0:cpha=0,spiflash:chip=winbond_w25q80dv -A "
               "spiflash=commands:warnings");
    EXPECT_NE(decoded.find("Read identification (RDID)"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("Page program (addr 0x000100, 2 bytes): aa 55"), std::string::npos) << decoded;
    char read[80];
    // Programming only clears bits of what the page held.
    std::snprintf(read, sizeof read, "Read data (addr 0x000100, 3 bytes): %02x %02x %02x",
                  flash[0x100] & 0xAA, flash[0x101] & 0x55, flash[0x102]);
    EXPECT_NE(decoded.find(read), std::string::npos) << decoded;
    // spiflash does not know the sector erase: check the raw bytes on MOSI and the ID on MISO.
    const std::string mosi = Decode("", "-P spi:clk=C:mosi=D:miso=I:cs=P -A spi=mosi-data");
    EXPECT_NE(mosi.find("D8\nspi-1: 01\nspi-1: 00\nspi-1: 00"), std::string::npos) << mosi;
    const std::string miso = Decode("", "-P spi:clk=C:mosi=D:miso=I:cs=P -A spi=miso-data");
    EXPECT_NE(miso.find("20\nspi-1: 20\nspi-1: 14"), std::string::npos) << miso;
}

TEST_F(BusTraceTest, TemperatureReadOfDS18B20) {
    ReadDS18B20Answers();
    const std::string decoded = Decode(":downsample=1000",
                                       "-P onewire_link:owr=P,onewire_network "
                                       "-A onewire_network,onewire_link=warnings");
    // The complete output is compared, so a warning about the timing would fail too. The two data
    // bytes come low byte first: 0x0191 is 401 sixteenths of a degree, or 25.0625.
    EXPECT_EQ(decoded,
              "onewire_network-1: Reset/presence: true\n"
              "onewire_network-1: ROM command: 0xcc 'Skip ROM'\n"
              "onewire_network-1: Data: 0x44\n"
              "onewire_network-1: Reset/presence: true\n"
              "onewire_network-1: ROM command: 0xcc 'Skip ROM'\n"
              "onewire_network-1: Data: 0xbe\n"
              "onewire_network-1: Data: 0x91\n"
              "onewire_network-1: Data: 0x01\n");
}

// The trace is written only by a program that opens a box, and whole: the
// file under its name is the old one until a box session ends, then the
// whole trace so far; a link put in its place is never followed.
TEST_F(BusTraceTest, IsWrittenWholeAndOnlyByAProgramThatOpensABox) {
    const std::string trace = bench.File("trace.vcd");
    WriteWholeBytes(trace, "the user's old trace");
    int32_t serials[4];
    int32_t count = 0;
    // Listing reads the bench, and with it the trace setting, but must leave the old file alone.
    AGetProgList(serials, 4, &count);
    ASSERT_EQ(count, 4);
    Open(SERIAL_24LC02);
    QSetPins(0xFFFE);
    Drain();
    EXPECT_EQ(ReadWholeText(trace), "the user's old trace") << "listed and opened, nothing closed yet";
    Close();
    const std::string first = ReadWholeText(trace);
    // rfind with position 0 can match only at the beginning, so this asks whether the file starts
    // with the VCD header.
    EXPECT_EQ(first.rfind("$version", 0), 0u) << first;
    Open(SERIAL_M25P80);
    QSetPins(0xFFFB);
    Drain();
    Close();
    const std::string both = ReadWholeText(trace);
    // The new file must begin with every byte of the first one, so the second session is added
    // without rewriting what came before.
    EXPECT_EQ(both.compare(0, first.size(), first), 0) << "the second session follows the first";
    EXPECT_GT(both.size(), first.size());
    // The exact list of names also shows that no temporary file was left beside the trace.
    EXPECT_EQ(Names(bench.Path()), (std::vector<std::string>{"24lc02.bin", "93lc46b.bin", "bench.ini",
                                                             "m25p80.bin", "trace.vcd"}));

    // A link planted in its place: the box works untraced, the file the
    // link names stays as it was.
    std::filesystem::remove(trace);
    // The link leads to the image of the chip written next. A trace written through it would
    // destroy that image, which the check of its contents below would show.
    std::filesystem::create_symlink("24lc02.bin", trace);
    testing::internal::CaptureStderr();
    Write24LC02(Pattern(256, 7));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "bexil: cannot write trace '" + trace + "': Is a symbolic link\n");
    EXPECT_EQ(bench.ReadImage("24lc02.bin"), Pattern(256, 7)) << "the chip's image, not a trace";
    EXPECT_TRUE(std::filesystem::is_symlink(trace));
    EXPECT_EQ(Names(bench.Path()), (std::vector<std::string>{"24lc02.bin", "93lc46b.bin", "bench.ini",
                                                             "m25p80.bin", "trace.vcd"}));
}

}  // namespace
