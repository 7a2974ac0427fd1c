// Menus, toolbar and the recent-file entries of the main window.
#include "app/main_frame.h"
#include "app/qx1720_app.h"
#include "app/recent_file_list.h"
#include "model/string_table.h"

#include <QMenuBar>
#include <QToolBar>

namespace q720 {

namespace {

struct ActionSpec {
    int id;
    const char* text;
    const char* icon;
};

// Every command with its menu text and toolbar image.
constexpr ActionSpec kActions[] = {
    {ID_FILE_NEW, "&New", "new"},
    {ID_FILE_OPEN, "&Open...", "open"},
    {ID_FILE_SAVE, "&Save", "save"},
    {ID_FILE_SAVE_AS, "Save &As...", nullptr},
    {ID_FILE_PRINT, "&Print...", "print"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view", "print_preview"},
    {ID_FILE_PRINT_SETUP, "Print S&etup...", nullptr},
    {ID_APP_EXIT, "E&xit", nullptr},
    {ID_MEASURE_START, "&Start - Reading Measure Data", "start"},
    {ID_MEASURE_STOP, "St&op - Reading Measure Data", "stop"},
    {ID_READ_PARAMETERS, "&Read Parameters...", "read_parameters"},
    {ID_WRITE_PARAMETERS, "&Write Parameters...", "write_parameters"},
    {ID_ABOUT_Q720, "&About Q720...", "about_q720"},
    {ID_CONFIG_SYSTEM, "&System...", "system"},
    {ID_CONFIG_SENSOR, "Se&nsor...", "sensor"},
    {ID_CONFIG_ANALOG_OUTPUT, "&Analog Output...", "analog_output"},
    {ID_CONFIG_LIMITS, "&Limits...", "limits"},
    {ID_CONFIG_RELAY_CONTROL, "&Relay Control...", "relay_control"},
    {ID_CONFIG_PROTECTION, "&Parameter Protection...", "parameter_protection"},
    {ID_CONFIG_NAME, "&Configuration Name...", nullptr},
    {ID_SERVICE_SERIAL_NUMBER, "Serial &Number...", nullptr},
    {ID_SERVICE_CALIBRATION, "&Calibration...", nullptr},
    {ID_VIEW_TOOLBAR, "&Toolbar", nullptr},
    {ID_VIEW_STATUS_BAR, "&Status Bar", nullptr},
    {ID_SETTINGS_INTERFACE, "&Interface...", nullptr},
    {ID_SETTINGS_DISPLAY_INTERVAL, "&Display Interval...", nullptr},
    {ID_APP_ABOUT, "&About...", "about"},
};

// The menu text without mnemonic and dots, as a tooltip.
QString ToolTipOf(QString text) {
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

} // namespace

QAction* CQX1720_MainFrame::NewAction(int id, const QString& text, const char* icon) {
    auto* action = new QAction(text, this);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    action->setData(id);
    action->setStatusTip(LoadText(id));
    action->setToolTip(ToolTipOf(text));
    if (icon) {
        action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        action->setIconVisibleInMenu(false);
    }
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    commands_[id].action = action;
    return action;
}

void CQX1720_MainFrame::CreateActions() {
    for (const ActionSpec& spec : kActions)
        NewAction(spec.id, QString::fromLatin1(spec.text), spec.icon);
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id)
        NewAction(id, QString());

    Action(ID_VIEW_TOOLBAR)->setCheckable(true);
    Action(ID_VIEW_STATUS_BAR)->setCheckable(true);

    // The service functions have no menu; their keys work while the service code is present.
    Action(ID_SERVICE_SERIAL_NUMBER)->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    Action(ID_SERVICE_CALIBRATION)->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    addAction(Action(ID_SERVICE_SERIAL_NUMBER));
    addAction(Action(ID_SERVICE_CALIBRATION));
}

void CQX1720_MainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();
    auto add = [this](QMenu* menu, std::initializer_list<int> ids) {
        for (int id : ids) {
            if (id == 0)
                menu->addSeparator();
            else
                menu->addAction(Action(id));
        }
    };

    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    add(fileMenu_, {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_SAVE, ID_FILE_SAVE_AS, 0, ID_FILE_PRINT,
                    ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, 0});
    recentPlaceholder_ = fileMenu_->addAction(QStringLiteral("Recent File"));
    recentPlaceholder_->setEnabled(false);
    for (int id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE4; ++id)
        fileMenu_->addAction(Action(id));
    recentSeparator_ = fileMenu_->addSeparator();
    fileMenu_->addAction(Action(ID_APP_EXIT));

    add(bar->addMenu(QStringLiteral("&Q720")),
        {ID_MEASURE_START, ID_MEASURE_STOP, 0, ID_READ_PARAMETERS, ID_WRITE_PARAMETERS, 0,
         ID_ABOUT_Q720});
    add(bar->addMenu(QStringLiteral("&Configuration")),
        {ID_CONFIG_SYSTEM, ID_CONFIG_SENSOR, ID_CONFIG_ANALOG_OUTPUT, ID_CONFIG_LIMITS,
         ID_CONFIG_RELAY_CONTROL, ID_CONFIG_PROTECTION, 0, ID_CONFIG_NAME});
    add(bar->addMenu(QStringLiteral("&View")), {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR});
    add(bar->addMenu(QStringLiteral("S&ettings")),
        {ID_SETTINGS_INTERFACE, ID_SETTINGS_DISPLAY_INTERVAL});
    add(bar->addMenu(QStringLiteral("&?")), {ID_APP_ABOUT});

    // Menus are brought up to date as they open, like the toolbar at idle time.
    for (QAction* menu : bar->actions())
        connect(menu->menu(), &QMenu::aboutToShow, this, &CQX1720_MainFrame::UpdateCommandUI);
    RebuildRecentFileMenu();
}

void CQX1720_MainFrame::CreateToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    toolBar_->setObjectName(QStringLiteral("mainToolBar"));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    const int groups[][6] = {
        {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE},
        {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW},
        {ID_MEASURE_START, ID_MEASURE_STOP},
        {ID_READ_PARAMETERS, ID_WRITE_PARAMETERS},
        {ID_CONFIG_SYSTEM, ID_CONFIG_SENSOR, ID_CONFIG_ANALOG_OUTPUT, ID_CONFIG_LIMITS,
         ID_CONFIG_RELAY_CONTROL, ID_CONFIG_PROTECTION},
        {ID_ABOUT_Q720},
        {ID_APP_ABOUT},
    };
    bool first = true;
    for (const auto& group : groups) {
        if (!first)
            toolBar_->addSeparator();
        first = false;
        for (int id : group)
            if (id != 0)
                toolBar_->addAction(Action(id));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CQX1720_MainFrame::RebuildRecentFileMenu() {
    const RecentFileList& recent = app_.RecentFiles();
    const int count = static_cast<int>(recent.Entries().size());
    for (int i = 0; i < RecentFileList::kSize; ++i) {
        QAction* action = Action(ID_FILE_MRU_FILE1 + i);
        action->setVisible(i < count);
        if (i < count)
            action->setText(recent.MenuText(i));
    }
    recentPlaceholder_->setVisible(count == 0);
}

} // namespace q720
