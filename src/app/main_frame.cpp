#include "app/main_frame.h"

#include "app/app_settings.h"
#include "app/main_status_bar.h"
#include "app/measure_view.h"
#include "app/program_icon.h"
#include "app/qx1720_app.h"
#include "app/single_document.h"
#include "app/window_placement.h"
#include "comm/measure_cycle.h"
#include "model/document.h"
#include "model/string_table.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace q720 {

namespace {
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}
} // namespace

CQX1720_MainFrame::CQX1720_MainFrame(CQX1720App& app, CQX1720_Document& document,
                                     IUserMessages& messages, AppSettings& settings)
    : QMainWindow(nullptr), app_(app), document_(document), messages_(messages),
      settings_(settings),
      notices_(document, messages, [this](StringId text) { statusBar_->SetMessage(text); }) {
    setObjectName(QStringLiteral("mainFrame"));
    // The program's icon itself rather than a second one like it: the window system is handed
    // the icon twice as the window is made, and only the same icon is not drawn again.
    const QIcon programIcon = QGuiApplication::windowIcon();
    setWindowIcon(programIcon.isNull() ? ProgramIcon() : programIcon);
    // A window smaller than the form scrolls it rather than refusing the size.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // A Tab stop for scrolling with the keys: a screen reader names it by what it holds.
    scroller->setAccessibleName(tr("Measure data"));
    view_ = new CQX1720_FormView(document_, scroller);
    scroller->setWidget(view_);
    setCentralWidget(scroller);
    updateViews = [view = view_](int hint) { view->OnUpdate(hint); };
    runMeasureCycle = [this] {
        RunMeasureCycle(app_.Seams(), document_.currentModule, document_.DeviceInfo(), polling_);
    };
    resize(kDefaultWidth, kDefaultHeight);

    CreateActions();
    CreateToolBar();
    statusBar_ = new CMainStatusBar(this);
    setStatusBar(statusBar_);
    connect(statusBar_->Note(), &QToolButton::clicked, this,
            [this] { RunCommand(ID_VIEW_DIFFERENCES); });
    setDockOptions(dockOptions() | QMainWindow::AnimatedDocks);
    CreateMenus();
    // Measured once, as laying out texts to measure them is dear.
    const int promptRoom = PromptRoom();
    statusBar_->SetPromptRoom(promptRoom);
    resize(DefaultWidth(promptRoom), kDefaultHeight);
    statusBar_->SetMessage(IDS_IDLE_MESSAGE);

    if (QCoreApplication* qapp = QCoreApplication::instance())
        qapp->installEventFilter(this);
    // Enabled states follow the program's state whenever the event loop falls idle.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &CQX1720_MainFrame::UpdateCommandUI);
    UpdateCommandUI();
}

CQX1720_MainFrame::~CQX1720_MainFrame() = default;

int CQX1720_MainFrame::PromptRoom() const {
    QList<QString> prompts;
    for (const CommandRow& row : CommandTable())
        prompts.push_back(LoadText(row.id));
    return statusBar_->WidthToShowWidest(prompts);
}

int CQX1720_MainFrame::DefaultWidth(int promptRoom) const {
    // Wide enough that the longest command prompt stands whole in the message pane, also beside
    // the note of a read's differences, as far as the desktop allows.
    int needed = promptRoom + statusBar_->NoteRoom();
    // And wide enough for the measure form with its trend beside it.
    needed = std::max(needed, view_->sizeHint().width());
    return std::clamp(needed, kDefaultWidth, std::max(PlacementScreen().width(), kDefaultWidth));
}

void CQX1720_MainFrame::SetCommandHandler(int id, std::function<void()> handler) {
    commands_[id].handler = std::move(handler);
}

CommandState CQX1720_MainFrame::State() const {
    return CommandState{.polling = polling_,
                        .portOpen = app_.IsPortOpen(),
                        .serialNumberCode = app_.m_serialNumberEnabled,
                        .calibrationCode = app_.m_calibrationEnabled,
                        .documentModified = document_.IsModified(),
                        .differencesFound = !differences_.empty()};
}

