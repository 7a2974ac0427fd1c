#pragma once

#include "model/string_table.h"

#include <QStatusBar>
#include <array>

class QLabel;
class QToolButton;

namespace q720 {

// The main window's status bar: a stretching message pane, the transmit and receive indicators
// and the three lock-key indicators. Every change repaints its pane at once, because the
// transactions that drive the indicators block the event loop.
class CMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    enum Pane { Message = 0, Transmit, Receive, CapsLock, NumLock, ScrollLock, PaneCount };

    explicit CMainStatusBar(QWidget* parent = nullptr);

    // The string-table text with this number (0: empty) in the message pane.
    void SetMessage(StringId text);
    void SetMessageText(const QString& text);
    void SetTransmit(bool on);
    void SetReceive(bool on);
    // Paints the transmit and receive indicators now, as they stand.
    void RepaintIndicators();
    // Shows the lock-key states (Windows, X11). Where the platform cannot tell them (offscreen,
    // Wayland) the three panes are hidden.
    void UpdateLockKeys();
    bool LockKeysShown() const { return lockKeysKnown_; }

    QString PaneText(int pane) const;
    // A note of this program's own beside the message pane, which keeps its texts; it stays
    // until replaced, is hidden while empty, and can be clicked.
    void SetNote(const QString& text);
    QToolButton* Note() const { return note_; }
    // The bar's width that shows this text whole in the message pane beside the other panes.
    int WidthToShow(const QString& text) const;
    // The same for the widest of these texts.
    int WidthToShowWidest(const QList<QString>& texts) const;
    // The bar's width that the longest prompt needs: the note only takes what lies beyond it,
    // and shortens its text to fit.
    void SetPromptRoom(int barWidth);
    // What the note takes at the least, its gap included.
    int NoteRoom() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitNote();
    // Lights an indicator pane or puts it out, painting it at once.
    void SetIndicator(int pane, bool on);

    std::array<QLabel*, PaneCount> panes_{};
    QToolButton* note_ = nullptr;
    bool lockKeysKnown_ = false;
    int promptRoom_ = 0;
};

} // namespace q720
