#include "app/qt_user_messages.h"

#include "comm/stop_request.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace q720 {

namespace {

QMessageBox::Icon ToQtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case BoxButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

BoxAnswer FromQt(int button, BoxButtons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return BoxAnswer::Ok;
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    default:
        // Closed some other way: the safe answer of the box.
        return buttons == BoxButtons::Ok      ? BoxAnswer::Ok
               : buttons == BoxButtons::YesNo ? BoxAnswer::No
                                              : BoxAnswer::Cancel;
    }
}

// QMessageBox sizes itself from its text alone, so a short text under a long caption cut the
// caption ("Invalid Input  < ... 2 : Limit Low >"). The title bar sets the caption in a bold
// face beside the window's icon and buttons.
void KeepCaptionWhole(QMessageBox& box, const QString& caption) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont title = box.font();
    title.setBold(true);
    const int decoration = 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int width = QFontMetrics(title).horizontalAdvance(caption) + decoration;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

void QtUserMessages::Beep(BeepKind kind) {
#ifdef Q_OS_WIN
    switch (kind) {
    case BeepKind::Error:
        MessageBeep(MB_ICONHAND);
        return;
    case BeepKind::Question:
        MessageBeep(MB_ICONQUESTION);
        return;
    case BeepKind::Information:
        MessageBeep(MB_ICONASTERISK);
        return;
    case BeepKind::Warning:
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
#else
    // Elsewhere there is one beep for every kind.
    Q_UNUSED(kind);
    QApplication::beep();
#endif
}

BoxAnswer QtUserMessages::ShowMessageBox(BoxOwner owner, const QString& text,
                                         const QString& caption, BoxButtons buttons, BoxIcon icon) {
    // A signal asked the program to end: nobody answers a box any more, so it is told on
    // standard error and takes the answer that does nothing further.
    if (StopRequested()) {
        std::fprintf(stderr, "q720: %s: %s\n", qPrintable(caption),
                     qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stderr);
        return FromQt(QMessageBox::NoButton, buttons);
    }
    // While a modal dialog is up, its boxes (entry errors above all) belong to it: they stay
    // above it and centre on it.
    QWidget* parent = nullptr;
    if (owner == BoxOwner::MainWindow)
        parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                   : mainWindow_.data();
    QMessageBox box(ToQtIcon(icon), caption, text, ToQtButtons(buttons), parent);
    if (buttons == BoxButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    KeepCaptionWhole(box, caption);
    return FromQt(box.exec(), buttons);
}

} // namespace q720
