// The frame every action runs in: the selected box of the bound library, the
// log its steps go to, its progress, and a front end's wish to stop. Opens
// the box, fetches answer words one by one (logged by name) or in bulk, and
// remembers the first step that did not answer as it should.
#ifndef BEXIL_PROGRAMMER_SESSION_H
#define BEXIL_PROGRAMMER_SESSION_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "LogSink.h"
#include "ProgressSink.h"
#include "StopRequest.h"

struct ProgrammerLibrary;

class ProgrammerSession {
  public:
    // The box is the library's selected programmer (programmerSN).
    ProgrammerSession(ProgrammerLibrary& library, LogSink& log, ProgressSink* progress = nullptr,
                      const StopRequest* stop = nullptr);

    ProgrammerLibrary& Library() { return library; }
    ProgressSink& Progress() { return *progress; }
    bool StopRequested() const { return stop && stop->IsRequested(); }
    // Asked by a sequence at every block or page: true when the front end
    // wants the action to stop. The sequence then leaves its loop and runs the
    // rest of its frame (chip deselected, LED off, answer mode back, box
    // closed); the action counts as cancelled from here on.
    bool StopNow();
    bool Cancelled() const { return cancelled; }

    // A time-stamped line in the log.
    void Log(const std::string& text);

    // The open step: empties the answer queue, opens the selected box and
    // logs its answer; anything but OPEN_OK logs "Cannot open programmer.".
    bool Open();
    // The open step's answer (0 before it).
    uint32_t OpenAnswer() const { return openAnswer; }

    // Fetches one answer word and logs "step: NAME" (or the name alone).
    uint32_t LogAnswer(const std::string& stepName);
    // LogAnswer, and true when the answer is the wanted one; the first step
    // that answered otherwise is remembered as the session's problem.
    bool ExpectAnswer(const std::string& stepName, uint32_t wanted);
    // Whether the box reported an over-current (a power-on it refused, or
    // its fatal state) at any step: it then has switched the supplies off.
    bool OverCurrent() const { return overCurrent; }
    // The first step that went wrong, as a sentence part ("the 24LC02 did not
    // acknowledge page 0x08"); empty while all went well.
    const std::string& Problem() const { return problem; }
    // Keeps the first problem only: the later ones follow from it.
    void NoteProblem(const std::string& text);

    // Powers the chip and logs "PoweronVdd: NAME"; false (and the problem
    // noted) unless the box answered POWERON_OK.
    bool PowerOn(int32_t millivolts);
    // Closes the box and logs its answer; false (and the problem noted)
    // unless it answered CLOSE_OK: a box that could not finish the session,
    // or whose supply tripped, has not done what was asked.
    bool Close();
    // The last steps of an action whose answers were switched off: answers
    // back on, the box closed, both answers logged; false as Close.
    bool RestoreAnswersAndClose();

    // How much of the chip a write or erase has changed so far: `done` of
    // `total` units ("pages", "words", "sectors"), which leave the chip partly
    // `changed` ("programmed", "erased") when the action ends early; an
    // earlier step may have changed it already (sectors erased before pages).
    struct Work {
        std::size_t done = 0;
        std::size_t total = 0;
        std::string units;
        std::string changed;
        bool changedBefore = false;
    };
    void CountWork(std::size_t done, std::size_t total, const std::string& units, const std::string& changed,
                   bool changedBefore = false);
    // The next unit has reached the chip, which may now be changed even if
    // the unit does not complete.
    void TouchWork() { work.changedBefore = true; }
    const Work& WorkDone() const { return work; }

    // Waits for n answers and fetches them in one block; false when the
    // library reports a failure or no answer arrives for a long time, and
    // then the answers that did arrive are thrown away.
    bool CollectAnswers(int n, uint32_t* destination);
    // Throws away every answer waiting in the library.
    void DiscardAnswers();

  private:
    // Waits until n answers are queued; false on a failure of the library or
    // when no answer arrives for a long time.
    bool WaitForAnswers(int n);

    ProgrammerLibrary& library;
    LogSink& log;
    NoProgress silentProgress;
    ProgressSink* progress;
    const StopRequest* stop;
    uint32_t openAnswer = 0;
    std::string problem;
    Work work;
    bool cancelled = false;
    bool overCurrent = false;
};

#endif
