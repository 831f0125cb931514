// An independent look at the bus: sigrok's SPI flash decoder reads the
// programmer's erase and page program frames from the trace.
#include <gtest/gtest.h>

#include "AnswerCode.h"
#include "ChipOnBench.h"
#include "CommandOutput.h"
#include "ProgrammerLibrary.h"
#include "SpiFlashCommands.h"

namespace {
// Ten samples of 1 ns each: 100 MHz, five samples a bit at 20 MHz.
std::string Decoded(ChipOnBench& box, const std::string& decoders) {
    // The error output joins the text, so when the tool fails its message appears in the failed
    // expectation.
    return CommandOutput("sigrok-cli -I vcd:downsample=10 -i " + box.bench.File("trace.vcd") + " " +
                         decoders + " 2>&1");
}

// The flash decoder is stacked on the plain SPI one. Warnings are requested along with the
// commands, since the test takes their absence as a sign that the frames were well formed.
const std::string spiflash =
    "-P spi:clk=C:mosi=D:miso=I:cs=P:cpol=0:cpha=0,spiflash:chip=winbond_w25q80dv -A "
    "spiflash=commands:warnings";
// Prints each MOSI byte on a line of its own, which the raw comparison below depends on.
const std::string mosi = "-P spi:clk=C:mosi=D:miso=I:cs=P -A spi=mosi-data";
const std::string bench = "[bench]\ntrace = trace.vcd\n[box 00A1B2]\nchip = M25P80\nimage = chip.bin\n";
}  // namespace

TEST(ChipM25P80Trace, SigrokSeesSectorEraseThenPageProgramWithStatusPolling) {
    ChipOnBench box(bench, Pattern(1048576, 11));
    ProgrammerLibrary& library = box.library;
    ASSERT_TRUE(box.session.Open());
    library.QSetGPIOAnswer(0);
    library.QPoweronVdd(20000, 3300);
    // Answers come out in call order, so these two lines match the two calls above.
    EXPECT_EQ(box.session.LogAnswer("SetGPIOAnswer"), Answer::OK);
    EXPECT_EQ(box.session.LogAnswer("PoweronVdd"), Answer::POWERON_OK);
    library.QSetShiftSpeed(2);
    library.QSetPins(0x30A);
    SpiFlashCommands commands(box.session);
    std::vector<uint8_t> page(256);
    // XOR with a constant gives 256 different bytes (A0, A1, ... and B0 at index 0x10), so a
    // shifted or swapped byte would show.
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(0xA0 ^ i);
    commands.WriteEnable();
    // Read before the erase, this status still shows the write enable latch, 0x02. The two later
    // reads expect 0x00, so each delay has to outlast the step before it.
    commands.ReadStatus();
    commands.SectorErase(0x010000);
    commands.Delay(600000);
    commands.ReadStatus();
    commands.WriteEnable();
    commands.PageProgram(0x010100, page);
    commands.Delay(640);
    commands.ReadStatus();
    std::vector<uint8_t> status;
    ASSERT_TRUE(commands.Collect(status));
    EXPECT_EQ(status, (std::vector<uint8_t>{0x02, 0x00, 0x00})) << "WEL, then each step done";
    // Restores the setting changed at the start. The answers still queued from here on are of no
    // interest and are dropped.
    library.QSetGPIOAnswer(1);
    library.QCloseProg();
    box.session.DiscardAnswers();
    box.library.Unload();

    const std::string decoded = Decoded(box, spiflash);
    EXPECT_NE(decoded.find("Write enable (WREN)"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("Read status register (RDSR)"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("Page program (addr 0x010100, 256 bytes): a0 a1 a2 a3"), std::string::npos)
        << decoded;
    EXPECT_EQ(decoded.find("Warning"), std::string::npos) << decoded;
    // spiflash does not know the sector erase: its bytes on MOSI (D stays high
    // while the status comes in).
    const std::string raw = Decoded(box, mosi);
    // Write Enable (06), a status read (05 and one filler byte), then the erase D8 with its
    // address 01 00 00, high byte first, and the next status read.
    EXPECT_NE(raw.find("06\nspi-1: 05\nspi-1: FF\nspi-1: D8\nspi-1: 01\nspi-1: 00\nspi-1: 00\nspi-1: 05"),
              std::string::npos)
        << raw;
    const std::vector<unsigned char> chip = box.Chip();
    // This byte lies in the erased sector but before the programmed page. The page starts at
    // 0x010100, so 0x010105 holds its byte 5: A0 ^ 05 = A5.
    EXPECT_EQ(chip[0x010000], 0xFF) << "erased";
    EXPECT_EQ(chip[0x010105], 0xA5) << "programmed";
    EXPECT_EQ(chip[0x020000], Pattern(1048576, 11)[0x020000]) << "the next sector kept";
}
