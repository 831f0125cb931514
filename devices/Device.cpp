// The device model: what a chip publishes, its memory image addressed word by
// word and bit by bit, bit aliases, File New/Open/Save As and the answer
// helpers of the device actions. Windows and the log live in DeviceWindows.cpp.
#include "Device.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <wx/filedlg.h>
#include <wx/propgrid/props.h>

#include "AnswerCode.h"
#include "ProgrammerLibrary.h"

namespace {
// Answers that stop arriving without a failure of the library end a bulk fetch
// after this long, so that an action cannot hang the program for good.
constexpr auto collectStallLimit = std::chrono::seconds(10);
constexpr auto collectPollPause = std::chrono::microseconds(500);
// More answers than any action leaves behind; a library that keeps answering
// for ever cannot hold the program in the discarding loop.
constexpr int discardLimit = 1 << 22;

const char* const imageFileFilter = "Binary files (*.bin)|*.bin|Intel-hex files (*.hex)|*.hex";

int HexDigitValue(wxUniChar c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c.GetValue() - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c.GetValue() - 'a') + 10;
    if (c >= 'A' && c <= 'F') return static_cast<int>(c.GetValue() - 'A') + 10;
    return -1;
}
}  // namespace

Device::~Device() = default;

wxString Device::GetName() {
    return "Device";
}
wxString Device::GetDescription() {
    return wxString();
}
wxString Device::GetHint() {
    return wxString();
}
int Device::GetMemoryCount() {
    return 1;
}
int Device::GetWordWidth(int) {
    return 1;
}
int Device::GetWordCount(int) {
    return 16;
}
void Device::CreateActions() {}
void Device::CreateBitAliases() {}
void Device::CreateSettings() {}

int Device::GetMemoryOffset(int n) {
    int offset = 0;
    for (int i = 0; i < n; ++i) offset += GetWordCount(i) * GetWordWidth(i);
    return offset;
}

wxString Device::GetMemoryName(int m) {
    if (GetMemoryCount() == 1) return "Data";
    return wxString::Format("Memory %d", m);
}

void Device::AddAction(const wxString& buttonLabel, const wxString& menuLabel, ActionHandler handler) {
    actionShortLabels.Add(buttonLabel);
    actionLabels.Add(menuLabel);
    actionHandlers.push_back(std::move(handler));
}

void Device::AddBitAlias(int memory, int word, int firstBit, int bitCount, const wxString& name) {
    if (memory < 0 || memory >= GetMemoryCount()) return;
    const int64_t wordCount = GetWordCount(memory);
    const int64_t bitsPerWord = 8 * static_cast<int64_t>(GetWordWidth(memory));
    if (word < 0 || word >= wordCount) return;
    if (firstBit < 0 || firstBit >= bitsPerWord) return;
    if (bitCount < 1) return;
    const int64_t lastBit = word * bitsPerWord + firstBit + bitCount - 1;
    if (lastBit > wordCount * bitsPerWord - 1) return;

    bitAliasMemory.push_back(memory);
    bitAliasWord.push_back(word);
    bitAliasFirstBit.push_back(firstBit);
    bitAliasBitCount.push_back(bitCount);
    bitAliasProperties.push_back(new wxStringProperty(name, wxPG_LABEL, "0"));
}

void Device::ClearData() {
    std::fill(data.begin(), data.end(), 0);
}

int Device::GetBit(int m, int w, int bit) {
    const unsigned char byte = data[SlotOffset(m, w) + bit / 8];
    return (byte >> (bit % 8)) & 1;
}

void Device::SetBit(int m, int w, int bit, int value) {
    unsigned char& byte = data[SlotOffset(m, w) + bit / 8];
    const auto mask = static_cast<unsigned char>(1u << (bit % 8));
    byte = static_cast<unsigned char>(byte & ~mask);
    if (value != 0) byte = static_cast<unsigned char>(byte | mask);
}

void Device::RefreshBitAliases() {
    for (std::size_t i = 0; i < bitAliasProperties.size(); ++i) {
        const int memory = bitAliasMemory[i];
        const int bitCount = bitAliasBitCount[i];
        const int bitsPerWord = 8 * GetWordWidth(memory);
        std::vector<unsigned char> bits(static_cast<std::size_t>(bitCount) + 3, 0);
        int word = bitAliasWord[i];
        int bit = bitAliasFirstBit[i];
        for (int k = 0; k < bitCount; ++k) {
            bits[k] = static_cast<unsigned char>(GetBit(memory, word, bit));
            if (++bit == bitsPerWord) {
                bit = 0;
                ++word;
            }
        }
        wxString text;
        for (int group = 0; group * 4 < bitCount; ++group) {
            const unsigned char* b = &bits[static_cast<std::size_t>(group) * 4];
            text.Prepend(wxString::Format("%X", b[0] + 2 * b[1] + 4 * b[2] + 8 * b[3]));
        }
        bitAliasProperties[i]->SetValueFromString(text, wxPG_PROGRAMMATIC_VALUE);
    }
}

