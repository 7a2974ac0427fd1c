#include "app/main_status_bar.h"

#include "app/server_looks.h"
#include "dialogs/widget_looks.h"
#include "model/string_table.h"

#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q720_HAVE_X11
#include "app/x11_indicators.h"
#endif

namespace q720 {

namespace {
// Each indicator pane is as wide as the text it may show.
constexpr const char* kPaneSizedFor[] = {"", "TXD", "RXD", "CAP", "NUM", "SCRL"};

// What a screen reader calls each indicator pane: its text alone says little, and the text
// stays whether the pane is lit or not.
const char* const kIndicatorNames[] = {
    "",
    QT_TRANSLATE_NOOP("q720::CMainStatusBar", "Transmit (TXD)"),
    QT_TRANSLATE_NOOP("q720::CMainStatusBar", "Receive (RXD)"),
    QT_TRANSLATE_NOOP("q720::CMainStatusBar", "Caps Lock"),
    QT_TRANSLATE_NOOP("q720::CMainStatusBar", "Num Lock"),
    QT_TRANSLATE_NOOP("q720::CMainStatusBar", "Scroll Lock"),
};

// A note that shortens its text with an ellipsis when the bar gives it less than it asks for;
// its text and tooltip stay whole.
class NoteButton : public QToolButton {
public:
    using QToolButton::QToolButton;

    QSize minimumSizeHint() const override {
        return {Padding() + fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) * 4,
                sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        option.text =
            fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - Padding()));
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }

private:
    int Padding() const { return sizeHint().width() - fontMetrics().horizontalAdvance(text()); }
};

// An indicator pane keeps its one text and paints it only while lit: a label whose text came
// and went had the whole bar laid out again at every change of the lights. Its two looks, with
// the bar behind them, are taken from the window once and copied at each change: the lights
// change eight times a measure cycle, each shown at once. Under X11 the server keeps the two
// looks and a change is one copy request; the pane's own paint follows with the window's next
// one where needed, so that the window's backing store shows the same when the server asks for
// it again.
class IndicatorPane : public QLabel {
public:
    IndicatorPane(const QString& text, QWidget* parent)
        : QLabel(text, parent), looks_(new WidgetLooks(this, 2,
                                                       [this] {
                                                           stored_ = lit_;
                                                           return lit_ ? 1 : 0;
                                                       })),
          serverLooks_(this) {}

    bool Lit() const { return lit_; }
    // False when it already was.
    bool SetLit(bool lit) {
        if (lit_ == lit)
            return false;
        lit_ = lit;
        // Screen readers tell the state from the description; the pane's text never changes.
        setAccessibleDescription(lit ? onText_ : offText_);
        return true;
    }
    // The pane's name for screen readers, and the words for its two states.
    void SetSpokenName(const QString& name, const QString& on, const QString& off) {
        onText_ = on;
        offText_ = off;
        setAccessibleName(name);
        setAccessibleDescription(lit_ ? onText_ : offText_);
    }
    // Paints the pane now, as it stands.
    void PaintNow() {
        if (!looks_->Taken()) {
            const bool lit = lit_;
            const bool stored = stored_;
            looks_->Take([this](int look) {
                lit_ = look == 1;
                return window()->grab(QRect(mapTo(window(), QPoint(0, 0)), size()));
            });
            lit_ = lit;
            stored_ = stored;
            serverLooks_.Drop();
            if (looks_->Taken())
                serverLooks_.Take(looks_->Pictures());
        }
        if (!serverLooks_.Show(lit_ ? 1 : 0)) {
            repaint();
        } else if (!followPosted_) {
            // Once the event loop runs again, the window's backing store follows where it no
            // longer holds what the server shows: after a cycle the lights are out again, as
            // they were at the last paint, and nothing is painted.
            followPosted_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    followPosted_ = false;
                    if (stored_ != lit_)
                        update();
                },
                Qt::QueuedConnection);
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        stored_ = lit_;
        if (lit_)
            QLabel::paintEvent(event);
        else
            QFrame::paintEvent(event); // the frame alone, as an empty label paints it
    }

private:
    bool lit_ = false;
    QString onText_;
    QString offText_;
    // What the window's backing store holds of the pane: lit or not at its last paint.
    bool stored_ = false;
    bool followPosted_ = false;
    WidgetLooks* looks_;
    ServerLooks serverLooks_;
};

IndicatorPane* Indicator(QLabel* pane) {
    return static_cast<IndicatorPane*>(pane);
}

// Whether this platform can tell the lock-key states at all.
bool LockKeysKnown() {
#if defined(Q_OS_WIN)
    return true;
#elif defined(Q720_HAVE_X11)
    return X11Indicators::Instance() != nullptr;
#else
    return false;
#endif
}
} // namespace

CMainStatusBar::CMainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    for (int i = 0; i < PaneCount; ++i) {
        auto* label = i == Message ? new QLabel(this)
                                   : new IndicatorPane(QString::fromLatin1(kPaneSizedFor[i]), this);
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
            Indicator(label)->SetSpokenName(tr(kIndicatorNames[i]), tr("on"), tr("off"));
            addPermanentWidget(label);
        }
        panes_[i] = label;
        if (i == Message) {
            note_ = new NoteButton(this);
            note_->setObjectName(QStringLiteral("note"));
            note_->setAutoRaise(true);
            note_->hide();
            addWidget(note_);
        }
    }
    // Panes that would always stay empty (offscreen, Wayland) would only puzzle the user.
    lockKeysKnown_ = LockKeysKnown();
    for (int pane : {CapsLock, NumLock, ScrollLock})
        panes_[pane]->setVisible(lockKeysKnown_);
