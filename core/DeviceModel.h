// A chip without windows: what it publishes, its memory image in word slots,
// its bit aliases and its setting values. A front end derives from it and is
// told, through two hooks, when an action takes the user's image and when it
// replaced it.
#ifndef BEXIL_DEVICE_MODEL_H
#define BEXIL_DEVICE_MODEL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ChipDescription.h"
#include "ChipSettings.h"

class DeviceModel {
  public:
    explicit DeviceModel(const ChipDescription& description);
    virtual ~DeviceModel();
    DeviceModel(const DeviceModel&) = delete;
    DeviceModel& operator=(const DeviceModel&) = delete;

    const ChipDescription& Chip() const { return chipDescription; }

    // What the chip publishes; a chip without memories keeps the default
    // word width 1 and word count 16.
    virtual std::string GetName();
    virtual std::string GetDescription();
    virtual std::string GetHint();
    virtual int GetMemoryCount();
    virtual int GetWordWidth(int m);
    virtual int GetWordCount(int m);
    // Where memory n starts in a file image of the memories without gaps.
    int GetMemoryOffset(int n);
    std::string GetMemoryName(int m);
    // Whether the setting of that name decides the memories' word width (a
    // Microwire C part's organisation): its image is laid out anew when it changes.
    bool SettingShapesMemory(const std::string& name) const;

    // The image: memory m, word w in the maxWordWidth bytes at SlotOffset(m, w),
    // least significant byte first; verifyData has the same layout.
    void AllocateImage();
    void ReleaseImage();
    void ClearData();
    std::size_t SlotOffset(int m, int w) const {
        return (static_cast<std::size_t>(m) * maxWordCount + w) * maxWordWidth;
    }
    int GetBit(int m, int w, int bit);
    void SetBit(int m, int w, int bit, int value);

    // The memories one after the other, each word least significant byte
    // first, without the unused bytes of the slots.
    std::vector<unsigned char> FileImage();
    // Takes whole words from the first `available` bytes of a file image, in
    // file order; false when the image did not fill every word.
    bool PlaceFileImage(const std::vector<unsigned char>& fileImage, std::size_t available);
    // Bytes per memory in a file image.
    std::vector<std::size_t> MemorySizes();

    // Which bytes of data (same layout) a file gave: empty when it gave
    // every byte. A write puts only covered bytes on the chip and a
    // verification compares only covered words.
    std::vector<bool> covered;
    // Covers the bytes a file image marks (file order, as PlaceFileImage).
    void CoverFileBytes(const std::vector<bool>& fileCoverage);
    // Whether any of the `width` bytes from this slot offset is covered.
    bool Covers(std::size_t slot, int width) const;
    // Covered bytes over the whole image (all of them when `covered` is empty).
    std::size_t CoveredBytes() const;

    // Appends a bit alias that fits its memory; false (and nothing added) otherwise.
    bool AddBitAliasRow(int memory, int word, int firstBit, int bitCount);
    void ClearBitAliasRows();
    // The alias's bits as hexadecimal text, most significant digit first,
    // ceil(bit count / 4) digits.
    std::string BitAliasText(std::size_t i);
    // Hexadecimal text into the alias's bits: the digits at its end up to the
    // first other character, zeros above them.
    void ApplyBitAliasText(std::size_t i, const std::string& text);

    // Before an action uses the image: the user's edits go into data.
    virtual void TakeUserImage() {}
    // After an action replaced data: the user sees it.
    virtual void ShowImage() {}

    ChipSettings settingValues;
    std::vector<int32_t> bitAliasMemory;
    std::vector<int32_t> bitAliasWord;
    std::vector<int32_t> bitAliasFirstBit;
    std::vector<int32_t> bitAliasBitCount;
    std::vector<unsigned char> data;
    std::vector<unsigned char> verifyData;
    int32_t maxWordWidth = 0;
    int32_t maxWordCount = 0;

  private:
    // Memory m as the chip's settings shape it.
    MemoryShape Memory(int m) const;
    // Calls visit(slot offset, file-image offset, length) for every run of
    // whole words that lie side by side in both, in file order.
    template <typename Visit>
    void ForEachRun(Visit visit);

    const ChipDescription& chipDescription;
};

#endif