void CQX1720_MainFrame::OnViewToolbar() {
    toolBar_->setVisible(toolBar_->isHidden());
}

void CQX1720_MainFrame::OnViewStatusBar() {
    statusBar_->setVisible(statusBar_->isHidden());
}

void CQX1720_MainFrame::OnAppExit() {
    close();
}

QAction* CQX1720_MainFrame::Action(int id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it->second.action;
}

bool CQX1720_MainFrame::CommandAllowed(int id) const {
    const auto it = commands_.find(id);
    return it != commands_.end() && Allows(it->second.enabling, State());
}

bool CQX1720_MainFrame::RunCommand(int id) {
    const auto it = commands_.find(id);
    if (it == commands_.end() || !it->second.handler || !CommandAllowed(id))
        return false;
    // A copy: the handler may replace itself.
    const std::function<void()> handler = it->second.handler;
    handler();
    UpdateCommandUI();
    return true;
}

void CQX1720_MainFrame::UpdateCommandUI() {
    const CommandState state = State();
    for (const auto& [id, command] : commands_)
        if (command.action)
            command.action->setEnabled(command.handler && Allows(command.enabling, state));
    Action(ID_VIEW_TOOLBAR)->setChecked(!toolBar_->isHidden());
    Action(ID_VIEW_STATUS_BAR)->setChecked(!statusBar_->isHidden());
    const QString title = app_.Documents().WindowTitle();
    if (windowTitle() != title)
        setWindowTitle(title);
    RebuildRecentFileMenu();
    statusBar_->UpdateLockKeys();
}

bool CQX1720_MainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // Pane 0 shows the prompt of what the pointer rests on, else "Ready.".
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        statusBar_->SetMessageText(tip.isEmpty() ? LoadText(IDS_IDLE_MESSAGE) : tip);
        return true;
    }
    return QMainWindow::event(event);
}

bool CQX1720_MainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched != this && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        uncovered_ = true;
    return QMainWindow::eventFilter(watched, event);
}

QRect CQX1720_MainFrame::PlacementScreen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without the task bars and docks: a title bar under one cannot be grabbed.
    return screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1024, 768);
}

QSize CQX1720_MainFrame::PlacementIconSize() const {
    const int icon = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    return QSize(icon, icon);
}

int CQX1720_MainFrame::PlacementTitleBar() const {
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
}

void CQX1720_MainFrame::ActivateFrame(int showCmd) {
    if (!placementRestored_) {
        placementRestored_ = true;
        if (const std::optional<WindowPlacement> stored = ReadPlacement(settings_)) {
            ApplyPlacement(*this, ClampPlacement(*stored, PlacementScreen(), PlacementIconSize(),
                                                 PlacementTitleBar()));
            return;
        }
    }
    ShowWindow(*this, showCmd, 0);
}

void CQX1720_MainFrame::SavePlacement() {
    WritePlacement(settings_, PlacementOf(*this));
}

void CQX1720_MainFrame::closeEvent(QCloseEvent* event) {
    // Saved on every close request, also one the user then cancels.
    SavePlacement();
    if (queryClose && !queryClose()) {
        event->ignore();
        return;
    }
    measureTimer_.stop();
    event->accept();
}

void CQX1720_MainFrame::timerEvent(QTimerEvent* event) {
    if (event->timerId() == measureTimer_.timerId()) {
        measureTimer_.stop();
        if (deviceBusy_ > 0)
            tickHeldBack_ = true;
        else if (runMeasureCycle)
            RunDeviceOperation(runMeasureCycle);
    }
    QMainWindow::timerEvent(event);
}

void CQX1720_MainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CQX1720_MainFrame::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    activateWindow();
    if (openDroppedFile)
        openDroppedFile(path);
}

} // namespace q720
