#include "SpiFlashFamily.h"

#include <string>

#include "SpiFlashSequence.h"

namespace {
constexpr int kibibyte = 1024;
constexpr int mebibyte = 1024 * kibibyte;
constexpr int32_t millisecond = 1000;
constexpr int32_t second = 1000 * millisecond;

// How often the status register is read while a step runs: often enough for
// a page, a progress step for the erases.
constexpr int32_t pagePoll = 100;
constexpr int32_t sectorPoll = 20 * millisecond;
constexpr int32_t smallSectorPoll = 5 * millisecond;
constexpr int32_t bulkPoll = 100 * millisecond;

// The pins of one maker's 8-pin packages and their wiring to the box.
struct Pinout {
    const char* pins;
    const char* wiring;
};

const Pinout micronPinout = {
    "Device pinout (SO8/VFQFPN package):\n"
    "1 ... S#\n"
    "2 ... DQ1\n"
    "3 ... W#\n"
    "4 ... VSS\n"
    "5 ... DQ0\n"
    "6 ... C\n"
    "7 ... HOLD#\n"
    "8 ... VCC\n",
    "Connection to BEXIL:\n"
    "S#     <-> P\n"
    "VCC    <-> VDD\n"
    "VSS    <-> GND\n"
    "DQ0    <-> D\n"
    "C      <-> C\n"
    "DQ1    <-> I\n"
    "W#     <-> VDD\n"
    "HOLD#  <-> VDD\n",
};

// The two largest M25P chips come in SO16 and in the 8-pin MLP8; only the
// latter has the usual pin numbers.
const Pinout micronLargePinout = {
    "Device pinout (VDFPN8/MLP8 package):\n"
    "1 ... S#\n"
    "2 ... DQ1\n"
    "3 ... W#\n"
    "4 ... VSS\n"
    "5 ... DQ0\n"
    "6 ... C\n"
    "7 ... HOLD#\n"
    "8 ... VCC\n",
    micronPinout.wiring,
};

const Pinout winbondPinout = {
    "Device pinout (SOIC8/WSON8 package):\n"
    "1 ... /CS\n"
    "2 ... DO\n"
    "3 ... /WP\n"
    "4 ... GND\n"
    "5 ... DI\n"
    "6 ... CLK\n"
    "7 ... /HOLD\n"
    "8 ... VCC\n",
    "Connection to BEXIL:\n"
    "/CS    <-> P\n"
    "VCC    <-> VDD\n"
    "GND    <-> GND\n"
    "DI     <-> D\n"
    "CLK    <-> C\n"
    "DO     <-> I\n"
    "/WP    <-> VDD\n"
    "/HOLD  <-> VDD\n",
};

const Pinout macronixPinout = {
    "Device pinout (SOP8 package):\n"
    "1 ... CS#\n"
    "2 ... SO\n"
    "3 ... WP#\n"
    "4 ... GND\n"
    "5 ... SI\n"
    "6 ... SCLK\n"
    "7 ... HOLD#\n"
    "8 ... VCC\n",
    "Connection to BEXIL:\n"
    "CS#    <-> P\n"
    "VCC    <-> VDD\n"
    "GND    <-> GND\n"
    "SI     <-> D\n"
    "SCLK   <-> C\n"
    "SO     <-> I\n"
    "WP#    <-> VDD\n"
    "HOLD#  <-> VDD\n",
};

// What one member sets; everything else is the family's.
struct SpiFlashMember {
    const char* name;
    const char* description;
    const Pinout* pinout;
    int memoryBytes;
    uint32_t jedecId;
    int sectorSize;
    int smallSectorSize;  // 0: no 4 KiB erase
    uint8_t blockProtectMask;
    uint32_t smallestProtectedBytes;
    int32_t fastestReadKilohertz;
    SpiStepTimes pageProgram;
    SpiStepTimes sectorErase;
    SpiStepTimes smallSectorErase;
    SpiStepTimes bulkErase;
};

// Typical and maximum times from the datasheets' AC tables, with the family's
// polling pause.
constexpr SpiStepTimes Page(int32_t typical, int32_t maximum) {
    return {typical, maximum, pagePoll};
}
constexpr SpiStepTimes Sector(int32_t typical, int32_t maximum) {
    return {typical, maximum, sectorPoll};
}
constexpr SpiStepTimes SmallSector(int32_t typical, int32_t maximum) {
    return {typical, maximum, smallSectorPoll};
}
constexpr SpiStepTimes Bulk(int32_t typical, int32_t maximum) {
    return {typical, maximum, bulkPoll};
}
constexpr SpiStepTimes none = {};

// Checked against a datasheet copy: every identification and size, the
// M25P10-A's times, the MX25L8005's program and erase times and the M25P128's
// page program. The other times are the datasheets' as noted from earlier
// work and want a second look, above all the maximums and the Macronix D
// parts' (whose revisions differ).
// The M25P chips protect with BP1-BP0 up to 2 Mbit and BP2-BP0 above. The
// W25Q chips' TB and SEC bits and the MX25L12835F's T/B bit (which move the
// protected area to the bottom or to 4 KiB blocks) are left at 0 by the
// programmer and not read: only the top-down areas are known here.
const SpiFlashMember members[] = {
    // M25P05-A: two 32 KiB sectors; its erase times are not in the datasheet
    // copy at hand: the M25P10-A's.
    {"M25P05A", "SPI serial FLASH 512 Kbit", &micronPinout, 64 * kibibyte, 0x202010, 32 * kibibyte, 0, 0x0C,
     32 * kibibyte, 20000, Page(1400, 5 * millisecond), Sector(650 * millisecond, 3 * second), none,
     Bulk(1700 * millisecond, 6 * second)},
    {"M25P10A", "SPI serial FLASH 1 Mbit", &micronPinout, 128 * kibibyte, 0x202011, 32 * kibibyte, 0, 0x0C,
     32 * kibibyte, 20000, Page(1400, 5 * millisecond), Sector(650 * millisecond, 3 * second), none,
     Bulk(1700 * millisecond, 6 * second)},
    {"M25P20", "SPI serial FLASH 2 Mbit", &micronPinout, 256 * kibibyte, 0x202012, 64 * kibibyte, 0, 0x0C,
     64 * kibibyte, 20000, Page(1400, 5 * millisecond), Sector(600 * millisecond, 3 * second), none,
     Bulk(3 * second, 10 * second)},
    {"M25P40", "SPI serial FLASH 4 Mbit", &micronPinout, 512 * kibibyte, 0x202013, 64 * kibibyte, 0, 0x1C,
     64 * kibibyte, 20000, Page(1400, 5 * millisecond), Sector(600 * millisecond, 3 * second), none,
     Bulk(4500 * millisecond, 10 * second)},
    {"M25P80", "SPI serial FLASH 8 Mbit", &micronPinout, 1 * mebibyte, 0x202014, 64 * kibibyte, 0, 0x1C,
     64 * kibibyte, 20000, Page(640, 5 * millisecond), Sector(600 * millisecond, 3 * second), none,
     Bulk(8 * second, 20 * second)},
    {"M25P16", "SPI serial FLASH 16 Mbit", &micronPinout, 2 * mebibyte, 0x202015, 64 * kibibyte, 0, 0x1C,
     64 * kibibyte, 20000, Page(640, 5 * millisecond), Sector(600 * millisecond, 3 * second), none,
     Bulk(13 * second, 40 * second)},
    {"M25P32", "SPI serial FLASH 32 Mbit", &micronPinout, 4 * mebibyte, 0x202016, 64 * kibibyte, 0, 0x1C,
     64 * kibibyte, 20000, Page(1400, 5 * millisecond), Sector(1 * second, 3 * second), none,
     Bulk(23 * second, 80 * second)},
    // BP = 1 protects the top two sectors (1/64).
    {"M25P64", "SPI serial FLASH 64 Mbit", &micronLargePinout, 8 * mebibyte, 0x202017, 64 * kibibyte, 0, 0x1C,
     128 * kibibyte, 20000, Page(1400, 5 * millisecond), Sector(1 * second, 3 * second), none,
     Bulk(68 * second, 160 * second)},
    // 256 KiB sectors; the 65 nm part's page program (0.5 ms typical) is
    // waited for with the older part's 2.5 ms typical, 7 ms maximum.
    {"M25P128", "SPI serial FLASH 128 Mbit", &micronLargePinout, 16 * mebibyte, 0x202018, 256 * kibibyte, 0,
     0x1C, 256 * kibibyte, 20000, Page(2500, 7 * millisecond), Sector(2 * second, 6 * second), none,
     Bulk(105 * second, 250 * second)},

    // W25Q20 and W25Q40 as the BV/CL parts, W25Q80BV; the larger ones as
    // the JV/FV parts. BP = 1 protects the top 64 KiB up to 16 Mbit and 1/64
    // of the chip from 32 Mbit up. The W25Q20's and W25Q40's identification,
    // sizes and protected areas are their datasheets'; their times are the
    // W25Q40BV's as given by secondary sources and want a check.
    {"W25Q20", "SPI serial FLASH 2 Mbit", &winbondPinout, 256 * kibibyte, 0xEF4012, 64 * kibibyte,
     4 * kibibyte, 0x1C, 64 * kibibyte, 50000, Page(700, 3 * millisecond),
     Sector(150 * millisecond, 1 * second), SmallSector(30 * millisecond, 200 * millisecond),
     Bulk(1 * second, 4 * second)},
    {"W25Q40", "SPI serial FLASH 4 Mbit", &winbondPinout, 512 * kibibyte, 0xEF4013, 64 * kibibyte,
     4 * kibibyte, 0x1C, 64 * kibibyte, 50000, Page(700, 3 * millisecond),
     Sector(150 * millisecond, 1 * second), SmallSector(30 * millisecond, 200 * millisecond),
     Bulk(1 * second, 4 * second)},
    {"W25Q80", "SPI serial FLASH 8 Mbit", &winbondPinout, 1 * mebibyte, 0xEF4014, 64 * kibibyte, 4 * kibibyte,
     0x1C, 64 * kibibyte, 50000, Page(700, 3 * millisecond), Sector(150 * millisecond, 1 * second),
     SmallSector(30 * millisecond, 200 * millisecond), Bulk(2 * second, 6 * second)},
    {"W25Q16", "SPI serial FLASH 16 Mbit", &winbondPinout, 2 * mebibyte, 0xEF4015, 64 * kibibyte,
     4 * kibibyte, 0x1C, 64 * kibibyte, 50000, Page(700, 3 * millisecond),
     Sector(150 * millisecond, 2 * second), SmallSector(45 * millisecond, 400 * millisecond),
     Bulk(5 * second, 25 * second)},
    {"W25Q32", "SPI serial FLASH 32 Mbit", &winbondPinout, 4 * mebibyte, 0xEF4016, 64 * kibibyte,
     4 * kibibyte, 0x1C, 64 * kibibyte, 50000, Page(700, 3 * millisecond),
     Sector(150 * millisecond, 2 * second), SmallSector(45 * millisecond, 400 * millisecond),
     Bulk(10 * second, 50 * second)},
    {"W25Q64", "SPI serial FLASH 64 Mbit", &winbondPinout, 8 * mebibyte, 0xEF4017, 64 * kibibyte,
     4 * kibibyte, 0x1C, 128 * kibibyte, 50000, Page(700, 3 * millisecond),
     Sector(150 * millisecond, 2 * second), SmallSector(45 * millisecond, 400 * millisecond),
     Bulk(20 * second, 100 * second)},
    {"W25Q128", "SPI serial FLASH 128 Mbit", &winbondPinout, 16 * mebibyte, 0xEF4018, 64 * kibibyte,
     4 * kibibyte, 0x1C, 256 * kibibyte, 50000, Page(700, 3 * millisecond),
     Sector(150 * millisecond, 2 * second), SmallSector(45 * millisecond, 400 * millisecond),
     Bulk(40 * second, 200 * second)},

    // MX25L8005 (KH25L8005): 60/120 ms per 4 KiB, 1/2 s per 64 KiB. The
    // larger D parts add BP3 from 32 Mbit up. The MX25L2005 and MX25L4005
    // program and erase as the MX25L8005 does, their chip erase in less;
    // their chip erase times and the MX25L2005's two BP bits are from
    // secondary sources and want a check.
    {"MX25L2005", "SPI serial FLASH 2 Mbit", &macronixPinout, 256 * kibibyte, 0xC22012, 64 * kibibyte,
     4 * kibibyte, 0x0C, 64 * kibibyte, 33000, Page(1400, 5 * millisecond), Sector(1 * second, 2 * second),
     SmallSector(60 * millisecond, 120 * millisecond), Bulk(2 * second, 5 * second)},
    {"MX25L4005", "SPI serial FLASH 4 Mbit", &macronixPinout, 512 * kibibyte, 0xC22013, 64 * kibibyte,
     4 * kibibyte, 0x1C, 64 * kibibyte, 33000, Page(1400, 5 * millisecond), Sector(1 * second, 2 * second),
     SmallSector(60 * millisecond, 120 * millisecond), Bulk(4 * second, 10 * second)},
    {"MX25L8005", "SPI serial FLASH 8 Mbit", &macronixPinout, 1 * mebibyte, 0xC22014, 64 * kibibyte,
     4 * kibibyte, 0x1C, 64 * kibibyte, 33000, Page(1400, 5 * millisecond), Sector(1 * second, 2 * second),
     SmallSector(60 * millisecond, 120 * millisecond), Bulk(8 * second, 20 * second)},
    {"MX25L1605", "SPI serial FLASH 16 Mbit", &macronixPinout, 2 * mebibyte, 0xC22015, 64 * kibibyte,
     4 * kibibyte, 0x1C, 64 * kibibyte, 33000, Page(1400, 5 * millisecond), Sector(1 * second, 2 * second),
     SmallSector(90 * millisecond, 300 * millisecond), Bulk(15 * second, 30 * second)},
    {"MX25L3205", "SPI serial FLASH 32 Mbit", &macronixPinout, 4 * mebibyte, 0xC22016, 64 * kibibyte,
     4 * kibibyte, 0x3C, 64 * kibibyte, 33000, Page(1400, 5 * millisecond), Sector(1 * second, 2 * second),
     SmallSector(90 * millisecond, 300 * millisecond), Bulk(25 * second, 50 * second)},
    {"MX25L6405", "SPI serial FLASH 64 Mbit", &macronixPinout, 8 * mebibyte, 0xC22017, 64 * kibibyte,
     4 * kibibyte, 0x3C, 64 * kibibyte, 33000, Page(1400, 5 * millisecond), Sector(1 * second, 2 * second),
     SmallSector(90 * millisecond, 300 * millisecond), Bulk(50 * second, 100 * second)},
    {"MX25L12835F", "SPI serial FLASH 128 Mbit", &macronixPinout, 16 * mebibyte, 0xC22018, 64 * kibibyte,
     4 * kibibyte, 0x3C, 64 * kibibyte, 50000, Page(500, 3 * millisecond),
     Sector(500 * millisecond, 2 * second), SmallSector(40 * millisecond, 300 * millisecond),
     Bulk(50 * second, 150 * second)},
};

ChipDescription Row(const SpiFlashMember& member) {
    static const SpiFlashSequence sequence;
    const int lastByte = member.memoryBytes - 1;
    ChipDescription row = {
        member.name,
        member.description,
        std::string(member.pinout->pins) + "\n" + member.pinout->wiring,
        {{1, member.memoryBytes}},
        {ActionKind::Read, ActionKind::Write, ActionKind::Verify, ActionKind::Erase},
        {{SettingKind::Flag, "VerifyAfterWrite", "Verify After Write", 1, 0, 0}},
        {{0, 0, 0, 8, "first byte"},
         {0, 1, 0, 8, "second byte"},
         {0, 2, 7, 1, "bit 7 of third byte"},
         {0, lastByte, 0, 8, "last byte"}},
        &sequence,
        ChipBus::Spi,
    };
    row.family = "25-series SPI flash";
    SpiFlashGeometry& spi = row.spi;
    spi.jedecId = member.jedecId;
    spi.sectorSize = member.sectorSize;
    spi.smallSectorSize = member.smallSectorSize;
    spi.blockProtectMask = member.blockProtectMask;
    spi.smallestProtectedBytes = member.smallestProtectedBytes;
    spi.fastestReadKilohertz = member.fastestReadKilohertz;
    spi.pageProgram = member.pageProgram;
    spi.sectorErase = member.sectorErase;
    spi.smallSectorErase = member.smallSectorErase;
    spi.bulkErase = member.bulkErase;
    return row;
}
}  // namespace

namespace SpiFlashFamily {

const std::vector<ChipDescription>& Rows() {
    static const std::vector<ChipDescription> rows = [] {
        std::vector<ChipDescription> built;
        for (const SpiFlashMember& member : members) built.push_back(Row(member));
        return built;
    }();
    return rows;
}

}  // namespace SpiFlashFamily
