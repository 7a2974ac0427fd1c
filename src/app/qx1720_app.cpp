/*
 * Runs the program's life. InitInstance reads stored settings, opens the stored interface or a
 * simulated instrument, then builds the document, the document manager and the main window and
 * wires their callbacks together; ExitInstance closes the link and stores the port and display
 * interval. The About, Interface, Print Setup and Display Interval handlers open their dialogs
 * over the main window and keep accepted values in the m_ members. Printing is loaded as a module
 * on first need, and its page choice shapes ReportPage. Seams hands the port, clock, messages and
 * window to the communication code, so it needs the window built.
 */
#include "app/qx1720_app.h"

#include "comm/comm_log.h"
#include "comm/port_link.h"

#include "app/app_settings.h"
#include "app/main_frame.h"
#include "app/main_status_bar.h"
#include "app/qt_user_messages.h"
#include "app/service_codes.h"
#include "app/service_functions.h"
#include "app/single_document.h"
#include "app/window_placement.h"
#include "dialogs/about_dialog.h"
#include "dialogs/display_interval_dialog.h"
#include "dialogs/interface_dialog.h"
#include "model/document.h"
#include "model/string_table.h"
#include "report/report_printer.h"

#include <QCoreApplication>
#include <QFileOpenEvent>
#include <QPageLayout>
#include <QTimer>
#include <algorithm>

