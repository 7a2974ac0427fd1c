#pragma once

// The desktop program's modules: the commissioning history (Qt SQL, SQLite) and printing (Qt
// Print Support), which only a few commands use. The program loads each from its module folder
// the first time a command needs it, so that a start pays the dynamic loader for neither; the
// tests and tools link them in. Both sides are built from one tree (model/module_loading.h).

#include "history/history_store.h" // HistoryOperation alone: the store itself is the module's
#include "model/module_loading.h"

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QSettings;
class QWidget;

namespace q720 {

struct CConfig;
struct CDeviceInfo;
class CQX1720_Document;
class IUserMessages;
enum class BoxIcon;

// Records a run's completed operations; of its failures the first alone is told.
class IHistoryRecording {
public:
    virtual ~IHistoryRecording() = default;
    // `config` is null for the service functions, which read no parameters. Forwards the
    // record to the team's shared history, when one is set, as Forward does.
    virtual void Record(HistoryOperation operation, const CDeviceInfo& device,
                        const CConfig* config, const QString& file) = 0;
    // Forwards the records that wait to the shared history off the window's thread: returns at
    // once, and a failure is one line for the message pane.
    virtual void Forward() = 0;
};

// Print Setup, Print and Print Preview, with the printer they share (made when first needed;
// on a machine without printers it writes PDF files).
class IPrinting {
public:
    virtual ~IPrinting() = default;
    virtual QPrinter& Printer() = 0;
    // The paper and orientation chosen for the printer.
    virtual QPageLayout PageLayout() = 0;
    virtual void Setup(QWidget* parent) = 0;
    // Each job takes the document's data and the printing time once, so every page of it tells
    // the same. Print: the print dialog, then the pages chosen there; a refused job is told in a
    // box. Preview: the pages on screen; Page Down and Page Up turn them, Esc closes.
    virtual void Print(QWidget* parent, const CQX1720_Document& document,
                       IUserMessages& messages) = 0;
    virtual void Preview(QWidget* parent, const CQX1720_Document& document) = 0;
};

using HistoryWarning = std::function<void(const QString& text, BoxIcon icon)>;

struct DesktopHistoryModule {
    ModuleStamp stamp;
    // `settings` name the shared history, if any; `warn` tells a record that could not be made
    // (a box), `note` a forwarding that failed (one line in the message pane).
    std::unique_ptr<IHistoryRecording> (*makeRecording)(
        const QString& databasePath, const QString& program, const QSettings& settings,
        std::function<void(const QString& text)> warn,
        std::function<void(const QString& text)> note);
    // File > History: the parameters of the record the user opened; nothing when none was or
    // it could not be read (told through `warn`).
    std::optional<CConfig> (*choose)(const QString& databasePath, QWidget* parent,
                                     const HistoryWarning& warn);
    // The same, with the team's shared history of `settings` shown once its server answers.
    std::optional<CConfig> (*chooseShared)(const QString& databasePath, const QSettings& settings,
                                           QWidget* parent, const HistoryWarning& warn);
    // Whether the module's work with the shared history (forwarding, reading) still runs: it
    // may be blocked in the network, so the program then ends without its exit handlers.
    bool (*serverWorkUnderWay)();
};

struct DesktopPrintingModule {
    ModuleStamp stamp;
    std::unique_ptr<IPrinting> (*makePrinting)();
};

inline constexpr char kDesktopHistoryEntry[] = "q720_history_module";
inline constexpr char kDesktopPrintingEntry[] = "q720_printing_module";

// Where the program finds its modules; nullptr with the reason in *why when one is not there.
struct DesktopModules {
    const DesktopHistoryModule* (*history)(QString* why);
    const DesktopPrintingModule* (*printing)(QString* why);
};

// The modules as loaded from the program's module folder, each once a run.
DesktopModules LoadedDesktopModules();
// Chooses where they come from; until then they are loaded.
void SetDesktopModules(const DesktopModules& modules);
const DesktopModules& CurrentDesktopModules();

} // namespace q720
