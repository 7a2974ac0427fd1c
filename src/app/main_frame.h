#pragma once

#include "app/command_table.h"
#include "comm/notifications.h"
#include "comm/parameter_procedures.h"
#include "comm/transfer_notices.h"
#include "entry/parameter_diff.h"
#include "model/user_messages.h"

#include <QBasicTimer>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>

class QMenu;
class QToolBar;

namespace q720 {

class AppSettings;
class CMainStatusBar;
class CQX1720App;
class CQX1720_Document;
class CQX1720_FormView;
class DifferencesDialog;
class IUserMessages;

// The program's single top-level window: menus, toolbar, status bar, the instrument commands
// Read and Write Parameters, and the target of the device operations' notifications.
class CQX1720_MainFrame : public QMainWindow, public INotifications {
    Q_OBJECT
public:
    CQX1720_MainFrame(CQX1720App& app, CQX1720_Document& document, IUserMessages& messages,
                      AppSettings& settings);
    ~CQX1720_MainFrame() override;

    // Commands, built from the command table. A command runs its handler when chosen; it is
    // enabled while it has a handler and its enabling rule allows it.
    // Puts a handler in place of the table's (an owner that binds at run time; tests).
    void SetCommandHandler(int id, std::function<void()> handler);
    QAction* Action(int id) const;
    // What the enabling rule says, whether or not the command has its handler yet.
    bool CommandAllowed(int id) const;
    // Runs a command as if it had been chosen; false when it is disabled.
    bool RunCommand(int id);
    // Brings enabled states, check marks, title and the recent-file menu up to date.
    void UpdateCommandUI();

    // Set while measure data are being read.
    bool IsPolling() const { return polling_; }
    void SetPolling(bool polling) { polling_ = polling; }

    CMainStatusBar& StatusBar() const { return *statusBar_; }
    CQX1720_FormView& View() const { return *view_; }

    // Runs a device operation alone on the line: a measure tick that comes while it waits
    // (its boxes run an event loop) is held back until it has ended.
    // Once a signal asked the program to end, no operation starts.
    void RunDeviceOperation(const std::function<void()>& operation);
    bool IsDeviceBusy() const { return deviceBusy_ > 0; }
    QToolBar& ToolBar() const { return *toolBar_; }

    // The first showing: the stored placement, or the given show command when none is stored.
    void ActivateFrame(int showCmd);
    void SavePlacement();
    // The desktop area, icon size and title bar height the stored placement is clamped to.
    QRect PlacementScreen() const;
    QSize PlacementIconSize() const;
    int PlacementTitleBar() const;

    // Asked after the question whether to save changes: may the document be given up even
    // though the instrument may not hold its changes?
    bool CloseTimeCheck();

    void OnReadParameters();
    void OnWriteParameters();
    void OnMeasureStart();
    void OnMeasureStop();
    // The instrument's identity in its own dialog; polling goes on around it.
    void OnAboutQ720();
    // The configuration report, drawn by the view on the program's printer.
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFileExportPdf();
    void OnViewToolbar();
    void OnViewStatusBar();
    // What the last Read Parameters changed, in a window of its own.
    void OnViewDifferences();
    const std::vector<ParameterDifference>& Differences() const { return differences_; }
    // The parameter set as it was before that read, kept while its differences are.
    const std::optional<CConfig>& BeforeRead() const { return beforeRead_; }
    // Puts these rows' parameters back to their values before the read, in the document only,
    // after the rules their dialogs run on OK; a broken rule is told and nothing is taken.
    void TakeBackDifferences(const std::vector<int>& rows);
    // What a read changed belongs to the document it changed: New and Open drop it.
    void ForgetDifferences();
    void OnAppExit();

    // Window messages of the device operations, handled before this returns.
    intptr_t Notify(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // The measure data view's part (set by the view): raise a view hint (1 new measure data,
    // 2 measure display ends) and run one measure cycle.
    std::function<void(int hint)> updateViews;
    std::function<void()> runMeasureCycle;
    // Files dropped on the window.
    std::function<void(const QString& path)> openDroppedFile;
    // Asked by a close request after the placement was saved: may the program end?
    std::function<bool()> queryClose;

protected:
    bool event(QEvent* event) override;
    // Notes every other window of the program that closes.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Command {
        QAction* action = nullptr;
        std::function<void()> handler;
        Enabling enabling = Enabling::Always;
    };

    int DefaultWidth(int promptRoom) const;
    // The status bar's width that shows the longest command prompt whole.
    int PromptRoom() const;
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void RebuildRecentFileMenu();
    void NewAction(const CommandRow& row);
    std::function<void()> Bind(const CommandRow& row);
    CommandState State() const;

    BoxAnswer Ask(const QString& text, const QString& caption, BoxButtons buttons);
    ParameterJob Job();

    CQX1720App& app_;
    CQX1720_Document& document_;
    IUserMessages& messages_;
    AppSettings& settings_;
    CMainStatusBar* statusBar_ = nullptr;
    TransferNotices notices_;
    QToolBar* toolBar_ = nullptr;
    QAction* recentPlaceholder_ = nullptr;
    std::map<int, Command> commands_;
    CQX1720_FormView* view_ = nullptr;
    bool polling_ = false;
    int deviceBusy_ = 0;
    bool tickHeldBack_ = false;
    // A failed transfer gave its reason (a box), as opposed to one a stop request ended.
    bool failureTold_ = false;
    bool placementRestored_ = false;
    // A box, menu or dialog closed over the window since it was last painted whole.
    bool uncovered_ = false;
    QBasicTimer measureTimer_;
    std::vector<ParameterDifference> differences_;
    QString differencesSource_;
    std::optional<CConfig> beforeRead_;
    std::vector<bool> takenBack_; // one a difference
    QPointer<DifferencesDialog> differencesWindow_;
};

} // namespace q720