namespace q720 {

namespace {

// The desktop shell's requests to open a file (a double-click on a .qxc where the shell hands
// the file to the running program).
class FileOpenRequests : public QObject {
public:
    FileOpenRequests(SingleDocument& documents, QObject* parent)
        : QObject(parent), documents_(documents) {}

protected:
    // Installed on the whole application. Only a FileOpen that carries a path is consumed; every
    // other event passes on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FileOpen) {
            const QString path = static_cast<QFileOpenEvent*>(event)->file();
            if (!path.isEmpty()) {
                documents_.OpenDocumentFile(path);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    SingleDocument& documents_;
};
} // namespace

CQX1720App::CQX1720App(AppSettings& settings, IUserMessages& messages)
    : settings_(settings), messages_(messages), link_(settings.Store()) {}

CQX1720App::~CQX1720App() {
    // The window goes first: it refers to the document and the settings.
    frame_.reset();
}

// The stored delay is clamped to 0 through kMaxAnswerDelayMs before the unsigned cast, so a
// negative value becomes 0. The window is dereferenced, so InitInstance must have built it.
CommSeams CQX1720App::Seams() {
    return CommSeams{link_.Port(), clock_, messages_, *frame_,
                     static_cast<uint32_t>(std::clamp<int32_t>(
                         m_answerDelay, 0, static_cast<int32_t>(kMaxAnswerDelayMs)))};
}

QString CQX1720App::SimulatedDevice() const {
    return link_.SimulatedDevice();
}

// Must run before the port is opened, since OpenCommPort reads m_commPort.
void CQX1720App::ReadSettings() {
    recentFiles_.Load(settings_);
    const ServiceAccess access = ReadServiceAccess(settings_.Store());
    m_serialNumberEnabled = access.serialNumber;
    m_calibrationEnabled = access.calibration;
    m_moduleAddressEnabled = access.moduleAddress;
    m_displayInterval = StoredDisplayInterval(settings_.Store());
    m_commPort = settings_.Get(settings::kCommPort);
    m_answerDelay = static_cast<int32_t>(StoredAnswerDelay(settings_.Store()));
    SetTraceDirectory(settings_.Get(settings::kTraceDirectory));
    // Said where the user looks, and on standard error for a program started from a terminal.
    SetTraceWarning([this](const QString& text) {
        qWarning("%s", qPrintable(text));
        // The callback can fire before the window exists; then the warning goes to standard error
        // only.
        if (frame_)
            frame_->StatusBar().SetMessageText(text);
    });
}

void CQX1720App::ReopenFailedPort() {
    if (link_.IsOpen() && link_.Port().Failed())
        link_.Port().Reopen();
}

// A port number of 0 or less means no interface, and nothing is opened.
void CQX1720App::OpenCommPort() {
    if (m_commPort <= 0 || link_.OpenInterface(m_commPort, messages_, BoxOwner::None))
        return;
    // Stored at exit: the interface that failed is not tried again at the next start.
    m_commPort = 0;
}

bool CQX1720App::StartSimulation(const QString& options) {
    QString error;
    if (link_.OpenSimulated(options, &error))
        return true;
    // The failure is reported with a beep and a box that has no owner. InitInstance ignores the
    // result, so start-up continues without an instrument.
    messages_.Beep(BeepKind::Error);
    messages_.ShowMessageBox(
        BoxOwner::None,
        QCoreApplication::translate("q720::CQX1720App",
                                    "The simulated instrument could not be started:\n%1")
            .arg(error),
        LoadText(IDS_INTERFACE_CAPTION), BoxButtons::Ok, BoxIcon::Error);
    return false;
}

bool CQX1720App::InitInstance(const StartupOptions& options) {
    ReadSettings();
    // A simulated instrument serves this run only: the stored interface is neither opened nor
    // changed, even when the simulation could not start.
    if (options.simulate)
        StartSimulation(options.simulateOptions);
    else
        OpenCommPort();

    // Built in order: the manager and the window take references to the document, and
    // BindServiceFunctions needs the window.
    document_ = std::make_unique<CQX1720_Document>(messages_);
    documents_ = std::make_unique<SingleDocument>(*document_, messages_, settings_, recentFiles_);
    frame_ = std::make_unique<CQX1720_MainFrame>(*this, *document_, messages_, settings_);
    BindServiceFunctions(*this);
    // Only the Qt implementation of IUserMessages learns the window; any other implementation is
    // left alone.
    if (auto* qtMessages = dynamic_cast<QtUserMessages*>(&messages_))
        qtMessages->SetMainWindow(frame_.get());
    documents_->SetDialogParent(frame_.get());
    documents_->closeTimeCheck = [this] { return frame_->CloseTimeCheck(); };
    documents_->changed = [this] { frame_->UpdateCommandUI(); };
    documents_->replaced = [this] { frame_->ForgetDifferences(); };
    frame_->queryClose = [this] { return documents_->SaveModified(); };
    frame_->openDroppedFile = [this](const QString& path) { documents_->OpenDocumentFile(path); };
    // Parented to the window, so the filter is destroyed with it.
    if (QCoreApplication* qapp = QCoreApplication::instance())
        qapp->installEventFilter(new FileOpenRequests(*documents_, frame_.get()));

    // A file named at start that fails to open ends start-up with false, before the window is
    // shown.
    if (!options.file.isEmpty() && !documents_->OpenDocumentFile(options.file))
        return false;

    frame_->ActivateFrame(WindowPlacement::ShowNormal);
    frame_->repaint();
    frame_->setAcceptDrops(true);
    // Runs once the event loop is turning.
    QTimer::singleShot(0, frame_.get(), [this] { ForwardHistory(); });
    return true;
}

void CQX1720App::ExitInstance() {
    link_.Close();
    // This may store 0 if the interface failed to open at start.
    settings_.Set(settings::kCommPort, static_cast<int>(m_commPort));
    settings_.Set(settings::kDisplayInterval, static_cast<int>(m_displayInterval));
    settings_.Sync();
}

void CQX1720App::OnAppAbout() {
    AboutDialog dialog(frame_.get());
    dialog.exec();
}

void CQX1720App::OnSettingsInterface() {
    InterfaceDialog dialog(
        m_commPort, [this](int portNumber) { return settings_.PortDevice(portNumber); },
        frame_.get());
    const QString simulated = link_.SimulatedDevice();
    // The simulated device is offered only while the link is actually open on it.
    if (!simulated.isEmpty() && link_.IsOpen() && link_.Port().Path() == simulated)
        dialog.SetSimulatedDevice(simulated);
    dialog.SetAnswerDelay(m_answerDelay);
    dialog.SetApply([this](const InterfaceChoice& choice) { return ApplyInterface(choice); });
    // On acceptance the answer delay is stored at once, while the port number is stored only at
    // exit.
    if (dialog.exec() == QDialog::Accepted) {
        m_commPort = dialog.Choice().portNumber;
        m_answerDelay = dialog.Choice().answerDelayMs;
        settings_.Set(settings::kAnswerDelay, static_cast<int>(m_answerDelay));
    }
}

bool CQX1720App::ApplyInterface(const InterfaceChoice& choice) {
    const int selected = choice.portNumber;
    // Counts only for a real port with a non-empty device that differs from the stored one.
    const bool deviceChanged =
        selected > 0 && !choice.device.isEmpty() && choice.device != settings_.PortDevice(selected);
    // The interface in use stays as it is; one that is chosen but not open is opened again.
    if (selected == m_commPort && !deviceChanged &&
        (selected <= 0 || (link_.IsOpen() && !link_.Port().Failed())))
        return true;
    if (selected <= 0) {
        link_.Close();
        return true;
    }
    // A failure shows its box over the main window and returns false, leaving the stored device as
    // it was.
    if (!link_.OpenInterface(selected, messages_, BoxOwner::MainWindow, choice.device))
        return false;
    // Kept only once it opened: a typing slip never replaces a working device.
    if (deviceChanged)
        settings_.SetPortDevice(selected, choice.device);
    return true;
}

IPrinting* CQX1720App::Printing() {
    // A failed load leaves printing_ empty, so every later call tries again and reports the
    // failure again.
    if (!printing_) {
        QString why;
        const DesktopPrintingModule* module = CurrentDesktopModules().printing(&why);
        if (!module) {
            messages_.Beep(BeepKind::Error);
            messages_.ShowMessageBox(
                BoxOwner::MainWindow,
                QCoreApplication::translate("q720::CQX1720App",
                                            "Printing is not available: its module %1.")
                    .arg(why),
                LoadText(IDS_APP_TITLE), BoxButtons::Ok, BoxIcon::Error);
            return nullptr;
        }
        printing_ = module->makePrinting();
    }
    return printing_.get();
}

QPageLayout CQX1720App::ReportPage() const {
    QPageLayout page = DefaultReportPage();
    // Until printing has been loaded, the default page is used as it is. After that, only the
    // chosen size and orientation replace its own.
    if (printing_) {
        const QPageLayout chosen = printing_->PageLayout();
        page.setPageSize(chosen.pageSize());
        page.setOrientation(chosen.orientation());
    }
    return page;
}

void CQX1720App::OnFilePrintSetup() {
    if (IPrinting* printing = Printing())
        printing->Setup(frame_.get());
}

void CQX1720App::OnSettingsDisplayInterval() {
    DisplayIntervalDialog dialog(m_displayInterval, frame_.get());
    // The accepted interval is kept in memory and stored at exit.
    if (dialog.exec() == QDialog::Accepted)
        m_displayInterval = dialog.Interval();
}

} // namespace q720
