/*
 * Under X11, uploads each picture of a widget once into a server-side pixmap, then shows a picture
 * with a single copy from that pixmap to the window followed by a flush. Take first checks that
 * the window's depth, byte order, pixmap format and visual let a Format_RGB32 image be sent byte
 * for byte. It then creates the pixmaps and one graphics context and records the window, sizes and
 * scale. Show compares the window and widget size with what Take recorded and drops everything
 * when either changed. Without X11, every method declines, so the caller repaints.
 */
#include "app/server_looks.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#ifdef Q720_HAVE_X11
#include <xcb/xcb.h>
#endif

namespace q720 {

#ifdef Q720_HAVE_X11
namespace {

// There is no connection without an application or on another platform, and then Take declines.
xcb_connection_t* Connection() {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the server keeps this window's pixels as 32-bit words of 8-bit red, green and blue in
// this machine's byte order: the form of a QImage::Format_RGB32, sent as it lies.
bool KeepsRgb32(xcb_connection_t* connection, xcb_window_t window, std::uint8_t* depth) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    // A failed request yields a null reply, which makes the answer false.
    bool keeps = geometry && attributes;
    if (keeps) {
        *depth = geometry->depth;
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const auto order = QSysInfo::ByteOrder == QSysInfo::LittleEndian
                               ? XCB_IMAGE_ORDER_LSB_FIRST
                               : XCB_IMAGE_ORDER_MSB_FIRST;
        // Only windows of depth 24 or 32 qualify, and only when the server's image byte order is
        // this machine's.
        keeps = setup->image_byte_order == order && (*depth == 24 || *depth == 32);
        bool wordPixels = false;
        // The last pixmap format listed for the window's depth decides: its pixels must be 32-bit
        // words with rows padded to 32 bits, like the rows of a Format_RGB32 image.
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == *depth)
                wordPixels = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
        bool rgb = false;
        // Every screen's visuals are searched for the window's visual, which must be TrueColor
        // with the masks of a Format_RGB32 pixel.
        for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
            for (auto d = xcb_screen_allowed_depths_iterator(screen.data); d.rem;
                 xcb_depth_next(&d))
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                    if (v.data->visual_id == attributes->visual)
                        rgb = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                              v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 &&
                              v.data->blue_mask == 0xff;
        keeps = keeps && wordPixels && rgb;
    }
    free(geometry);
    free(attributes);
    return keeps;
}

} // namespace

ServerLooks::~ServerLooks() {
    Drop();
}

bool ServerLooks::Take(const std::vector<QPixmap>& looks) {
    // Earlier pictures are freed first, so a Take that fails leaves nothing taken.
    Drop();
    xcb_connection_t* connection = Connection();
    const QWidget* window = widget_->window();
    // A window without a native id does not exist on the server yet.
    if (!connection || looks.empty() || !window->internalWinId())
        return false;
    const auto windowId = static_cast<xcb_window_t>(window->internalWinId());
    std::uint8_t depth = 0;
    if (!KeepsRgb32(connection, windowId, &depth))
        return false;
    const QSize size = looks.front().size();
    // The request limit counts 4-byte units, hence the factor 4 below; for example, a 16 by 16
    // light is 1024 bytes plus 64 bytes of margin.
    const auto bytes = static_cast<std::uint64_t>(size.width()) * size.height() * 4;
    // A picture goes in one request; a light is far smaller than the server's limit.
    if (size.isEmpty() ||
        bytes + 64 > std::uint64_t(xcb_get_maximum_request_length(connection)) * 4)
        return false;

    bool sent = true;
    std::vector<xcb_pixmap_t> pixmaps;
    // One context serves every pixmap; it is made on the first pixmap, with graphics exposures off
    // so the copies raise no expose events.
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    for (const QPixmap& look : looks) {
        const QImage image = look.toImage().convertToFormat(QImage::Format_RGB32);
        const xcb_pixmap_t pixmap = xcb_generate_id(connection);
        // Each picture must match the first one's size, because Show copies width_ by height_ from
        // every pixmap.
        sent = sent && image.size() == size;
        if (!sent)
            break;
        // Creation is checked with a round trip, so a failure ends the loop before an image is put
        // into a pixmap that does not exist.
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_create_pixmap_checked(connection, depth, pixmap, windowId,
                                                  static_cast<std::uint16_t>(size.width()),
                                                  static_cast<std::uint16_t>(size.height())));
        sent = !error;
        free(error);
        if (!sent)
            break;
        pixmaps.push_back(pixmap);
        if (pixmaps.size() == 1) {
            const std::uint32_t noExposures = 0;
            xcb_create_gc(connection, gc, pixmap, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        }
        error = xcb_request_check(
            connection, xcb_put_image_checked(
                            connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                            static_cast<std::uint16_t>(size.width()),
                            static_cast<std::uint16_t>(size.height()), 0, 0, 0, depth,
                            static_cast<std::uint32_t>(image.sizeInBytes()), image.constBits()));
        sent = !error;
        free(error);
        if (!sent)
            break;
    }
    // The state is recorded even after a failure, so that Drop can free the pixmaps and the
    // context already made.
    pixmaps_.assign(pixmaps.begin(), pixmaps.end());
    // The context is created only with the first pixmap, so without a pixmap there is none to
    // free.
    gc_ = pixmaps.empty() ? 0 : gc;
    connection_ = connection;
    window_ = windowId;
    width_ = size.width();
    height_ = size.height();
    size_ = widget_->size();
    scale_ = widget_->devicePixelRatioF();
    // A partial upload is undone, so Taken() is true only when every look is on the server.
    if (!sent || pixmaps_.size() != looks.size()) {
        Drop();
        return false;
    }
    return true;
}

void ServerLooks::Drop() {
    if (pixmaps_.empty() && !gc_)
        return;
    // At the program's end the connection may be gone already; the server frees them then.
    if (xcb_connection_t* connection = Connection()) {
        for (const std::uint32_t pixmap : pixmaps_)
            xcb_free_pixmap(connection, pixmap);
        if (gc_)
            xcb_free_gc(connection, gc_);
    }
    pixmaps_.clear();
    gc_ = 0;
}

bool ServerLooks::Show(int look) {
    if (look < 0 || static_cast<std::size_t>(look) >= pixmaps_.size())
        return false;
    const QWidget* window = widget_->window();
    // A window made again, or a widget now of another size, needs its pictures taken again (a
    // new scaling comes with a new screen, which drops the pictures the caller keeps).
    if (window->internalWinId() != window_ || widget_->size() != size_) {
        Drop();
        return false;
    }
    // The widget's offset is in logical pixels; scaling it by the recorded ratio gives device
    // pixels, so (10, 4) at ratio 2 becomes (20, 8).
    const QPoint at = widget_->mapTo(window, QPoint(0, 0)) * scale_;
    xcb_copy_area(connection_, pixmaps_[static_cast<std::size_t>(look)], window_, gc_, 0, 0,
                  static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()),
                  static_cast<std::uint16_t>(width_), static_cast<std::uint16_t>(height_));
    // The copy is sent at once, since a blocked event loop would leave it in the output buffer.
    xcb_flush(connection_);
    return true;
}

#else

ServerLooks::~ServerLooks() = default;

bool ServerLooks::Take(const std::vector<QPixmap>&) {
    return false;
}

void ServerLooks::Drop() {}

bool ServerLooks::Show(int) {
    return false;
}

#endif

} // namespace q720
