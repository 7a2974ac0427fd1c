#include "app/signal_ending.h"

#include "app/main_frame.h"
#include "app/qx1720_app.h"
#include "comm/stop_request.h"
#include "model/document.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace q720 {

namespace {

// How often ending looks again whether the operation in hand has returned.
constexpr int kRetryMs = 10;

void TellOnStandardError(const QString& line) {
    std::fprintf(stderr, "q720: %s\n", qPrintable(line));
    std::fflush(stderr);
}

// One popup or modal window a pass: a dialog is rejected as its Cancel would, so the code that
// opened it goes on (and leaves service mode) once control returns to it.
bool DismissOneWindow() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    return true;
}

// The modified parameters under a name of their own, never over the document's file: the user
// did not choose to save them there.
QString KeepUnsaved(CQX1720_Document& document) {
    const QString folder = UnsavedParametersFolder();
    if (!QDir().mkpath(folder))
        return {};
    const QString name = QStringLiteral("%1 %2").arg(
        QFileInfo(document.Title()).completeBaseName(),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
    // Never over parameters kept by an earlier ending in the same second.
    QString path = QDir(folder).filePath(name + QStringLiteral(".qxc"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).qxc").arg(name).arg(n));
    return document.OnSaveDocument(path) ? path : QString();
}

} // namespace

void TellStopped(const QString& state) {
    TellOnStandardError(QStringLiteral("stopped by %1: %2")
                            .arg(QLatin1String(StopSignalName(StopSignal())), state));
}

QString UnsavedParametersFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("Unsaved"));
}

SignalEnding::SignalEnding(CQX1720App& app) : app_(app) {
    // Without the pair a signal still stops the device procedures; only the window would not
    // hear of it. Windows ends a window program through its session messages instead.
#ifndef Q_OS_WIN
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wake_) != 0)
        wake_[0] = wake_[1] = -1;
#endif
    signals_ = std::make_unique<StopSignals>(wake_[1]);
    if (wake_[0] >= 0) {
        notifier_ = new QSocketNotifier(wake_[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &SignalEnding::OnSignal);
    }
}

SignalEnding::~SignalEnding() {
    signals_.reset();
#ifndef Q_OS_WIN
    for (int fd : wake_)
        if (fd >= 0)
            close(fd);
#endif
}

void SignalEnding::OnSignal() {
#ifndef Q_OS_WIN
    char bytes[16];
    while (read(wake_[0], bytes, sizeof bytes) > 0) {
    }
#endif
    if (ending_ || !StopRequested())
        return;
    ending_ = true;
    // Later boxes of the ending go to standard error (QtUserMessages); the ones up now go.
    Finish();
}

void SignalEnding::Finish() {
    CQX1720_MainFrame& frame = app_.MainFrame();
    if (DismissOneWindow() || frame.IsDeviceBusy()) {
        QTimer::singleShot(kRetryMs, this, &SignalEnding::Finish);
        return;
    }
    CQX1720_Document& document = app_.Document();
    if (document.IsModified()) {
        const QString kept = KeepUnsaved(document);
        TellStopped(kept.isEmpty()
                        ? QStringLiteral("the changed parameters could not be kept and are lost")
                        : QStringLiteral("the changed parameters were kept in %1").arg(kept));
        // Closing must not ask: nobody is there to answer.
        document.SetModifiedFlag(false);
    } else {
        TellStopped(QStringLiteral("the program has ended"));
    }
    frame.close();
    QCoreApplication::exit(128 + StopSignal());
}

} // namespace q720