#ifdef Q720_HAVE_X11
    if (X11Indicators* indicators = X11Indicators::Instance())
        connect(indicators, &X11Indicators::Changed, this, &CMainStatusBar::UpdateLockKeys);
#endif
    UpdateLockKeys();
}

void CMainStatusBar::SetMessageText(const QString& text) {
    QLabel* label = panes_[Message];
    if (label->text() == text)
        return;
    label->setText(text);
    if (label->isVisible())
        label->repaint();
}

void CMainStatusBar::SetMessage(StringId text) {
    SetMessageText(LoadText(text));
}

void CMainStatusBar::SetIndicator(int pane, bool on) {
    QLabel* label = panes_[pane];
    if (Indicator(label)->SetLit(on) && label->isVisible())
        Indicator(label)->PaintNow();
}

void CMainStatusBar::SetTransmit(bool on) {
    SetIndicator(Transmit, on);
}

void CMainStatusBar::SetReceive(bool on) {
    SetIndicator(Receive, on);
}

void CMainStatusBar::RepaintIndicators() {
    for (int pane : {Transmit, Receive})
        if (panes_[pane]->isVisible())
            Indicator(panes_[pane])->PaintNow();
}

void CMainStatusBar::UpdateLockKeys() {
    if (!lockKeysKnown_)
        return;
    bool caps = false, num = false, scroll = false;
#if defined(Q_OS_WIN)
    caps = GetKeyState(VK_CAPITAL) & 1;
    num = GetKeyState(VK_NUMLOCK) & 1;
    scroll = GetKeyState(VK_SCROLL) & 1;
#elif defined(Q720_HAVE_X11)
    // Qt has no portable way to read the lock keys; the X server tells each change of its
    // indicators.
    if (const X11Indicators* indicators = X11Indicators::Instance()) {
        caps = indicators->CapsLock();
        num = indicators->NumLock();
        scroll = indicators->ScrollLock();
    }
#endif
    SetIndicator(CapsLock, caps);
    SetIndicator(NumLock, num);
    SetIndicator(ScrollLock, scroll);
}

int CMainStatusBar::WidthToShow(const QString& text) const {
    const QLabel* message = panes_[Message];
    const QFontMetrics metrics = message->fontMetrics();
    int width = metrics.horizontalAdvance(text) + 2 * (message->indent() + message->frameWidth());
    for (int pane = Transmit; pane < PaneCount; ++pane)
        if (!panes_[pane]->isHidden())
            width += panes_[pane]->width();
    // Gaps between the panes, the size grip and the bar's margins: computed from the layout only
    // once shown, so a few characters' room stands for them.
    return width + style()->pixelMetric(QStyle::PM_SizeGripSize, nullptr, this) +
           (PaneCount + 2) * metrics.averageCharWidth();
}

int CMainStatusBar::WidthToShowWidest(const QList<QString>& texts) const {
    // Laying out each text to measure it cost a tenth of the start-up. The advances of their
    // characters, each taken once, tell which texts can be the widest; kerning moves a text's
    // width by far less than the margin, and only those near the top are laid out.
    const QFontMetrics metrics = panes_[Message]->fontMetrics();
    QHash<char16_t, int> advances;
    std::vector<int> estimates;
    estimates.reserve(texts.size());
    int most = 0;
    for (const QString& text : texts) {
        int estimate = 0;
        for (const QChar c : text) {
            auto found = advances.constFind(c.unicode());
            if (found == advances.cend())
                found = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
            estimate += *found;
        }
        estimates.push_back(estimate);
        most = std::max(most, estimate);
    }
    const int margin = 4 * metrics.averageCharWidth() + most / 20;
    int widest = 0;
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (estimates[std::size_t(i)] + margin >= most)
            widest = std::max(widest, WidthToShow(texts[i]));
    return widest;
}

QString CMainStatusBar::PaneText(int pane) const {
    QLabel* label = panes_[pane];
    return pane == Message || Indicator(label)->Lit() ? label->text() : QString();
}

void CMainStatusBar::SetNote(const QString& text) {
    note_->setText(text);
    note_->setToolTip(text);
    note_->setVisible(!text.isEmpty());
    FitNote();
}

void CMainStatusBar::SetPromptRoom(int barWidth) {
    promptRoom_ = barWidth;
    FitNote();
}

void CMainStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    FitNote();
}

int CMainStatusBar::NoteRoom() const {
    return note_->minimumSizeHint().width() + fontMetrics().averageCharWidth();
}

void CMainStatusBar::FitNote() {
    if (promptRoom_ <= 0)
        return;
    const int room = width() - promptRoom_ - fontMetrics().averageCharWidth();
    note_->setMaximumWidth(std::max(note_->minimumSizeHint().width(), room));
}

} // namespace q720
