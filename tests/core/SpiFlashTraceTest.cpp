// An independent look at a W25Q chip's bus: sigrok's SPI flash decoder reads
// the 4 KiB sector erase (0x20) and the page program a write of one changed
// 4 KiB sector sends, each after Write Enable, with the chip's status polled.
#include <gtest/gtest.h>

#include "AnswerCode.h"
#include "ChipOnBench.h"
#include "CommandOutput.h"
#include "ProgrammerLibrary.h"
#include "SpiFlashCommands.h"

TEST(SpiFlashTrace, SigrokSeesAW25QSmallSectorEraseThenPageProgram) {
    constexpr std::size_t size = 1048576;
    constexpr uint32_t sector = 0x012000;
    const ChipDescription* chip = ChipCatalogue::Find("W25Q80");
    ASSERT_NE(chip, nullptr);
    const SpiFlashGeometry& spi = chip->spi;
    ASSERT_EQ(spi.smallSectorSize, 4096);
    ChipOnBench box("[bench]\ntrace = trace.vcd\n[box 00A1B2]\nchip = W25Q80\nimage = chip.bin\n",
                    Pattern(size, 12));
    ProgrammerLibrary& library = box.library;
    ASSERT_TRUE(box.session.Open());
    library.QSetGPIOAnswer(0);
    library.QPoweronVdd(20000, 3300);
    EXPECT_EQ(box.session.LogAnswer("SetGPIOAnswer"), Answer::OK);
    EXPECT_EQ(box.session.LogAnswer("PoweronVdd"), Answer::POWERON_OK);
    library.QSetShiftSpeed(0);  // 40 MHz: below the W25Q's 50 MHz READ
    library.QSetPins(0x30A);
    SpiFlashCommands commands(box.session, spi.addressBytes);
    std::vector<uint8_t> page(static_cast<std::size_t>(spi.pageSize));
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(0x5A ^ i);
    commands.WriteEnable();
    commands.Erase(spi.smallSectorEraseOpcode, sector);
    commands.Delay(spi.smallSectorErase.typicalMicroseconds);
    commands.ReadStatus();
    commands.WriteEnable();
    commands.PageProgram(sector + 0x100, page);
    commands.Delay(spi.pageProgram.typicalMicroseconds);
    commands.ReadStatus();
    std::vector<uint8_t> status;
    ASSERT_TRUE(commands.Collect(status));
    EXPECT_EQ(status, (std::vector<uint8_t>{0x00, 0x00})) << "each step done";
    library.QSetGPIOAnswer(1);
    library.QCloseProg();
    box.session.DiscardAnswers();
    box.library.Unload();

    // Ten samples of 1 ns each: 100 MHz, two and a half samples a bit at 40 MHz.
    const std::string decoded =
        CommandOutput("sigrok-cli -I vcd:downsample=10 -i " + box.bench.File("trace.vcd") +
                      " -P spi:clk=C:mosi=D:miso=I:cs=P:cpol=0:cpha=0,spiflash:chip=winbond_w25q80dv -A "
                      "spiflash=commands:warnings 2>&1");
    EXPECT_NE(decoded.find("Write enable (WREN)"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("Erase sector 73728 (0x012000)"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("Page program (addr 0x012100, 256 bytes): 5a 5b 58 59"), std::string::npos)
        << decoded;
    EXPECT_EQ(decoded.find("Warning"), std::string::npos) << decoded;
    const std::vector<unsigned char> image = box.Chip();
    const std::vector<unsigned char> before = Pattern(size, 12);
    EXPECT_EQ(image[sector], 0xFF) << "erased";
    EXPECT_EQ(image[sector + 0x105], 0x5F) << "programmed";
    EXPECT_EQ(image[sector - 1], before[sector - 1]) << "the sector before kept";
    EXPECT_EQ(image[sector + 0x1000], before[sector + 0x1000]) << "the next 4 KiB kept";
}
