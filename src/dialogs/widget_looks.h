#pragma once

#include <QObject>
#include <QPixmap>
#include <functional>
#include <vector>

class QWidget;

namespace q720 {

// Pictures of a widget as the window shows it, each drawn once and then copied at each paint: for
// a widget that repaints often and always looks one of a few ways. A picture holds what lies
// behind the widget too, so the widget paints as an opaque one and nothing behind it paints with
// it. A move, resize, or change of palette, font, style, enabled state, window activation or
// screen drops them, and the widget paints as usual until they are taken again. Under a scaling of
// fractional pixels they are not taken: a copy would not fall on the same pixels.
class WidgetLooks : public QObject {
public:
    // `shown` tells which of the `count` looks the widget shows now.
    WidgetLooks(QWidget* widget, int count, std::function<int()> shown);

    // `draw(i)` sets the widget to look i and gives what the window shows of it.
    void Take(const std::function<QPixmap(int)>& draw);
    bool Taken() const { return taken_; }
    const std::vector<QPixmap>& Pictures() const { return looks_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Drop();

    QWidget* widget_;
    std::function<int()> shown_;
    std::vector<QPixmap> looks_;
    bool taken_ = false;
};

} // namespace q720
