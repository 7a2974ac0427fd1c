#pragma once

#include <QtGlobal>
#include <deque>

namespace q720 {

struct TrendSample {
    qint64 ms; // from the caller's monotonic clock
    double value;
};

// An axis from low to high in ticks of step (1, 2 or 5 times a power of ten); low and high are
// whole multiples of step, so the tick labels stay short.
struct TrendRange {
    double low;
    double high;
    double step;
};

// The axis for values from low to high in about `intervals` ticks. A flat line gets a band
// around its value (0 gets 0..1); non-finite bounds are ignored, none at all give 0..1.
TrendRange NiceRange(double low, double high, int intervals = 5);

// The samples of the last window of time, for a trend drawn while measure data are polled.
class TrendSeries {
public:
    static constexpr qint64 kDefaultWindowMs = 5 * 60 * 1000;
    // Far above the 1200 samples of five minutes at the fastest display interval, so the cap
    // only bites when a caller adds much faster than the instrument answers.
    static constexpr int kDefaultMaxSamples = 4096;

    explicit TrendSeries(qint64 windowMs = kDefaultWindowMs, int maxSamples = kDefaultMaxSamples);

    // Drops the samples older than the window before ms, and the oldest beyond the cap. A time
    // before the last sample means the caller's clock started again: the series restarts.
    void Add(qint64 ms, double value);
    void Clear();

    const std::deque<TrendSample>& Samples() const { return samples_; }
    bool IsEmpty() const { return samples_.empty(); }
    qint64 WindowMs() const { return windowMs_; }
    int MaxSamples() const { return maxSamples_; }
    // The time of the newest sample, the right edge of the plot (0 when empty).
    qint64 LatestMs() const { return samples_.empty() ? 0 : samples_.back().ms; }

    // The axis over the finite values kept; NaN and infinite samples are skipped.
    TrendRange ValueRange(int intervals = 5) const;

private:
    qint64 windowMs_;
    int maxSamples_;
    std::deque<TrendSample> samples_;
};

} // namespace q720
