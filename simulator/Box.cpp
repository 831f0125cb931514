#include "Box.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "ChipFactory.h"
#include "DefaultBench.h"
#include "ImageFile.h"

namespace sim {

namespace {
constexpr int VDD_MINIMUM_MV = 1800;
constexpr int VDD_MAXIMUM_MV = 5500;
constexpr int VPP_MINIMUM_MV = 5000;
constexpr int VPP_MAXIMUM_MV = 14000;
constexpr int CURRENT_LIMIT_MINIMUM_UA = 1000;
constexpr int CURRENT_LIMIT_MAXIMUM_UA = 200000;
constexpr int VPP_CURRENT_LIMIT_UA = 50000;
}  // namespace

Box::Box(const BoxConfig& config, VirtualClock& clock)
    : config_(config), bus_(clock), shifter_(bus_), i2c_(bus_), oneWire_(bus_) {
    bus_.SetSupply(0);
    shifter_.Reset();
    i2c_.Reset();
}

Box::~Box() = default;

std::string Box::ImageProblem(ImageRead result, const std::string& error) const {
    if (result == ImageRead::WRONG_SIZE)
        return "image '" + config_.imagePath + "' has " + error + " bytes, a " + ChipName(config_.chip) +
               " holds " + std::to_string(ChipImageSize(config_.chip));
    return "cannot read image '" + config_.imagePath + "': " + error;
}

std::vector<uint8_t> Box::InitialContents() const {
    if (config_.recognisableContents) return RecognisableContents(config_.chip);
    std::vector<uint8_t> asMade = MakeChip(config_.chip, config_.serial)->Memory();
    asMade.resize(ChipImageSize(config_.chip), 0xFF);
    return asMade;
}

bool Box::CheckImage(std::string& error) {
    if (config_.chip.kind == ChipKind::NONE || config_.imagePath.empty()) return true;
    std::string problem;
    switch (const ImageRead result =
                CheckImageFile(config_.imagePath, ChipImageSize(config_.chip), problem)) {
        case ImageRead::OK:
            return true;
        case ImageRead::MISSING:
            // A recognisable first image for the default bench.
            if (config_.recognisableContents) {
                const std::vector<uint8_t> initial = InitialContents();
                std::string writeError;
                if (!WriteImageFileAtomically(config_.imagePath, initial, writeError))
                    std::fprintf(stderr, "bexil: cannot create image '%s': %s\n", config_.imagePath.c_str(),
                                 writeError.c_str());
            }
            return true;
        case ImageRead::WRONG_SIZE:
        case ImageRead::FAILED:
            error = ImageProblem(result, problem);
            return false;
    }
    return true;
}

bool Box::LockImage(std::string& error) {
    imageMade_ = false;
    struct stat made {};  // the file this session made, if any
    std::string problem;
    for (int attempt = 0; attempt < 3; ++attempt) {
        switch (lock_.Take(config_.imagePath, problem)) {
            case ImageLock::Result::TAKEN: {
                // Only the very file made here: another program may have
                // written the image since.
                struct stat locked {};
                imageMade_ = made.st_ino != 0 && ::fstat(lock_.Descriptor(), &locked) == 0 &&
                             locked.st_dev == made.st_dev && locked.st_ino == made.st_ino;
                return true;
            }
            case ImageLock::Result::BUSY:
                return false;  // another program has the chip: nothing to report
            case ImageLock::Result::FAILED:
                break;
        }
        if (problem != std::strerror(ENOENT)) break;
        // A missing image is the chip as made (erased, or the default
        // bench's first contents): written so that there is a file to lock,
        // and removed again if the session leaves it as it is.
        const std::vector<uint8_t> initial = InitialContents();
        std::string writeError;
        if (WriteImageFileAtomically(config_.imagePath, initial, writeError)) {
            if (::stat(config_.imagePath.c_str(), &made) != 0) made = {};
        } else if (writeError != std::strerror(EEXIST)) {
            // (Another program may have made it meanwhile, with the same contents.)
            error = "cannot create image '" + config_.imagePath + "': " + writeError;
            return false;
        }
    }
    error = "cannot read image '" + config_.imagePath + "': " + problem;
    return false;
}

bool Box::LoadImage(std::string& error) {
    if (config_.chip.kind == ChipKind::NONE) return true;
    if (!chip_) {
        // Made at the first open: a program that only lists the boxes never
        // fills a megabyte of chip memory.
        chip_ = MakeChip(config_.chip, config_.serial);
        bus_.AttachChip(chip_.get());
        bus_.SetSupply(0);
    }
    if (config_.imagePath.empty()) {
        // The contents live in this process from the first open on.
        if (!imageLoaded_ && config_.recognisableContents) chip_->LoadMemory(InitialContents());
        imageLoaded_ = true;
        return true;
    }
    // Under the image's lock the file is the one truth: what another program
    // wrote since is what the chip holds now. Straight into the chip: a read
    // that fails leaves the box closed, and the next open reads the file again.
    if (!LockImage(error)) return false;
    std::string problem;
    const ImageRead result =
        ReadImageFrom(lock_.Descriptor(), ChipImageSize(config_.chip), chip_->MemoryForLoading(), problem);
    if (result == ImageRead::OK) return true;
    lock_.Release();
    error = ImageProblem(result, problem);
    return false;
}

bool Box::SaveImage() {
    if (!chip_ || config_.imagePath.empty() || !chip_->MemoryChanged()) return true;
    std::string error = std::strerror(EACCES);
    if (lock_.Writable() && WriteImageFileAtomically(config_.imagePath, chip_->Memory(), error)) {
        chip_->MarkMemorySaved();
        return true;
    }
    std::fprintf(stderr, "bexil: cannot write image '%s': %s\n", config_.imagePath.c_str(), error.c_str());
    return false;
}

bool Box::CountAnswers(long count) {
    answersGiven_ += count;
    return config_.unplugAfter >= 0 && answersGiven_ >= config_.unplugAfter;
}

long Box::AnswersBeforeUnplug() const {
    if (config_.unplugAfter < 0) return LONG_MAX;
    return std::max(1L, config_.unplugAfter - answersGiven_);
}

void Box::Vanish() {
    vanished_ = true;
    Close();
}

bool Box::Open(std::string& error) {
    if (!LoadImage(error)) return false;
    shifter_.Reset();
    i2c_.Reset();
    led_ = 0;
    return true;
}

bool Box::Close() {
    PowerOffAll();
    bus_.Reset();
    bus_.AttachTrace(nullptr);
    // Written back before the lock goes, so the next program reads it.
    const bool changed = chip_ && chip_->MemoryChanged();
    const bool saved = SaveImage();
    if (imageMade_ && !changed)
        lock_.RemoveAndRelease();  // reading a missing image leaves it missing
    else
        lock_.Release();
    imageMade_ = false;
    return saved;
}

int Box::ChipDrawMilliamperes() const {
    if (!chip_) return 0;
    if (config_.chip.kind == ChipKind::THERMOMETER && config_.chip.parasite) return 0;
    return chip_->SupplyCurrentMilliamperes();
}

AnswerCode Box::PowerOnVdd(int32_t currentLimitMicroamperes, int32_t millivolts) {
    if (currentLimitMicroamperes < CURRENT_LIMIT_MINIMUM_UA ||
        currentLimitMicroamperes > CURRENT_LIMIT_MAXIMUM_UA) {
        return Answer::WRONG_INPUT;
    }
    if (millivolts < VDD_MINIMUM_MV || millivolts > VDD_MAXIMUM_MV) return Answer::POWERON_WRONG_LEVEL;
    // A supply that cannot reach the level (a weak USB port) is refused, and VDD stays as it was.
    if (millivolts > config_.vddMaxMillivolts) return Answer::POWERON_WRONG_LEVEL;
    if (static_cast<long>(ChipDrawMilliamperes()) * 1000 > currentLimitMicroamperes) {
        PowerOffAll();
        return Answer::POWERON_OCURR;
    }
    vddMillivolts_ = millivolts;
    bus_.SetSupply(millivolts);
    return Answer::POWERON_OK;
}

void Box::PowerOffVdd() {
    vddMillivolts_ = 0;
    bus_.SetSupply(0);
}

AnswerCode Box::PowerOnVpp(int32_t millivolts) {
    if (millivolts < VPP_MINIMUM_MV || millivolts > VPP_MAXIMUM_MV) return Answer::VPP_WRONG_LEVEL;
    if (static_cast<long>(config_.vppCurrentMa) * 1000 > VPP_CURRENT_LIMIT_UA) {
        PowerOffAll();
        return Answer::VPP_OCURR;
    }
    vppMillivolts_ = millivolts;
    return Answer::VPP_OK;
}

void Box::PowerOffVpp() {
    vppMillivolts_ = 0;
}

void Box::PowerOffAll() {
    PowerOffVpp();
    PowerOffVdd();
}

AnswerCode Box::SupplyVoltage() const {
    const int tenths = (vddMillivolts_ + 50) / 100;
    return Answer::SUPPLY_VOLTAGE_CODE | static_cast<AnswerCode>(tenths & 0xFF);
}

AnswerCode Box::GoButton() {
    if (config_.goButtonPressed) return Answer::GO_BUTTON_PRESSED;
    const std::vector<uint64_t>& presses = config_.goPressNanoseconds;
    if (goPressesReported_ < presses.size() && presses[goPressesReported_] <= bus_.Now()) {
        ++goPressesReported_;
        return Answer::GO_BUTTON_PRESSED;
    }
    return Answer::GO_BUTTON_NOT_PRESSED;
}

void Box::SetPins(uint32_t pinWord) {
    PinMask low = 0, high = 0, released = 0;
    for (int pin = 0; pin < PIN_COUNT; ++pin) {
        const PinMask bit = static_cast<PinMask>(1u << pin);
        switch (PinCodeOf(pinWord, pin)) {
            case PIN_HIGH_Z:
                released |= bit;
                break;
            case PIN_LOW:
                low |= bit;
                break;
            case PIN_HIGH:
                high |= bit;
                break;
            default:
                break;
        }
    }
    bus_.Apply(low, high, released);
}

void Box::SetPullUpDowns(uint32_t pinWord) {
    if (pinWord == 0) {
        bus_.SetPullUps(0);
        return;
    }
    PinMask pullUps = bus_.PullUps();
    for (int pin = 0; pin < PIN_COUNT; ++pin) {
        const PinMask bit = static_cast<PinMask>(1u << pin);
        const int code = PinCodeOf(pinWord, pin);
        // Code 2 switches the pull-up on; 1 and 3 switch it off (a pin that
        // nobody drives reads low anyway, so a pull-down changes nothing).
        if (code == 2) pullUps |= bit;
        if (code == 1 || code == 3) pullUps &= static_cast<PinMask>(~bit);
    }
    bus_.SetPullUps(pullUps);
}

AnswerCode Box::GetPins() {
    bus_.AdvanceTo(bus_.Now());
    return Answer::GETPINS_CODE | bus_.Levels();
}

}  // namespace sim

namespace sim {

void Box::PlayI2CTraffic() {
    I2CEngine benchMaster(bus_);
    benchMaster.Reset();
    for (const I2CTrafficStep& step : config_.i2cTraffic) {
        switch (step.kind) {
            case I2CTrafficStep::START:
                benchMaster.Start();
                break;
            case I2CTrafficStep::STOP:
                benchMaster.Stop();
                break;
            case I2CTrafficStep::WRITE:
                benchMaster.WriteByte(step.value);
                break;
            case I2CTrafficStep::READ_ACK:
                benchMaster.ReadByte(true);
                break;
            case I2CTrafficStep::READ_NACK:
                benchMaster.ReadByte(false);
                break;
        }
    }
}

}  // namespace sim
