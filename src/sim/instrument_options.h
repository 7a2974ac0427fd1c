#pragma once

#include "sim/q720_device.h"

#include <QString>
#include <optional>
#include <vector>

namespace q720::sim {

// How a front end (q720-sim, q720 --simulate, q720ctl --simulate) sets up the instrument.
struct InstrumentOptions {
    DeviceSettings device;
    std::vector<Fault> faults;
    bool pace = true;     // requests and replies take their time at 2400 baud
    QString linkPath;     // a symbolic link to the pseudo-terminal, made and removed by the server
    bool verbose = false; // report every request and reply on standard error
};

// Applies one option, by the names the help text lists. False with a message when the name is
// unknown or the value does not fit.
bool ApplyInstrumentOption(const QString& name, const QString& value, InstrumentOptions& options,
                           QString* error);

// A comma-separated list of name=value items, e.g. "model=720U,firmware=1.23,fault=nak:A:2";
// "no-pace" and "verbose" stand alone. An empty text keeps everything as it is.
bool ParseInstrumentOptions(const QString& text, InstrumentOptions& options, QString* error);

// KIND[:COMMAND[:COUNT[:VALUE[:SKIP]]]]. COMMAND is one character (':' too), "all" or 0xHH; an
// empty COMMAND is every command. COUNT is a number or "always" (-1).
bool ParseFault(const QString& text, Fault* fault, QString* error);

QString FaultKindName(FaultKind kind);
std::optional<FaultKind> FaultKindFromName(const QString& name);

// The option list for --help texts, one option a line.
QString InstrumentOptionsHelp();

} // namespace q720::sim
