// Read Parameters and Write Parameters against the simulated instrument on a pseudo-terminal,
// pacing its answers at 2400 baud, measured against the time their bytes need on the wire.
//
// Usage: q720_transfer_bench [ROUNDS]   (q720-sim must sit beside this program)

#include "comm/clock.h"
#include "comm/parameter_procedures.h"
#include "comm/serial_port.h"
#include "model/config.h"
#include "model/device_info.h"
#include "model/user_messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace q720;

namespace {

// One request and the number of reply bytes the engine took for it.
struct Exchange {
    QByteArray request;
    uint32_t replyBytes = 0;
};

// The serial port, recording every exchange that crosses it.
class RecordingLine final : public ISerialLine {
public:
    explicit RecordingLine(ISerialLine& line) : line_(line) {}
    bool Purge(uint32_t flags) override {
        exchanges.emplace_back(); // the engine purges once before every send
        return line_.Purge(flags);
    }
    bool Query(uint32_t* errors, uint32_t* queued) override { return line_.Query(errors, queued); }
    uint32_t Read(uint8_t* buffer, uint32_t max) override {
        uint32_t n = line_.Read(buffer, max);
        if (!exchanges.empty())
            exchanges.back().replyBytes += n;
        return n;
    }
    uint32_t WaitForBytes(uint32_t count, uint32_t timeoutMs) override {
        return line_.WaitForBytes(count, timeoutMs);
    }
    uint32_t Write(const uint8_t* buffer, uint32_t count) override {
        if (!exchanges.empty())
            exchanges.back().request.append(reinterpret_cast<const char*>(buffer), count);
        return line_.Write(buffer, count);
    }
    std::vector<Exchange> exchanges;

private:
    ISerialLine& line_;
};

// The reference: the same requests on the same line, each reply collected by polling every
// millisecond, with none of the engine's waits. What remains is the line's own time (the request
// and the reply bytes at 2400 baud and whatever the instrument takes to answer).
double LineMilliseconds(ISerialLine& line, const std::vector<Exchange>& exchanges) {
    QElapsedTimer timer;
    timer.start();
    for (const Exchange& e : exchanges) {
        line.Purge(kPurgeAll);
        line.Write(reinterpret_cast<const uint8_t*>(e.request.constData()),
                   static_cast<uint32_t>(e.request.size()));
        uint32_t got = 0;
        uint8_t buffer[64];
        QElapsedTimer wait;
        wait.start();
        while (got < e.replyBytes && wait.elapsed() < 5000) {
            SteadyClock().Sleep(1);
            got += line.Read(buffer, sizeof buffer);
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

class FailLoudly final : public IUserMessages {
public:
    void Beep(BeepKind) override {}
    BoxAnswer ShowMessageBox(BoxOwner, const QString& text, const QString& caption, BoxButtons,
                             BoxIcon) override {
        std::fprintf(stderr, "unexpected message: %s: %s\n", qPrintable(caption), qPrintable(text));
        failed = true;
        return BoxAnswer::Ok;
    }
    bool failed = false;
};

class Outcome final : public INotifications {
public:
    intptr_t Notify(uint32_t message, uintptr_t, intptr_t) override {
        if (message == WM_READ_DONE || message == WM_WRITE_DONE)
            done = true;
        return 0;
    }
    bool done = false;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double wallMs = 0, cpuMs = 0, wireMs = 0, lineMs = 0, exchanges = 0;
};

template <class Procedure>
bool Measure(const char* name, int rounds, ISerialLine& port, Procedure procedure) {
    SteadyClock clock;
    FailLoudly messages;
    Outcome indicators;
    Figures f;
    for (int i = 0; i < rounds; ++i) {
        RecordingLine line(port);
        CConfig config;
        CDeviceInfo device;
        Outcome outcome;
        const double cpu = CpuSeconds();
        QElapsedTimer timer;
        timer.start();
        procedure(CommSeams{line, clock, messages, indicators},
                  ParameterJob{0, outcome, device, config});
        f.wallMs += timer.nsecsElapsed() / 1e6;
        f.cpuMs += (CpuSeconds() - cpu) * 1000;
        if (!outcome.done || messages.failed) {
            std::fprintf(stderr, "%s did not complete\n", name);
            return false;
        }
        for (const Exchange& e : line.exchanges)
            f.wireMs += (e.request.size() + e.replyBytes) * 10 * 1000.0 / 2400;
        f.exchanges += line.exchanges.size();
        f.lineMs += LineMilliseconds(port, line.exchanges);
    }
    // The goal: within 1.08 x the line's own time, which leaves the engine's 10 ms before each
    // send and little else: an answer is taken the moment it is complete.
    const double goal = 1.08 * f.lineMs;
    std::printf("%s: %.0f exchanges, %.0f ms; on the line %.0f ms (ratio %.3f, goal <= 1.08), "
                "bytes at 2400 baud %.0f ms (ratio %.3f); overhead %.1f ms an exchange; "
                "CPU %.2f %% of wall (goal < 5)\n",
                name, f.exchanges / rounds, f.wallMs / rounds, f.lineMs / rounds,
                f.wallMs / f.lineMs, f.wireMs / rounds, f.wallMs / f.wireMs,
                (f.wallMs - f.lineMs) / f.exchanges, 100 * f.cpuMs / f.wallMs);
    return f.wallMs <= goal && f.cpuMs < 0.05 * f.wallMs;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/q720-sim"), QStringList{});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "q720-sim did not start\n");
        return 1;
    }
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();
    CSerialPort port;
    if (!port.Open(path)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    std::printf("Simulated instrument on %s, paced at 2400 baud; %d rounds each\n",
                qPrintable(path), rounds);
    bool ok = Measure("Read Parameters", rounds, port, ReadParameters);
    ok = Measure("Write Parameters", rounds, port, WriteParameters) && ok;
    port.Close();
    sim.terminate();
    sim.waitForFinished(3000);
    std::printf(ok ? "within the goal\n" : "OVER the goal\n");
    return ok ? 0 : 1;
}
