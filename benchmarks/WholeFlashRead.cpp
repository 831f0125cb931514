#include "WholeFlashRead.h"

#include <array>
#include <cstdlib>

#include "BexilCommands.h"
#include "BitOrder.h"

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
        // The bits come least significant first: the chip's bytes reversed.
        for (uint32_t answer : block) data.push_back(reversedBytes[answer & 0xFFu]);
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
