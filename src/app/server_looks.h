#pragma once

#include <QPixmap>
#include <cstdint>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace q720 {

// Pictures of a widget that the X server keeps, each shown by one copy request on the server:
// the program draws nothing and waits for nothing. For the transmit and receive lights, which
// change eight times a measure cycle while the event loop is blocked and must show each change
// at once; a repaint through the window's backing store cost a round trip to the server and a
// painter each time. Elsewhere (not X11, a window whose pixels the server keeps in another
// form) nothing is taken and Show() declines: the caller repaints as usual.
class ServerLooks {
public:
    explicit ServerLooks(QWidget* widget) : widget_(widget) {}
    ~ServerLooks();
    ServerLooks(const ServerLooks&) = delete;
    ServerLooks& operator=(const ServerLooks&) = delete;

    // Sends these pictures of the widget (its size, the window's device pixels) to the server;
    // false where they cannot be shown from there.
    bool Take(const std::vector<QPixmap>& looks);
    void Drop();
    bool Taken() const { return !pixmaps_.empty(); }
    // Copies look `look` into the widget's place in its window and sends the request at once;
    // false when nothing is taken.
    bool Show(int look);

private:
    QWidget* widget_;
    xcb_connection_t* connection_ = nullptr;
    std::vector<std::uint32_t> pixmaps_;
    std::uint32_t gc_ = 0;
    std::uint32_t window_ = 0;
    int width_ = 0;
    int height_ = 0;
    QSize size_;
    qreal scale_ = 1.0;
};

} // namespace q720
