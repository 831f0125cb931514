// The simulated box's SPI flashes driven through the library's own commands,
// one box per chip: identification and signature, the sector erase of the
// chip's own size, the 4 KiB erase only where the chip has it, erase opcodes
// the chip does not know ignored with WEL kept, 0x60 as a chip erase where
// the chip takes it, and a page program wrapping inside its page.
#include <array>
#include <ostream>

#include "SimulatorFixture.h"

namespace {
struct Flash {
    const char* name;
    std::size_t size;
    std::array<uint8_t, 3> identification;
    uint8_t signature;
    uint32_t sectorSize;       // 0xD8
    uint32_t smallSectorSize;  // 0x20; 0: none
    bool chipErase60;
};

const Flash flashes[] = {
    {"M25P10A", 128 * 1024, {0x20, 0x20, 0x11}, 0x10, 32 * 1024, 0, false},
    {"M25P20", 256 * 1024, {0x20, 0x20, 0x12}, 0x11, 64 * 1024, 0, false},
    {"W25Q20", 256 * 1024, {0xEF, 0x40, 0x12}, 0x11, 64 * 1024, 4096, true},
    {"W25Q40", 512 * 1024, {0xEF, 0x40, 0x13}, 0x12, 64 * 1024, 4096, true},
    {"W25Q80", 1024 * 1024, {0xEF, 0x40, 0x14}, 0x13, 64 * 1024, 4096, true},
    {"MX25L2005", 256 * 1024, {0xC2, 0x20, 0x12}, 0x11, 64 * 1024, 4096, true},
    {"MX25L4005", 512 * 1024, {0xC2, 0x20, 0x13}, 0x12, 64 * 1024, 4096, true},
    {"MX25L8005", 1024 * 1024, {0xC2, 0x20, 0x14}, 0x13, 64 * 1024, 4096, true},
};

void PrintTo(const Flash& flash, std::ostream* out) {
    *out << flash.name;
}

class SpiFlashChipsTest : public SimulatorTest, public testing::WithParamInterface<Flash> {
  protected:
    void SetUp() override {
        image = Pattern(GetParam().size, 9);
        bench.WriteImage("chip.bin", image);
        bench.WriteBench(std::string("[box 00F1A5]\nchip = ") + GetParam().name + "\nimage = chip.bin\n");
        Open(0x00F1A5);
        QPoweronVdd(20000, 3300);
        QSetGPIOAnswer(0);
        EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::POWERON_OK, Answer::OK}));
        QSetShiftSpeed(2);
        QSetPins(0x30A);
    }

    // One frame: S# low, bytes out (most significant bit first), `in` bytes read, S# high.
    std::vector<uint8_t> Frame(const std::vector<uint8_t>& out, int in = 0) {
        QSetPins(0x200);
        for (uint8_t byte : out) QShiftByte(ReverseBits(byte), 0);
        if (in > 0) QShiftBytes_In(0, 2, in);
        QSetPins(0x300);
        return LowBytes(Answers(in), true);
    }
    uint8_t Status() { return Frame({0x05}, 1)[0]; }
    void WaitReady() {
        for (int i = 0; i < 100000 && (Status() & 1); ++i) QDelay(1000);
    }
    static std::vector<uint8_t> WithAddress(uint8_t opcode, uint32_t address) {
        return {opcode, static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
                static_cast<uint8_t>(address)};
    }
    // WREN, the frame, then the status: 0x00 when it ran (after waiting for
    // it), WEL alone when the chip ignored it.
    uint8_t Run(const std::vector<uint8_t>& frame) {
        Frame({0x06});
        Frame(frame);
        WaitReady();
        return Status();
    }
    // The chip's bytes after closing the box.
    std::vector<uint8_t> Contents() {
        Close();
        return bench.ReadImage("chip.bin");
    }

    std::vector<uint8_t> image;
};

std::vector<uint8_t> Erased(std::vector<uint8_t> bytes, uint32_t from, uint32_t size) {
    std::fill_n(bytes.begin() + from, size, 0xFF);
    return bytes;
}

TEST_P(SpiFlashChipsTest, IdentificationAndSignature) {
    const Flash& chip = GetParam();
    EXPECT_EQ(Frame({0x9F}, 3), std::vector<uint8_t>(chip.identification.begin(), chip.identification.end()));
    EXPECT_EQ(Frame({0xAB, 0, 0, 0}, 1)[0], chip.signature);
}

TEST_P(SpiFlashChipsTest, SectorEraseClearsTheChipsOwnSectorSize) {
    const Flash& chip = GetParam();
    const uint32_t sector = chip.sectorSize;
    EXPECT_EQ(Run(WithAddress(0xD8, sector + 0x123)), 0x00);
    EXPECT_EQ(Contents(), Erased(image, sector, sector));
}

TEST_P(SpiFlashChipsTest, SmallSectorEraseOnlyWhereTheChipHasIt) {
    const Flash& chip = GetParam();
    const uint32_t address = 0x3000;
    const uint8_t status = Run(WithAddress(0x20, address + 0x456));
    if (chip.smallSectorSize > 0) {
        EXPECT_EQ(status, 0x00);
        EXPECT_EQ(Contents(), Erased(image, address, chip.smallSectorSize));
    } else {
        EXPECT_EQ(status, 0x02) << "not an instruction of this chip: WEL stays";
        EXPECT_EQ(Contents(), image);
    }
}

TEST_P(SpiFlashChipsTest, UnknownEraseIsIgnoredAndChipErase60WhereTheChipTakesIt) {
    const Flash& chip = GetParam();
    EXPECT_EQ(Run(WithAddress(0x52, 0x8000)), 0x02) << "no 32 KiB erase on the simulated chips";
    const uint8_t status = Run({0x60});
    EXPECT_EQ(status, chip.chipErase60 ? 0x00 : 0x02);
    EXPECT_EQ(Contents(), chip.chipErase60 ? std::vector<uint8_t>(chip.size, 0xFF) : image);
}

TEST_P(SpiFlashChipsTest, PageProgramWrapsInsideThePage) {
    const Flash& chip = GetParam();
    const uint32_t page = chip.sectorSize;  // erased first
    EXPECT_EQ(Run(WithAddress(0xD8, page)), 0x00);
    std::vector<uint8_t> program = WithAddress(0x02, page + 0xFE);
    program.insert(program.end(), {0x11, 0x22, 0x33});
    EXPECT_EQ(Run(program), 0x00);
    std::vector<uint8_t> expected = Erased(image, page, chip.sectorSize);
    expected[page + 0xFE] = 0x11;
    expected[page + 0xFF] = 0x22;
    expected[page] = 0x33;
    EXPECT_EQ(Contents(), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryMaker, SpiFlashChipsTest, testing::ValuesIn(flashes),
                         [](const testing::TestParamInfo<Flash>& flash) {
                             return std::string(flash.param.name);
                         });

}  // namespace
