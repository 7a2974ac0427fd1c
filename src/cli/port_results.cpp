/*
 * Turns each port's PortResult into a text line or a JSON Lines object, in the order given, and
 * turns the whole set into an exit status.
 */
#include "cli/port_results.h"

#include "cli/field_access.h"

#include <algorithm>

namespace q720::cli {

QString StateName(PortState state) {
    switch (state) {
    case PortState::Done:
        return QStringLiteral("done");
    case PortState::Differs:
        return QStringLiteral("differs");
    case PortState::Failed:
        return QStringLiteral("failed");
    case PortState::NotStarted:
        return QStringLiteral("not started");
    }
    // Reached only by a value outside the four states, which gets an empty name.
    return {};
}

QString ResultLines(const std::vector<PortResult>& results) {
    QString out;
    for (const PortResult& r : results) {
        out += r.port + QStringLiteral(": ") + StateName(r.state);
        // A negative serial number is left out of the text and written as null in the JSON.
        if (r.serialNumber >= 0)
            out += QStringLiteral(", serial number %1").arg(r.serialNumber);
        out += QStringLiteral(": ") + r.message + QLatin1Char('\n');
    }
    return out;
}

QString ResultJsonLines(const std::vector<PortResult>& results) {
    QByteArray out;
    for (const PortResult& r : results) {
        out += "{\"port\": " + JsonText(r.port) + ", \"serialNumber\": ";
        out += r.serialNumber >= 0 ? QByteArray::number(r.serialNumber) : QByteArray("null");
        out += ", \"result\": " + JsonText(StateName(r.state)) +
               ", \"message\": " + JsonText(r.message) + "}\n";
    }
    return QString::fromLatin1(out);
}

int ResultStatus(const std::vector<PortResult>& results) {
    // An empty list gives 0, since all_of holds for no elements. Differs counts as not done and
    // gives 1.
    return std::all_of(results.begin(), results.end(),
                       [](const PortResult& r) { return r.state == PortState::Done; })
               ? 0
               : 1;
}

} // namespace q720::cli
