#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace q720 {

// The keyboard's indicators (Caps Lock, Num Lock, Scroll Lock) as the X server tells them: asked
// once, then kept from the server's notes of each change, so that the lock-key panes cost no
// round trip to the server when the event loop falls idle (several times a measure cycle).
class X11Indicators : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The one watch of this run; null where the program does not run under X11 or the server
    // has no keyboard extension.
    static X11Indicators* Instance();
    ~X11Indicators() override;

    bool CapsLock() const { return state_ & capsBit_; }
    bool NumLock() const { return state_ & numBit_; }
    bool ScrollLock() const { return state_ & scrollBit_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void Changed();

private:
    X11Indicators() = default;
    bool Watch();

    int eventBase_ = -1;
    unsigned state_ = 0;
    unsigned capsBit_ = 0;
    unsigned numBit_ = 0;
    unsigned scrollBit_ = 0;
};

} // namespace q720
