#include "WholeFlashRead.h"

#include <cstdlib>

#include "BexilCommands.h"

namespace {
constexpr int BLOCK = 16384;
constexpr int CALL = 512;
}  // namespace

std::vector<uint8_t> ReadWholeFlash() {
    std::vector<uint8_t> data;
    data.reserve(FLASH_SIZE);
    std::vector<uint32_t> block(BLOCK);
    QOpenProg(FLASH_SERIAL);
    QSetGPIOAnswer(0);
    QSetActiveLED(5);
    QPoweronVdd(20000, 3300);
    // The answers of open, answer mode, LED and supply, as the programmer logs them.
    for (int i = 0; i < 4; ++i) AGetBlocking();
    QSetShiftSpeed(2);
    QSetPins(0x30A);
    QDelay(100);
    QSetPins(0x200);
    QDelay(1);
    QShiftByte(0xC0, 0);
    for (int i = 0; i < 3; ++i) QShiftByte(0, 0);
    for (int done = 0; done < FLASH_SIZE; done += BLOCK) {
        for (int call = 0; call < BLOCK / CALL; ++call) QShiftBytes_In(0, 2, CALL);
        int32_t count = 0;
        do {
            if (!AGetStatus(&count)) std::abort();
        } while (count < BLOCK);
        AGetBlock(block.data(), BLOCK, &count);
        if (count != BLOCK) std::abort();
        // The bits come least significant first: the chip's MSB-first byte reversed.
        for (uint32_t answer : block) {
            uint8_t in = static_cast<uint8_t>(answer), value = 0;
            for (int bit = 0; bit < 8; ++bit)
                value = static_cast<uint8_t>(value | (((in >> bit) & 1u) << (7 - bit)));
            data.push_back(value);
        }
    }
    QSetPins(0x300);
    QSetActiveLED(0);
    QSetGPIOAnswer(1);
    QCloseProg();
    // The answers of LED, answer mode and close.
    while (AGetBlocking() != 0xFFFFFFFFu) {
    }
    return data;
}
