#pragma once

#include "model/config.h"

namespace q720::test {

// A parameter set whose every field differs from the standard one, so a field lost on its way
// through a file or over the line shows. Its values also pass the line: reals of five significant
// digits, an output range the simulated Q7x1 takes, no negative delay.
inline CConfig DistinctConfig() {
    CConfig c;
    c.configName = "TEST-1";
    c.machineFactor = 123.45;
    c.fixTime = 10;
    c.displayMode = 5;
    c.minDisplayedActual = 0.1;
    c.alarmDefinition = 0;
    c.sensorType = 0;
    c.sensorInput = 1;
    c.sensorSupply = 24.0;
    c.triggerLevel = 2.5;
    c.sensorCurrentMin = 4.3;
    c.sensorCurrentMax = 20.0;
    c.outputZero = 10.0;
    c.outputFull = 3000.0;
    c.outputRange = 1;
    c.outputTimeConstant = 2.5;
    c.limitLow = {1, 2, 3, 4};
    c.limitHigh = {5, 6, 7, 8};
    c.limitMode = {1, 1, 1, 1};
    c.limitStatus = {1, 1, 1, 1};
    c.relayA = 8;
    c.relayB = 7;
    c.acknowledgeA = 1;
    c.acknowledgeB = 2;
    c.relay3A = 4;
    c.relay3B = 5;
    c.relay4A = 6;
    c.relay4B = 1;
    c.actuatorSelection = 2;
    c.delayTime = 42;
    c.protectionBits1 = 0x81;
    c.protectionBits2 = 0x42;
    c.protectionBits3 = 0x03;
    c.protectionBits4 = 0xA5;
    c.passNumber = 123456;
    return c;
}

} // namespace q720::test
