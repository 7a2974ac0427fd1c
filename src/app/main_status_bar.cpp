#include "app/main_status_bar.h"

#include "model/string_table.h"

#include <QLabel>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace q720 {

namespace {
// Each indicator pane is as wide as the text it may show.
constexpr const char* kPaneSizedFor[] = {"", "TXD", "RXD", "CAP", "NUM", "SCRL"};
} // namespace

CMainStatusBar::CMainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    for (int i = 0; i < PaneCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("pane%1").arg(i));
        if (i == Message) {
            label->setMinimumWidth(1);
            label->setIndent(2);
            addWidget(label, 1);
        } else {
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            const int width =
                label->fontMetrics().horizontalAdvance(QString::fromLatin1(kPaneSizedFor[i])) +
                2 * label->frameWidth() + 8;
            label->setFixedWidth(width);
            addPermanentWidget(label);
        }
        panes_[i] = label;
    }
    SetTransmit(false);
    SetReceive(false);
    UpdateLockKeys();
}

void CMainStatusBar::SetPane(int pane, const QString& text) {
    QLabel* label = panes_[pane];
    if (label->text() == text)
        return;
    label->setText(text);
    if (label->isVisible())
        label->repaint();
}

void CMainStatusBar::SetMessage(StringId text) {
    SetPane(Message, LoadText(text));
}

void CMainStatusBar::SetMessageText(const QString& text) {
    SetPane(Message, text);
}

void CMainStatusBar::SetTransmit(bool on) {
    SetPane(Transmit, on ? QStringLiteral("TXD") : QString());
}

void CMainStatusBar::SetReceive(bool on) {
    SetPane(Receive, on ? QStringLiteral("RXD") : QString());
}

void CMainStatusBar::UpdateLockKeys() {
#ifdef Q_OS_WIN
    SetPane(CapsLock, (GetKeyState(VK_CAPITAL) & 1) ? QStringLiteral("CAP") : QString());
    SetPane(NumLock, (GetKeyState(VK_NUMLOCK) & 1) ? QStringLiteral("NUM") : QString());
    SetPane(ScrollLock, (GetKeyState(VK_SCROLL) & 1) ? QStringLiteral("SCRL") : QString());
#endif
    // Qt offers no portable way to read the lock-key states; elsewhere the panes stay empty.
}

QString CMainStatusBar::PaneText(int pane) const {
    return panes_[pane]->text();
}

} // namespace q720
