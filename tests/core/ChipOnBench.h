// A chip's device model on the simulated box, without windows: the bench and
// the library of LibraryOnBench, and a front end of the test's own that keeps the user's words as the
// programmer's hex editors do (most significant byte first) and shows the bit
// alias texts only when an action shows its image.
#ifndef BEXIL_TEST_CHIP_ON_BENCH_H
#define BEXIL_TEST_CHIP_ON_BENCH_H

#include <memory>
#include <string>
#include <vector>

#include "ActionOutcome.h"
#include "ChipBytes.h"
#include "ChipCatalogue.h"
#include "DeviceModel.h"
#include "LibraryOnBench.h"
#include "LogSink.h"
#include "ProgrammerSession.h"
#include "ProgressSink.h"
#include "StopRequest.h"

// Records the tasks an action reports and, when told, asks it to stop as a
// user would: when a task of that name began and has advanced that often (0:
// at its beginning).
class StoppingProgress : public ProgressSink {
  public:
    explicit StoppingProgress(StopRequest& request) : stop(request) {}
    void StopIn(const std::string& taskName, int advanceCount) {
        stopTask = taskName;
        stopAdvances = advanceCount;
    }
    void Begin(const std::string& task, std::size_t total) override;
    void Advance(std::size_t done) override;
    void End() override;

    // "Reading 256", one per task that began; "end" after each that ended.
    std::vector<std::string> events;

  private:
    StopRequest& stop;
    std::string stopTask;
    int stopAdvances = -1;
    std::string task;
    int advances = 0;
};

class ChipOnBench : public LibraryOnBench, public LogSink {
  public:
    explicit ChipOnBench(const std::string& benchText, const std::vector<unsigned char>& chipImage = {});
    ~ChipOnBench() override;

    // Makes the chip's model with its image and bit aliases; it lives as long as this.
    DeviceModel& Attach(const ChipDescription& chip);
    // Runs the chip's action of that name (its ActionName in any case, "Read"
    // for a thermometer's), with a progress sink and a stop request of the
    // test's own, else this one's.
    ActionOutcome Run(const std::string& actionName, ProgressSink* progressSink = nullptr,
                      const StopRequest* stopRequest = nullptr);

    // The log lines without their "HH:MM:SS " time stamps (a line without a
    // well-formed stamp fails the test); the log is emptied.
    std::vector<std::string> TakeLog();
    // The user's words of a memory, most significant byte first.
    std::vector<unsigned char>& Editor(int memory = 0);
    // The alias texts as last shown ("0" before the first).
    const std::vector<std::string>& ShownAliases() const;
    void SetSetting(const std::string& name, double volts);
    // A flag that shapes the memories (a Microwire EEPROM's organisation)
    // gives a new, zero-filled image and editors.
    void SetSetting(const std::string& name, bool value);

    void AddLine(const std::string& line) override;

    ProgrammerSession session{library, *this};
    StopRequest stop;
    StoppingProgress progress{stop};

  private:
    class EditingFrontEnd;
    std::unique_ptr<EditingFrontEnd> device;
    std::vector<std::string> lines;
};

// The name with its ASCII letters in lower case ("24lc02").
std::string LowerCase(std::string name);

#endif
