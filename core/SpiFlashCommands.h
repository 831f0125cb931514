// A 25-series SPI flash's instructions as frames on the box's shift engine, with the
// box's pin and shift answers switched off: S# low, the instruction and its
// bytes most significant bit first, the bytes read back, S# high. Frames are
// queued; a read collects the answers of every frame queued before it.
#ifndef BEXIL_SPI_FLASH_COMMANDS_H
#define BEXIL_SPI_FLASH_COMMANDS_H

#include <cstdint>
#include <vector>

#include "BusCommandCodes.h"
#include "ChipDescription.h"

class ProgrammerSession;

class SpiFlashCommands {
  public:
    static constexpr uint8_t statusBusy = SpiFlashOpcode::STATUS_WIP;
    static constexpr uint8_t statusWriteEnabled = SpiFlashOpcode::STATUS_WEL;

    // Every chip up to 16 MiB takes three address bytes.
    explicit SpiFlashCommands(ProgrammerSession& session, int addressBytes = 3);

    // An instruction with its address and data bytes, nothing read back.
    void Send(const std::vector<uint8_t>& bytes);
    // An instruction and `count` bytes read back; the frame is ended.
    void SendAndRead(const std::vector<uint8_t>& bytes, int count);
    // The bytes the frames queued so far read back, in order; false when the
    // box stopped answering or an answer was not a shifted byte.
    bool Collect(std::vector<uint8_t>& bytes);

    void WriteEnable() { Send({SpiFlashOpcode::WREN}); }
    void ReadStatus() { SendAndRead({SpiFlashOpcode::RDSR}, 1); }
    void ReadIdentification() { SendAndRead({SpiFlashOpcode::RDID}, 3); }
    // The 64 KiB sector erase (SE).
    void SectorErase(uint32_t address) { Erase(SpiFlashOpcode::SE, address); }
    // The erase of that opcode of the sector (or small sector) at address.
    void Erase(uint8_t opcode, uint32_t address) { Send(WithAddress(opcode, address)); }
    void BulkErase() { Send({SpiFlashOpcode::BE}); }
    // The bytes of one page, sent in one shift command.
    void PageProgram(uint32_t address, const std::vector<uint8_t>& page);
    void Delay(int32_t microseconds);

    // The first address the block-protect bits of a status value protect on
    // this chip; chipSize when nothing is protected.
    static uint32_t FirstProtectedAddress(uint8_t status, const SpiFlashGeometry& geometry,
                                          uint32_t chipSize);

  private:
    std::vector<uint8_t> WithAddress(uint8_t instruction, uint32_t address) const;

    ProgrammerSession& session;
    int addressBytes;
    int pendingBytes = 0;        // bytes read back by the queued frames
    int pendingShiftWrites = 0;  // answers of whole-buffer shift commands
};

#endif
