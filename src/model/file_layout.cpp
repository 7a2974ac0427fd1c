/*
 * Lists the parameters in their file order, which StoreConfig and LoadConfig both walk. Inserting,
 * removing or reordering an entry therefore changes the file format for both.
 */
#include "model/file_layout.h"

namespace q720 {

namespace {

using C = CConfig;

// The second value picks the element of a four-element member, defaulting to 0. The third value is
// the newest version that lacks the field.
const FileField kLayout[] = {
    {&C::configName},
    {&C::machineFactor},
    {&C::fixTime},
    {&C::displayMode},
    {&C::minDisplayedActual},
    {&C::sensorSupply},
    {&C::triggerLevel},
    {&C::sensorCurrentMin},
    {&C::sensorCurrentMax},
    {&C::alarmDefinition},
    {&C::sensorType},
    // The sensor input choice came with version 1.15; the sensors of older files are analog.
    {&C::sensorInput, 0, 1.14},
    {&C::outputZero},
    {&C::outputFull},
    {&C::outputRange},
    {&C::outputTimeConstant},
    {&C::limitLow, 0},
    {&C::limitHigh, 0},
    {&C::limitMode, 0},
    {&C::limitStatus, 0},
    {&C::limitLow, 1},
    {&C::limitHigh, 1},
    {&C::limitMode, 1},
    {&C::limitStatus, 1},
    {&C::limitLow, 2},
    {&C::limitHigh, 2},
    {&C::limitMode, 2},
    {&C::limitStatus, 2},
    {&C::limitLow, 3},
    {&C::limitHigh, 3},
    {&C::limitMode, 3},
    {&C::limitStatus, 3},
    {&C::relayA},
    {&C::relayB},
    {&C::acknowledgeA},
    {&C::acknowledgeB},
    {&C::relay3A},
    {&C::relay3B},
    {&C::relay4A},
    {&C::relay4B},
    {&C::actuatorSelection},
    {&C::delayTime},
    {&C::protectionBits1},
    {&C::protectionBits2},
    {&C::protectionBits3},
    {&C::protectionBits4},
    {&C::passNumber},
};

} // namespace

// A span over a static array, valid for the whole run of the program.
std::span<const FileField> FileLayout() {
    return kLayout;
}

} // namespace q720
