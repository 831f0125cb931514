/*
 * Runs a chip's actions on the simulated programmer without any window, with byte vectors in place
 * of the memory editors. Attach has to come first, since it creates the device that the other
 * calls work on. Run then finds an action by name and carries it out in a session of its own,
 * while the device copies bytes between its editors and the image. Log lines gather until TakeLog
 * hands them over, and StoppingProgress can request a stop at a chosen point of a task.
 */
#include "ChipOnBench.h"

#include <gtest/gtest.h>

#include "ChipProgrammer.h"
#include "ExpectedLogs.h"
#include "Text.h"

class ChipOnBench::EditingFrontEnd : public DeviceModel {
  public:
    explicit EditingFrontEnd(const ChipDescription& chip) : DeviceModel(chip) {
        // Only accepted rows get a text, so that an index into shownAliases is also the row number
        // that ShowImage passes to BitAliasText.
        for (const BitAliasRow& alias : chip.bitAliases)
            if (AddBitAliasRow(alias.memory, alias.word, alias.firstBit, alias.bitCount))
                shownAliases.push_back("0");
        Shape();
    }

    // A new image and empty editors when a setting gave the memories
    // another shape (the ORG pin of a Microwire EEPROM).
    void FollowShape() {
        // Width and count are compared, not the size in bytes: 64 words of 2 bytes and 128 of 1
        // both make 128 bytes. With the same shape, image and edits stay.
        if (shapes != Shapes()) Shape();
    }

    // The editors hold each word's bytes in the reverse order of the image. With a width of 2,
    // editor bytes 10 and 11 of word 5 go to offsets 1 and 0 of its slot; with a width of 1
    // nothing is swapped.
    void TakeUserImage() override {
        for (int m = 0; m < GetMemoryCount(); ++m) {
            const int width = GetWordWidth(m);
            for (int w = 0; w < GetWordCount(m); ++w)
                for (int k = 0; k < width; ++k)
                    data[SlotOffset(m, w) + static_cast<std::size_t>(width - 1 - k)] =
                        editors[m][static_cast<std::size_t>(w) * width + k];
        }
    }

    // The exact inverse of TakeUserImage; a change to the byte order in one has to be made in
    // both.
    void ShowImage() override {
        for (std::size_t i = 0; i < shownAliases.size(); ++i) shownAliases[i] = BitAliasText(i);
        for (int m = 0; m < GetMemoryCount(); ++m) {
            const int width = GetWordWidth(m);
            for (int w = 0; w < GetWordCount(m); ++w)
                for (int k = 0; k < width; ++k)
                    editors[m][static_cast<std::size_t>(w) * width + k] =
                        data[SlotOffset(m, w) + static_cast<std::size_t>(width - 1 - k)];
        }
    }

    std::vector<std::vector<unsigned char>> editors;
    std::vector<std::string> shownAliases;

  private:
    std::vector<std::pair<int, int>> Shapes() {
        std::vector<std::pair<int, int>> widthsAndCounts;
        for (int m = 0; m < GetMemoryCount(); ++m)
            widthsAndCounts.emplace_back(GetWordWidth(m), GetWordCount(m));
        return widthsAndCounts;
    }

    // Drops all contents: every editor starts again as width times count zero bytes, and the
    // recorded shapes become the ones FollowShape compares with.
    void Shape() {
        AllocateImage();
        shapes = Shapes();
        editors.clear();
        for (const auto& [width, count] : shapes)
            editors.emplace_back(static_cast<std::size_t>(width) * static_cast<std::size_t>(count), 0);
    }

    std::vector<std::pair<int, int>> shapes;
};

ChipOnBench::ChipOnBench(const std::string& benchText, const std::vector<unsigned char>& chipImage)
    : LibraryOnBench(benchText, chipImage) {}

// Defined here because destroying the device needs the complete EditingFrontEnd, which only this
// file has.
ChipOnBench::~ChipOnBench() = default;

// A second call replaces the device, and references to the first one or its editors are then no
// longer valid.
DeviceModel& ChipOnBench::Attach(const ChipDescription& chip) {
    device = std::make_unique<EditingFrontEnd>(chip);
    return *device;
}

// Case does not matter in the name, and null pointers select the object's own progress and stop
// request. A name the chip does not offer fails the test and returns READ_FAILED, so the caller
// never sees a success.
ActionOutcome ChipOnBench::Run(const std::string& actionName, ProgressSink* progressSink,
                               const StopRequest* stopRequest) {
    for (const ActionKind kind : device->Chip().actions) {
        // A thermometer's one action is its Read.
        const char* name = kind == ActionKind::ReadTemperature ? "read" : ActionName(kind);
        if (!SameIgnoringCase(actionName, name)) continue;
        ProgrammerSession actionSession(library, *this, progressSink ? progressSink : &progress,
                                        stopRequest ? stopRequest : &stop);
        return ChipProgrammer(*device, actionSession).Run(kind);
    }
    ADD_FAILURE() << "no action " << actionName;
    ActionOutcome none;
    none.result = ActionOutcome::READ_FAILED;
    return none;
}

void StoppingProgress::Begin(const std::string& name, std::size_t total) {
    task = name;
    advances = 0;
    events.push_back(task + " " + std::to_string(total));
    // A stop after 0 advances has to be requested here, as the count in Advance is at least 1 when
    // compared.
    if (task == stopTask && stopAdvances == 0) stop.Request();
}

void StoppingProgress::Advance(std::size_t) {
    // Counts calls within the chosen task, not the amounts passed. With stopAdvances at 3 the
    // third call requests the stop, and later ones do not repeat it.
    if (task == stopTask && ++advances == stopAdvances) stop.Request();
}

void StoppingProgress::End() {
    events.push_back("end");
}

void ChipOnBench::AddLine(const std::string& line) {
    lines.push_back(line);
}

std::vector<std::string> ChipOnBench::TakeLog() {
    std::vector<std::string> taken = WithoutTimeStamps(lines);
    lines.clear();
    return taken;
}

// A memory number out of range throws. The reference does not outlive a change of shape, which
// rebuilds the editors.
std::vector<unsigned char>& ChipOnBench::Editor(int memory) {
    return device->editors.at(static_cast<std::size_t>(memory));
}

const std::vector<std::string>& ChipOnBench::ShownAliases() const {
    return device->shownAliases;
}

void ChipOnBench::SetSetting(const std::string& name, double volts) {
    if (!device->settingValues.Find(name)) ADD_FAILURE() << "no setting " << name;
    device->settingValues.SetVolts(name, volts);
}

void ChipOnBench::SetSetting(const std::string& name, bool value) {
    if (!device->settingValues.Find(name)) ADD_FAILURE() << "no setting " << name;
    device->settingValues.SetFlag(name, value);
    // A flag can change the word width, so image and editors have to follow before the next action
    // uses them.
    device->FollowShape();
}

std::string LowerCase(std::string name) {
    // Changes only the letters A to Z, whatever the locale; other bytes stay as they are.
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}
