// The log lines that the actions of the four original chips (24LC02, 93LC46B,
// M25P80, DS18B20) write on the simulated box, without their time stamps: the
// one table the core, device and application tests hold their logs against.
// Each action's lines are built from what its logged steps answer (a good
// bench's answers by default, a failing bench's where given) and its last line.
#ifndef BEXIL_TEST_EXPECTED_LOGS_H
#define BEXIL_TEST_EXPECTED_LOGS_H

#include <string>
#include <utility>
#include <vector>

using Lines = std::vector<std::string>;

Lines operator+(Lines first, const Lines& second);

// The lines without their "HH:MM:SS " time stamps; a line without a
// well-formed stamp fails the test and is left out.
Lines WithoutTimeStamps(const Lines& stampedLines);

// ---- Any chip ----

// The first causes the last line of a failed action names.
inline const std::string vanishedCause = "the box stopped answering";
inline const std::string overCurrentCause = "the chip drew too much current from its supply (POWERON_OCURR)";
inline const std::string lowSupplyCause =
    "the box could not supply the chip with 3.3 V (POWERON_WRONG_LEVEL)";

std::string ReadFailed(const std::string& cause);
std::string VerifyFailed(const std::string& cause);
// "Read failed: cause." or "Verification failed: cause.", by the action's button.
std::string ActionFailed(const std::string& buttonLabel, const std::string& cause);

// The action with this button on a box that refused the open.
Lines RefusedOpen(const std::string& buttonLabel);

// The log lines of a byte-wide Verify for every byte that differs.
Lines ByteDifferences(const std::vector<unsigned char>& expected, const std::vector<unsigned char>& read);
// The same for a word-wide chip, both in the editor's layout (high byte first).
Lines WordDifferences(const std::vector<unsigned char>& expected, const std::vector<unsigned char>& read);

// ---- 24LC02 (I2C) ----

// What the logged steps of one 24LC02 session answer.
struct I2CAnswers {
    std::string power = "POWERON_OK", step = "OK", address = "I2C_ACK", stop = "OK", close = "CLOSE_OK";
};

// The read's steps and its last line; "Data read failed" before the stop
// unless it ended "Read done.".
Lines Read24LC02(const I2CAnswers& answers = {}, const std::string& ending = "Read done.");
Lines Write24LC02(const I2CAnswers& answers = {}, const std::string& ending = "Write done.");
// What a read and a write end with before their last line.
Lines ReadClosing24LC02(const I2CAnswers& answers = {});
Lines WriteClosing24LC02(const I2CAnswers& answers = {});

// ---- 93LC46B (Microwire) ----

// What the logged steps after the power step of one 93LC46B session answer.
struct ShiftAnswers {
    std::string power = "POWERON_OK", pullUp = "OK", after = "OK", close = "CLOSE_OK";
};

Lines Read93LC46B(const ShiftAnswers& answers = {}, const std::string& ending = "Read done.");
Lines Write93LC46B(const ShiftAnswers& answers = {}, const std::string& ending = "Write done.");
// What any 93LC46B action ends with before its last line.
Lines Closing93LC46B(const ShiftAnswers& answers = {});

// ---- M25P80 (SPI) ----

struct FlashAnswers {
    std::string power = "POWERON_OK", led = "OK", after = "OK", close = "CLOSE_OK";
};

// The frame every M25P80 action opens with, the whole chip's read, and the
// frame's end.
Lines OpeningM25P80(const FlashAnswers& answers = {});
Lines ReadingM25P80();
Lines ClosingM25P80(const FlashAnswers& answers = {});
Lines ReadM25P80(const FlashAnswers& answers = {}, const std::string& ending = "Read done.");
// No chip answered the identification: the frame closes and nothing is read.
Lines NotFoundM25P80(const FlashAnswers& answers, const std::string& found, const std::string& ending);

// ---- DS18B20 (1-Wire) ----

inline const std::string notPresentDS18B20 = "1Wire: ERROR, device not present.";
inline const std::string noThermometerCause = "no thermometer answered on the 1-Wire bus";

struct OneWireAnswers {
    std::string power = "POWERON_OK", steps = "OK", after = "OK", close = "CLOSE_OK";
};

// Temperatures on the bench and the result lines their reads log.
const std::vector<std::pair<std::string, std::string>>& TemperaturesDS18B20();

// The temperature read with its result line ("Temperature: 21.5 degrees C"),
// and its failure line when a cause is given.
Lines ReadDS18B20(const std::string& result, const OneWireAnswers& answers = {},
                  const std::string& cause = {});

#endif
