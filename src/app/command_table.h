#pragma once

#include "model/string_table.h"

#include <cstdint>
#include <span>
#include <variant>

namespace q720 {

class CQX1720App;
class CQX1720_MainFrame;
class SingleDocument;

// The menus of the menu bar, in their order there. None: the command has no menu entry.
enum class CommandMenu : uint8_t { None, File, Q720, Configuration, View, Settings, Help };

// The toolbar's groups in their order; a separator stands between two groups.
enum class ToolGroup : uint8_t {
    None,
    File,
    Print,
    Measure,
    Parameters,
    Configuration,
    Instrument,
    Help
};

enum class CommandStyle : uint8_t {
    Plain,
    // Shows a check mark.
    Check,
    // One entry of the recent-file list; its text is the file's, set at run time.
    RecentFile,
};

// When a command may run (it also needs a handler).
enum class Enabling : uint8_t {
    Always,
    PortOpen,
    // The port is open and measure data are not being read.
    IdleWithPort,
    WhilePolling,
    NotPolling,
    IdleWithPortAndSerialNumberCode,
    IdleWithPortAndCalibrationCode,
    DocumentModified,
    // The last Read Parameters changed parameters of the document.
    DifferencesFound,
    // Belongs to the device family's other member ("QX1720").
    Never,
};

// What the enabling rules look at.
struct CommandState {
    bool polling = false;
    bool portOpen = false;
    bool serialNumberCode = false;
    bool calibrationCode = false;
    bool documentModified = false;
    bool differencesFound = false;
};

bool Allows(Enabling rule, const CommandState& state);

// Who carries a command out. The main frame binds each kind to its object when it builds the
// commands; an empty handler leaves the command disabled.
using FrameHandler = void (CQX1720_MainFrame::*)();
using AppHandler = void (CQX1720App::*)();
using DocumentHandler = bool (SingleDocument::*)();
// Gets the entry's index in the recent-file list.
using RecentFileHandler = bool (SingleDocument::*)(int);
using CommandHandler =
    std::variant<std::monostate, FrameHandler, AppHandler, DocumentHandler, RecentFileHandler>;

// One command of the main window. Its prompt in the status bar is the string-table text named
// like the command (LoadText(id)); its object name is "command<id>".
struct CommandRow {
    StringId id;
    CommandMenu menu = CommandMenu::None;
    // A separator stands before the entry in its menu.
    bool separatorBefore = false;
    // Menu text with mnemonic, in English (CommandText translates it); the toolbar tooltip is
    // made from it.
    const char* text = nullptr;
    // Toolbar image (res/icons/<icon>.svg); with a group, the command has a toolbar button.
    const char* icon = nullptr;
    ToolGroup toolGroup = ToolGroup::None;
    // Portable key text ("Ctrl+Shift+N"). A command without a menu is reached by its key.
    const char* shortcut = nullptr;
    CommandStyle style = CommandStyle::Plain;
    Enabling enabling = Enabling::Always;
    CommandHandler handler = {};
};

// The context the table's texts are translated in; CommandText and MenuTitleText translate them.
inline constexpr char kCommandTableContext[] = "CommandTable";

struct MenuTitle {
    CommandMenu menu;
    const char* title;
};

// A command's menu text and a menu's title in the user's language.
QString CommandText(const CommandRow& row);
QString MenuTitleText(const MenuTitle& title);

// Every command, in menu order.
std::span<const CommandRow> CommandTable();
// The menu bar's menus in order.
std::span<const MenuTitle> MenuTitles();

} // namespace q720
