#include "app/trend_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace q720 {

namespace {

// Absorbs the rounding of log10 and of the divisions, so 0.3 / 0.1 counts as 3 ticks, not 2.99.
constexpr double kSlack = 1e-9;

// The smallest 1, 2 or 5 times a power of ten that is at least raw (raw > 0).
double NiceStep(double raw) {
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    double nice = 10.0;
    if (fraction <= 1.0 + kSlack)
        nice = 1.0;
    else if (fraction <= 2.0 + kSlack)
        nice = 2.0;
    else if (fraction <= 5.0 + kSlack)
        nice = 5.0;
    return nice * power;
}

bool Finite(double a, double b, double c) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

} // namespace

TrendRange NiceRange(double low, double high, int intervals) {
    intervals = std::max(intervals, 1);
    if (!std::isfinite(low))
        low = high;
    if (!std::isfinite(high))
        high = low;
    if (!std::isfinite(low))
        return {0.0, 1.0, NiceStep(1.0 / intervals)};
    if (low > high)
        std::swap(low, high);
    if (low == high) {
        if (low == 0.0)
            return {0.0, 1.0, NiceStep(1.0 / intervals)};
        // A band of 5 % either side keeps a steady speed in the middle of the plot.
        const double band = std::abs(low) * 0.05;
        return NiceRange(low - band, high + band, intervals);
    }
    // Halves first, so the span of values near the limits of double does not overflow.
    const double step = NiceStep((high / 2 - low / 2) / intervals * 2);
    const double niceLow = std::floor(low / step + kSlack) * step;
    const double niceHigh = std::ceil(high / step - kSlack) * step;
    if (Finite(step, niceLow, niceHigh) && niceLow < niceHigh)
        return {niceLow, niceHigh, step};
    // Only near the limits of double: the plain bounds still draw.
    return {low, high, high / intervals - low / intervals};
}

TrendSeries::TrendSeries(qint64 windowMs, int maxSamples)
    : windowMs_(std::max<qint64>(windowMs, 1)), maxSamples_(std::max(maxSamples, 2)) {}

void TrendSeries::Add(qint64 ms, double value) {
    if (!samples_.empty() && ms < samples_.back().ms)
        samples_.clear();
    samples_.push_back({ms, value});
    const qint64 oldest = ms - windowMs_;
    while (samples_.front().ms < oldest)
        samples_.pop_front();
    while (samples_.size() > static_cast<size_t>(maxSamples_))
        samples_.pop_front();
}

void TrendSeries::Clear() {
    samples_.clear();
}

TrendRange TrendSeries::ValueRange(int intervals) const {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const TrendSample& sample : samples_) {
        if (!std::isfinite(sample.value))
            continue;
        low = std::min(low, sample.value);
        high = std::max(high, sample.value);
    }
    return NiceRange(low, high, intervals);
}

} // namespace q720