void Device::ApplyBitAlias(int i) {
    const wxString text = bitAliasProperties[i]->GetValue().MakeString();
    const int memory = bitAliasMemory[i];
    const int bitCount = bitAliasBitCount[i];
    const int bitsPerWord = 8 * GetWordWidth(memory);

    std::vector<unsigned char> bits(
        std::max<std::size_t>(4 * text.length(), static_cast<std::size_t>(bitCount)), 0);
    std::size_t digitIndex = 0;
    for (auto position = text.rbegin(); position != text.rend(); ++position, ++digitIndex) {
        const int digit = HexDigitValue(*position);
        if (digit < 0) break;
        for (int b = 0; b < 4; ++b) bits[digitIndex * 4 + b] = static_cast<unsigned char>((digit >> b) & 1);
    }

    int word = bitAliasWord[i];
    int bit = bitAliasFirstBit[i];
    for (int k = 0; k < bitCount; ++k) {
        SetBit(memory, word, bit, bits[k]);
        if (++bit == bitsPerWord) {
            bit = 0;
            ++word;
        }
    }
}

void Device::OnBitAliasChanged(wxPGProperty* property) {
    for (std::size_t i = 0; i < bitAliasProperties.size(); ++i) {
        if (bitAliasProperties[i] != property) continue;
        ApplyBitAlias(static_cast<int>(i));
        RefreshBitAliases();
        WriteEditors();
        return;
    }
}

void Device::OnEditorChanged() {
    ReadEditors();
    RefreshBitAliases();
    WriteEditors();
}

void Device::NewData() {
    ClearData();
    RefreshBitAliases();
    WriteEditors();
}

void Device::OpenFile() {
    int filterIndex = 0;
    const wxString path =
        wxFileSelectorEx("Open file", wxString(), wxString(), &filterIndex, imageFileFilter,
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST, nullptr, wxDefaultCoord, wxDefaultCoord);
    if (path.empty()) return;
    ClearData();
    if (filterIndex == 1)
        LoadIntelHex(path);
    else
        LoadBinary(path);
    RefreshBitAliases();
    WriteEditors();
}

void Device::SaveFile() {
    int filterIndex = 0;
    const wxString path =
        wxFileSelectorEx("Save file", wxString(), wxString(), &filterIndex, imageFileFilter,
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, nullptr, wxDefaultCoord, wxDefaultCoord);
    if (path.empty()) return;
    ReadEditors();
    if (filterIndex == 1)
        SaveIntelHex(path);
    else
        SaveBinary(path);
}

bool Device::OpenProgrammer() {
    // An earlier action that failed may have left answers behind; one of
    // them would be taken for this action's open answer and shift every
    // later one.
    DiscardAnswers();
    library->QOpenProg(library->programmerSN);
    if (LogAnswer("") == Answer::OPEN_OK) return true;
    Log("Cannot open programmer.");
    return false;
}

uint32_t Device::LogAnswer(const wxString& stepName) {
    const uint32_t answer = library->AGetBlocking();
    const wxString name = AnswerCodeName(answer);
    Log(stepName.empty() ? name : stepName + ": " + name);
    return answer;
}

bool Device::CollectAnswers(int n, uint32_t* destination) {
    if (WaitForAnswers(n)) {
        if (n <= 0) return true;
        int32_t count = 0;
        library->AGetBlock(destination, n, &count);
        if (count == n) return true;
    }
    // What did arrive belongs to this burst; the steps that follow must not
    // take it for their answers.
    DiscardAnswers();
    return false;
}

bool Device::WaitForAnswers(int n) {
    int32_t count = 0;
    if (!library->AGetStatus(&count)) return false;
    int32_t lastCount = count;
    auto lastGrowth = std::chrono::steady_clock::now();
    while (count < n) {
        std::this_thread::sleep_for(collectPollPause);
        if (!library->AGetStatus(&count)) return false;
        const auto now = std::chrono::steady_clock::now();
        if (count > lastCount) {
            lastCount = count;
            lastGrowth = now;
        } else if (now - lastGrowth >= collectStallLimit) {
            return false;
        }
    }
    return true;
}

void Device::DiscardAnswers() {
    uint32_t answer = 0;
    for (int i = 0; i < discardLimit && library->AGet(&answer); ++i) {
    }
}
