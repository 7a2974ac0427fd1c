#include "app/x11_indicators.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <cstdint>

#include <X11/XKBlib.h>

namespace q720 {

namespace {

Display* X11Display() {
    const auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The bit of the keyboard's named indicator in the indicator state; 0 when there is none.
unsigned IndicatorBit(Display* display, const char* name) {
    int index = -1;
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None || !XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr) ||
        index < 0 || index >= XkbNumIndicators)
        return 0;
    return 1u << index;
}

// The keyboard extension's note of changed indicators as it comes over the wire (xcb hands the
// events over unconverted).
struct IndicatorNote {
    std::uint8_t type;
    std::uint8_t xkbType;
    std::uint16_t sequence;
    std::uint32_t time;
    std::uint8_t device;
    std::uint8_t pad[3];
    std::uint32_t state;
    std::uint32_t changed;
    std::uint32_t rest[3];
};
static_assert(sizeof(IndicatorNote) == 32);

} // namespace

X11Indicators* X11Indicators::Instance() {
    // Made with the application and ended with it; a test's next application watches again.
    static QPointer<X11Indicators> watch;
    if (!watch && qApp) {
        auto* made = new X11Indicators;
        made->setParent(qApp);
        if (made->Watch())
            watch = made;
        else
            delete made;
    }
    return watch;
}

X11Indicators::~X11Indicators() {
    if (eventBase_ >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Indicators::Watch() {
    Display* display = X11Display();
    int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!display || !XkbQueryExtension(display, &opcode, &eventBase_, &error, &major, &minor)) {
        eventBase_ = -1;
        return false;
    }
    // Selected before the state is asked, so that no change falls between the two.
    if (!XkbSelectEvents(display, XkbUseCoreKbd, XkbIndicatorStateNotifyMask,
                         XkbIndicatorStateNotifyMask)) {
        eventBase_ = -1;
        return false;
    }
    capsBit_ = IndicatorBit(display, "Caps Lock");
    numBit_ = IndicatorBit(display, "Num Lock");
    scrollBit_ = IndicatorBit(display, "Scroll Lock");
    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) == Success)
        state_ = state;
    qApp->installNativeEventFilter(this);
    return true;
}

bool X11Indicators::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* note = static_cast<const IndicatorNote*>(message);
    if ((note->type & 0x7f) != eventBase_ || note->xkbType != XkbIndicatorStateNotify)
        return false;
    if (state_ != note->state) {
        state_ = note->state;
        emit Changed();
    }
    return false; // Qt may want the keyboard extension's events too
}

} // namespace q720
