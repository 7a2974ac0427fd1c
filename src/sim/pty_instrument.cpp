#include "sim/pty_instrument.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace q720::sim {

namespace {

using Clock = std::chrono::steady_clock;
// 10 bits at 2400 baud.
constexpr auto kByteTime = std::chrono::nanoseconds(25'000'000 / 6);

QString ErrnoText(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

void SetFlags(int fd, int statusFlags) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    if (statusFlags)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | statusFlags);
}

// Follows the programs that have the terminal open by its open and close events. True when the
// count fell to none; an open later in the same batch may have raised it again. The kernel may
// merge two like events in a row, which needs two programs opening or closing at once: a serial
// port program opens exclusively, so they come one at a time.
bool LastClientLeft(int watch, int& clients) {
    alignas(inotify_event) char buffer[4096];
    bool left = false;
    ssize_t n = 0;
    while ((n = read(watch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_OPEN)
                ++clients;
            if (event->mask & IN_CLOSE) {
                clients = std::max(clients - 1, 0);
                left = left || clients == 0;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return left;
}

} // namespace

QByteArray HexTrace(const QByteArray& bytes) {
    return bytes.toHex(' ').toUpper();
}

PtyInstrument::PtyInstrument(InstrumentOptions options)
    : options_(std::move(options)), device_(options_.device) {
    for (const Fault& fault : options_.faults)
        device_.AddFault(fault);
}

PtyInstrument::~PtyInstrument() {
    Stop();
}

bool PtyInstrument::Start(QString* error) {
    if (IsRunning())
        return true;
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        if (error)
            *error = ErrnoText("cannot create a pseudo-terminal");
        return false;
    }
    devicePath_ = QString::fromLocal8Bit(name);
    SetFlags(master_, O_NONBLOCK);
    SetFlags(slave_, 0);
    termios tio{};
    tcgetattr(slave_, &tio);
    cfmakeraw(&tio);
    cfsetispeed(&tio, B2400);
    cfsetospeed(&tio, B2400);
    tcsetattr(slave_, TCSANOW, &tio);
    // Without it the instrument still serves, but cannot tidy up after a program that is gone.
    watch_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch_ >= 0 && inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE) < 0) {
        close(watch_);
        watch_ = -1;
    }

    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (error)
            *error = ErrnoText("cannot create a pipe");
        CloseAll();
        return false;
    }
    if (!options_.linkPath.isEmpty() && !MakeLink(error)) {
        CloseAll();
        return false;
    }
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void PtyInstrument::Stop() {
    if (thread_.joinable()) {
        stop_ = true;
        const char wake = 1;
        if (write(wake_[1], &wake, 1) < 0)
            stop_ = true; // the flag alone ends the loop at its next wake-up
        thread_.join();
    }
    RemoveLink();
    CloseAll();
}

void PtyInstrument::CloseAll() {
    for (int* fd : {&master_, &slave_, &watch_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

bool PtyInstrument::MakeLink(QString* error) {
    const QByteArray link = QFile::encodeName(options_.linkPath);
    const QFileInfo existing(options_.linkPath);
    // Replace a link left behind by an earlier run, never a file of somebody else.
    if (existing.isSymLink()) {
        unlink(link.constData());
    } else if (existing.exists()) {
        if (error)
            *error = QStringLiteral("%1 exists and is not a symbolic link").arg(options_.linkPath);
        return false;
    }
    if (symlink(QFile::encodeName(devicePath_).constData(), link.constData()) != 0) {
        if (error)
            *error = ErrnoText("cannot make the link") + " (" + options_.linkPath + ")";
        return false;
    }
    linkMade_ = true;
    return true;
}

void PtyInstrument::RemoveLink() {
    if (!linkMade_)
        return;
    linkMade_ = false;
    const QFileInfo link(options_.linkPath);
    if (link.isSymLink() && link.symLinkTarget() == QFileInfo(devicePath_).absoluteFilePath())
        unlink(QFile::encodeName(options_.linkPath).constData());
}

void PtyInstrument::Serve() {
    struct Outgoing {
        Clock::time_point due;
        char byte;
    };
    std::deque<Outgoing> out;
    const Clock::time_point start = Clock::now();
    // A terminal hands over at once what a line at 2400 baud delivers byte by byte: paced, a
    // request byte counts as received only after its own time on the wire, as the instrument
    // would see it, so that the answer starts no earlier than on a real line.
    Clock::time_point lineFree = start;
    int clients = 0;

    while (!stop_) {
        // The terminal before its events: poll looks at them in this order, so whenever it finds
        // bytes of a program, it also finds the open that came before them.
        pollfd fds[3] = {{master_, POLLIN, 0}, {watch_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        timespec timeout{};
        timespec* wait = nullptr;
        if (!out.empty()) {
            const auto left = std::max(out.front().due - Clock::now(), Clock::duration::zero());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
            timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
            wait = &timeout;
        }
        if (ppoll(fds, 3, wait, nullptr) < 0 && errno != EINTR)
            break;
        if (fds[2].revents)
            break;

        if ((fds[1].revents & POLLIN) && LastClientLeft(watch_, clients)) {
            // What was on its way to the program that left, queued here or unread in the
            // terminal, is not for the next one.
            out.clear();
            tcflush(slave_, TCIFLUSH);
            if (clients == 0) {
                // Nobody has it open: its unread request goes too, and so does the exclusive
                // open it may have taken. That lasts as long as the terminal, and a killed
                // program never gives it back: every other user would be kept out.
                tcflush(master_, TCIFLUSH);
                ioctl(slave_, TIOCNXCL);
            }
        }

        if (fds[0].revents & POLLIN) {
            char buffer[256];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0 && errno != EAGAIN && errno != EINTR)
                std::this_thread::sleep_for(std::chrono::milliseconds(20)); // never spin
            const Clock::time_point now = Clock::now();
            for (ssize_t i = 0; i < n; ++i) {
                Clock::time_point received = now;
                if (options_.pace) {
                    received = std::max(now, lineFree) + kByteTime;
                    lineFree = received;
                }
                const auto nowMs = static_cast<uint32_t>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(received - start)
                        .count());
                std::optional<Reply> reply;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    reply = device_.Receive(static_cast<uint8_t>(buffer[i]), nowMs);
                    if (reply && trace_)
                        trace_(device_.LastRequest(), *reply);
                }
                if (!reply)
                    continue;
                // A reply never overtakes the one before it on the line.
                Clock::time_point first = received + std::chrono::milliseconds(reply->delayMs);
                if (!out.empty())
                    first = std::max(first, out.back().due);
                const auto step = options_.pace ? kByteTime : Clock::duration::zero();
                for (qsizetype k = 0; k < reply->bytes.size(); ++k)
                    out.push_back({first + step * (k + 1), reply->bytes[k]});
            }
        } else if (fds[0].revents & (POLLHUP | POLLERR)) {
            // Not expected while the slave end is held open; never spin on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }

        QByteArray due;
        const Clock::time_point now = Clock::now();
        while (!out.empty() && out.front().due <= now) {
            due.append(out.front().byte);
            out.pop_front();
        }
        // An instrument does not wait for its listener: what the terminal cannot take is lost.
        if (!due.isEmpty() && write(master_, due.constData(), due.size()) < 0)
            continue;
    }
}

} // namespace q720::sim
