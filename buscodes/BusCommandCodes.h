// The commands the supported chips take on their buses, by their datasheet
// mnemonics: what the programmer sends and what the simulated chips decode.
// Sizes, pages and timings are not here: the catalogue and the simulator's
// chip table each keep their own.
#ifndef BEXIL_BUS_COMMAND_CODES_H
#define BEXIL_BUS_COMMAND_CODES_H

#include <cstdint>

// 25-series SPI flash instructions (the first byte of a frame) and status bits.
namespace SpiFlashOpcode {
constexpr uint8_t WRSR = 0x01;       // write status register
constexpr uint8_t PP = 0x02;         // page program
constexpr uint8_t READ = 0x03;       // read data bytes
constexpr uint8_t WRDI = 0x04;       // write disable
constexpr uint8_t RDSR = 0x05;       // read status register
constexpr uint8_t WREN = 0x06;       // write enable
constexpr uint8_t FAST_READ = 0x0B;  // read data bytes at higher speed
constexpr uint8_t SSE = 0x20;        // small-sector erase
constexpr uint8_t CE = 0x60;         // chip erase, where a chip takes it besides BE
constexpr uint8_t RDID = 0x9F;       // read identification
constexpr uint8_t RES = 0xAB;        // release from deep power-down, read signature
constexpr uint8_t DP = 0xB9;         // deep power-down
constexpr uint8_t BE = 0xC7;         // bulk erase
constexpr uint8_t SE = 0xD8;         // sector erase

constexpr uint8_t STATUS_WIP = 0x01;   // write in progress
constexpr uint8_t STATUS_WEL = 0x02;   // write enable latch
constexpr uint8_t STATUS_SRWD = 0x80;  // status register write disable
}  // namespace SpiFlashOpcode

// The control byte of a 24xx I2C EEPROM: 1010 in the high nibble, then the
// block or chip-select bits B2 B1 B0 and R/W.
namespace I2CEepromCode {
constexpr uint8_t CONTROL_CODE = 0xA0;
constexpr uint8_t CONTROL_CODE_MASK = 0xF0;
constexpr uint8_t READ_BIT = 0x01;
}  // namespace I2CEepromCode

// A 93xx Microwire EEPROM command: the start bit, a 2-bit opcode and the
// address bits, most significant first on the wire. The extended opcode
// tells its commands apart by the two address bits at its top.
namespace MicrowireCode {
constexpr unsigned START_BIT = 1;
constexpr int OPCODE_BITS = 2;
constexpr unsigned EXTENDED = 0;  // EWEN, EWDS, ERAL, WRAL
constexpr unsigned WRITE = 1;
constexpr unsigned READ = 2;
constexpr unsigned ERASE = 3;

constexpr int EXTENDED_BITS = 2;
constexpr unsigned EWDS = 0;  // erase/write disable
constexpr unsigned WRAL = 1;  // write all
constexpr unsigned ERAL = 2;  // erase all
constexpr unsigned EWEN = 3;  // erase/write enable
}  // namespace MicrowireCode

// 1-Wire ROM commands (after a reset) and the thermometers' function commands.
namespace OneWireCommand {
constexpr uint8_t READ_ROM = 0x33;
constexpr uint8_t MATCH_ROM = 0x55;
constexpr uint8_t SKIP_ROM = 0xCC;
constexpr uint8_t ALARM_SEARCH = 0xEC;
constexpr uint8_t SEARCH_ROM = 0xF0;

constexpr uint8_t CONVERT_T = 0x44;
constexpr uint8_t COPY_SCRATCHPAD = 0x48;
constexpr uint8_t WRITE_SCRATCHPAD = 0x4E;
constexpr uint8_t READ_POWER_SUPPLY = 0xB4;
constexpr uint8_t RECALL_E2 = 0xB8;
constexpr uint8_t READ_SCRATCHPAD = 0xBE;
}  // namespace OneWireCommand

#endif
