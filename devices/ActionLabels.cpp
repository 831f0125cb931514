/*
 * Maps an action kind to its button and menu texts, and a chip's bus to the number of button
 * columns, each with a fallback after its switch.
 */
#include "ActionLabels.h"

ActionLabels LabelsOf(ActionKind kind) {
    switch (kind) {
        case ActionKind::Write:
            return {"Write", "&Write\tF5"};
        case ActionKind::Read:
        case ActionKind::ReadTemperature:
            return {"Read", "&Read\tF6"};
        case ActionKind::Verify:
            return {"Verify", "&Verify\tF7"};
        case ActionKind::Erase:
            return {"Erase", "&Erase"};
    }
    return {"", ""};
}

int ActionColumnsOf(const ChipDescription& chip) {
    switch (chip.bus) {
        case ChipBus::I2C:
        case ChipBus::Microwire:
            return 3;
        case ChipBus::Spi:
        case ChipBus::OneWire:
            return 1;
        case ChipBus::None:
            break;
    }
    // Only ChipBus::None leaves the switch by its break and gets two columns.
    return 2;
}
