/*
 * Implements q720ctl diff. It loads file A, then gets B from a second file, or reads the
 * instrument's parameters (real or simulated) into a second copy of A. CompareParameters compares
 * the two configurations, and the differences are printed as text lines or as one JSON object. Two
 * or more ports are handed to RunDiffOnPorts, which gets only A's path and the json flag. Exit
 * status is 0 when nothing differs and 1 when something does; wrong usage, a load failure or a
 * failed read give 2, and a stop during the read ends through EndStopped.
 */
#include "cli/diff_command.h"

#include "cli/cli_messages.h"
#include "cli/ctl_modules.h"
#include "cli/field_access.h"
#include "cli/instrument_commands.h"
#include "cli/parallel_commands.h"
#include "cli/port_fleet.h"
#include "cli/usage.h"
#include "comm/parameter_procedures.h"
#include "comm/stop_request.h"
#include "entry/parameter_diff.h"
#include "entry/printable_text.h"
#include "model/document.h"
#include "sim/instrument_link.h"

namespace q720::cli {

namespace {

// One line per difference, values made printable; an empty list gives an empty string, so nothing
// at all is printed.
QString Text(const std::vector<ParameterDifference>& differences) {
    QString out;
    for (const ParameterDifference& d : differences)
        out += QStringLiteral("%1: %2 -> %3\n")
                   .arg(d.label, PrintableText(d.before), PrintableText(d.after));
    return out;
}

// Built as bytes: JsonText escapes every character outside printable ASCII, so fromLatin1 loses
// nothing. aSet and bSet come from each side's own configuration.
QString Json(const std::vector<ParameterDifference>& differences, const CConfig& a,
             const CConfig& b) {
    QByteArray out = "{\n  \"identical\": ";
    out += differences.empty() ? "true" : "false";
    out += ",\n  \"differences\": [";
    for (size_t i = 0; i < differences.size(); ++i) {
        const ParameterDifference& d = differences[i];
        // The first element starts on a new line; each later one is preceded by a comma.
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"field\": \"" + QByteArray(d.field->name) +
               "\", \"element\": " + QByteArray::number(d.element) +
               ", \"label\": " + JsonText(d.label) + ", \"a\": " + JsonText(d.before) +
               ", \"b\": " + JsonText(d.after) +
               ", \"aSet\": " + JsonText(AssignableText(a, *d.field, d.element)) +
               ", \"bSet\": " + JsonText(AssignableText(b, *d.field, d.element)) + "}";
    }
    // With no differences the array closes at once, giving "differences": [] on one line.
    out += differences.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return QString::fromLatin1(out);
}

} // namespace

int RunDiff(const QStringList& arguments) {
    QStringList args = arguments;
    QString simulateOptions;
    // The simulate option and its settings are taken before Usage parses the rest.
    const bool simulate = sim::TakeSimulateOption(args, simulateOptions);
    Usage usage("diff", "A [B]",
                "Prints each parameter that differs between the configuration files A and B as "
                "\"label: value in A -> value in B\". With --port or --simulate instead of B, "
                "reads the instrument's parameters (Read Parameters, nothing saved but the "
                "history record) and compares A with them. Exit status: 0 nothing differs, 1 "
                "something does, 2 wrong usage or "
                "trouble (a file that cannot be loaded, a failed read).\n\n"
                "q720ctl diff A B\n"
                "q720ctl diff A --port DEVICE\n"
                "q720ctl diff A --port DEVICE --port DEVICE...\n\n" +
                    SeveralPortsHelp());
    AddLinkOptions(usage, "Q720_ReadLog.txt", true);
    usage.AddFlag(
        "json", "Print the differences as one JSON object: {\"identical\", \"differences\": "
                "[{\"field\", \"element\", \"label\", \"a\", \"b\", \"aSet\", \"bSet\"}, "
                "...]}. \"a\" and \"b\" are the values as shown, \"aSet\" and \"bSet\" the same "
                "values as 'q720ctl set' takes them: 'q720ctl set B FIELD=aSet' (FIELD[ELEMENT]= "
                "for the fields of four) gives B the value of A, exactly but for a real with more "
                "digits than its dialog lets people type. With several ports one object a port a "
                "line (JSON Lines): {\"port\", \"serialNumber\", \"result\", \"message\"}.");
    // One or two positional arguments; anything else ends with the usage exit code.
    if (!usage.Parse(args, 1, 2))
        return usage.ExitCode();
    const bool instrument = simulate || usage.WasGiven(QStringLiteral("port"));
    // Exactly one source for B is allowed. "diff A" alone has instrument false and one positional,
    // so false == false is refused; "diff A B --port X" is refused the same way.
    if (instrument == (usage.PositionalCount() == 2)) {
        PrintError(QStringLiteral(
            "q720ctl diff: compare two files, or one file with --port DEVICE or --simulate"));
        return 2;
    }
    if (GivenPorts(usage).size() > 1)
        return RunDiffOnPorts(usage, simulate, usage.Positional(0),
                              usage.IsSet(QStringLiteral("json")));

    // One CliMessages serves both documents and the read, so every box goes to standard error.
    CliMessages messages;
    CQX1720_Document a(messages);
    if (!a.OnOpenDocument(usage.Positional(0)))
        return 2;
    CQX1720_Document b(messages);
    if (instrument) {
        // Read into the file's parameters, as read --base does: what the instrument does not
        // send stays as in the file.
        if (!b.OnOpenDocument(usage.Positional(0)))
            return 2;
        const int status =
            RunProcedure(ReadParameters, usage, simulate, simulateOptions, b, messages);
        // A failed read caused by a stop request ends differently from other failures, which give
        // 2.
        if (status != 0 && StopRequested())
            return EndStopped("diff", QStringLiteral("the parameters were not read completely; "
                                                     "nothing has been compared"));
        if (status != 0)
            return 2;
        // A completed read, so it goes into the history like any other: what the instrument held.
        modules::RecordInHistory(HistoryOperation::ReadParameters, b, usage.Positional(0));
    } else if (!b.OnOpenDocument(usage.Positional(1))) {
        return 2;
    }

    // A is the before side, so each difference reads "value in A -> value in B".
    const std::vector<ParameterDifference> differences = CompareParameters(a.Config(), b.Config());
    PrintOut(usage.IsSet(QStringLiteral("json")) ? Json(differences, a.Config(), b.Config())
                                                 : Text(differences));
    return differences.empty() ? 0 : 1;
}

} // namespace q720::cli
