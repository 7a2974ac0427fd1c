#pragma once

#include "app/desktop_modules.h"
#include "app/recent_file_list.h"
#include "comm/clock.h"
#include "comm/comm_seams.h"
#include "comm/serial_port.h"
#include "sim/instrument_link.h"

#include <QString>
#include <cstdint>
#include <memory>

class QPageLayout;
class QPrinter;

namespace q720 {

class AppSettings;
class CQX1720_Document;
class CQX1720_MainFrame;
class IUserMessages;
class SingleDocument;
struct InterfaceChoice;

// What the command line asks for.
struct StartupOptions {
    // A configuration file to open instead of a New document.
    QString file;
    // Serve this run from a simulated instrument instead of the configured interface.
    bool simulate = false;
    QString simulateOptions;
};

// The program's root: settings, service codes, the serial interface, the document and the main
// window, from start-up to exit.
class CQX1720App {
public:
    CQX1720App(AppSettings& settings, IUserMessages& messages);
    ~CQX1720App();

    CQX1720App(const CQX1720App&) = delete;
    CQX1720App& operator=(const CQX1720App&) = delete;

    // A port whose device went away (an adapter pulled) is opened again before the next
    // operation, so the instrument that came back is reached without a restart.
    void ReopenFailedPort();

    // Start-up up to the shown main window; false when the command line could not be carried
    // out, which ends the program.
    bool InitInstance(const StartupOptions& options);
    // Closes the serial interface, then stores the two settings.
    void ExitInstance();

    int32_t m_commPort = -1;
    int32_t m_displayInterval = -1;
    // Extra answer time of the interface (ms), stored when the Interface dialog ends with OK.
    int32_t m_answerDelay = 0;
    bool m_calibrationEnabled = false;
    bool m_serialNumberEnabled = false;
    bool m_moduleAddressEnabled = false;

    bool IsPortOpen() const { return link_.IsOpen(); }
    CSerialPort& Port() { return link_.Port(); }
    // What a device operation of this run talks through.
    CommSeams Seams();
    // The simulated instrument's device while one serves this run, else empty.
    QString SimulatedDevice() const;

    AppSettings& Settings() { return settings_; }
    IUserMessages& Messages() { return messages_; }
    CQX1720_Document& Document() { return *document_; }
    CQX1720_MainFrame& MainFrame() { return *frame_; }
    SingleDocument& Documents() { return *documents_; }
    RecentFileList& RecentFiles() { return recentFiles_; }

    // Commands of the application object.
    void OnAppAbout();
    void OnSettingsInterface();
    void OnSettingsDisplayInterval();
    void OnFilePrintSetup();
    // File > History: the commissioning history; a record opens as a new document.
    void OnFileHistory();
    // Adds the completed operation on the document's instrument to the commissioning history.
    // A history that cannot be written is told once a run, and never stops the program.
    void RecordHistory(HistoryOperation operation);
    // Forwards the records that wait to the team's shared history, when one is set, off the
    // window's thread.
    void ForwardHistory();
    // Whether a forwarding still runs (perhaps blocked in the network).
    bool HistoryForwarding() const;

    // Print Setup, Print and Print Preview, from their module loaded when first needed; null,
    // with the reason told, when it cannot be loaded.
    IPrinting* Printing();
    // The printer that Print Setup chooses and printing uses (printing must be there).
    QPrinter& Printer() { return Printing()->Printer(); }
    // The paper of an exported PDF: the printer's size and orientation once one was set up or
    // used, else A4 portrait.
    QPageLayout ReportPage() const;

private:
    void ReadSettings();
    // The history module's recording, made when first needed; false (told) without the module.
    bool StartHistory();
    void OpenCommPort();
    bool StartSimulation(const QString& options);
    // Opens (or closes) what the Interface dialog chose and keeps a new device for the number;
    // false, with the reason told, when it could not be opened.
    bool ApplyInterface(const InterfaceChoice& choice);

    AppSettings& settings_;
    IUserMessages& messages_;
    RecentFileList recentFiles_;
    sim::InstrumentLink link_;
    SteadyClock clock_;
    std::unique_ptr<IPrinting> printing_;
    std::unique_ptr<CQX1720_Document> document_;
    std::unique_ptr<SingleDocument> documents_;
    std::unique_ptr<CQX1720_MainFrame> frame_;
    std::unique_ptr<IHistoryRecording> history_;
    // The history module once recording or File > History used it; null until then.
    const DesktopHistoryModule* historyModule_ = nullptr;
    bool historyMissingTold_ = false;
};

} // namespace q720
