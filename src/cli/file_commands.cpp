/*
 * Implements the new, show, set and check commands on configuration files. Each builds a Usage
 * that parses its arguments and prints help, then makes a document that reports through
 * CliMessages, loads or saves through the document's own open and save, and turns the result into
 * the exit status. show prints either ConfigJson's object or ParameterListing's lines. set changes
 * the loaded configuration in memory and saves only when every assignment is accepted. check runs
 * the dialogs' OK rules on the loaded values.
 */
#include "cli/file_commands.h"

#include "cli/cli_messages.h"
#include "cli/field_access.h"
#include "cli/usage.h"
#include "model/document.h"
#include "model/string_table.h"

namespace q720::cli {

int RunNew(const QStringList& args) {
    Usage usage("new", "FILE", "Saves a configuration with the standard parameters to FILE.");
    // Exactly one positional argument, the file; when parsing fails, the Usage's own exit code is
    // returned unchanged.
    if (!usage.Parse(args, 1, 1))
        return usage.ExitCode();
    CliMessages messages;
    CQX1720_Document document(messages);
    // No file is opened first, so the document's standard parameters are what gets saved.
    return document.OnSaveDocument(usage.Positional(0)) ? 0 : 1;
}

int RunShow(const QStringList& args) {
    Usage usage("show", "FILE",
                "Loads FILE as the program does and prints every parameter and the file's format "
                "version.");
    usage.AddFlag("json", "Print JSON for scripts: the field names of the code, codes as "
                          "integers, reals that read back exactly.");
    if (!usage.Parse(args, 1, 1))
        return usage.ExitCode();
    CliMessages messages;
    CQX1720_Document document(messages);
    const QString path = usage.Positional(0);
    // A file the document cannot open ends with 1, with nothing printed here; the reason is left
    // to the document and its messages.
    if (!document.OnOpenDocument(path))
        return 1;
    const CConfig& config = document.Config();
    if (usage.IsSet("json")) {
        // The format version is given as the bytes the document read, so the JSON shows the file's
        // own version.
        PrintOut(QString::fromUtf8(ConfigJson(config, document.FileVersion())));
        return 0;
    }
    PrintOut(ParameterListing(
        config, {{QStringLiteral("File"), path},
                 {QStringLiteral("Format version"), QString::fromLatin1(document.FileVersion())}}));
    return 0;
}

int RunSet(const QStringList& args) {
    Usage usage("set", "FILE FIELD=VALUE...",
                "Changes fields of FILE and saves it (to OUT with -o, else back to FILE).\n"
                "FIELD is a field name as 'show --json' prints it; the four-element fields take\n"
                "an index 0 to 3, for example limitLow[1]=450. Nothing is written when any value\n"
                "is refused.\n"
                "A value its dialog lets people type is taken as typed there: the dialog's\n"
                "keystroke rules, then its range rules, then the low/high pairs (against the\n"
                "stored partner when only one side is given); the first broken rule is shown.\n"
                "Codes take the numbers of their table as 'show' lists them.");
    usage.AddOption("o", "output", "OUT", "Save to OUT instead of FILE.");
    // A minimum of two means the file plus at least one assignment, and the -1 leaves the number
    // of assignments open.
    if (!usage.Parse(args, 2, -1))
        return usage.ExitCode();
    CliMessages messages;
    CQX1720_Document document(messages);
    const QString path = usage.Positional(0);
    if (!document.OnOpenDocument(path))
        return 1;
    QString error;
    // Positional 0 is the file, so mid(1) passes only the assignments; on a refusal the
    // configuration stays as loaded and the save below is never reached.
    if (!ApplyAssignments(document.Config(), usage.PositionalArguments().mid(1), messages, error)) {
        // An empty error means the reason already went out through `messages`, so nothing more is
        // printed.
        if (!error.isEmpty())
            PrintError(QStringLiteral("q720ctl set: ") + error +
                       QStringLiteral("; nothing written"));
        return 1;
    }
    const QString out = usage.Value("output");
    // Without -o the file is saved over itself.
    return document.OnSaveDocument(out.isEmpty() ? path : out) ? 0 : 1;
}

int RunCheck(const QStringList& args) {
    Usage usage("check", "FILE",
                "Loads FILE and runs the rules every configuration dialog checks on OK on its\n"
                "values as the dialogs show them; prints the first broken rule of each dialog.\n"
                "Exit status 0 when all pass, 1 otherwise.");
    if (!usage.Parse(args, 1, 1))
        return usage.ExitCode();
    CliMessages messages;
    CQX1720_Document document(messages);
    if (!document.OnOpenDocument(usage.Positional(0)))
        return 1;
    // The count of dialogs with a broken rule decides the status: 0 only when no dialog broke one.
    return CheckDialogRules(document.Config(), messages) == 0 ? 0 : 1;
}

} // namespace q720::cli
