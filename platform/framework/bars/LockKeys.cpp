// Lock-key states from the display server, with no polling. On X, from the X server's keyboard
// indicators: read once, then kept up to date from the XKB events that the server sends when an
// indicator changes. On Wayland, from the locked modifiers that the compositor sends with the
// keyboard's events: Qt hands them on with each key event. All off elsewhere (the offscreen
// platform of the tests).
#include "platform/framework/bars/LockKeys.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/framework/window/IdleUpdate.h"

namespace {

// The keyboard's modifier state as Wayland sends it, one bit per modifier of its XKB keymap;
// keymaps put the real modifiers first, in X's order (Shift, Lock, Control, Mod1 to Mod5), and
// Num Lock on Mod2.
constexpr quint32 kWaylandCapsLock = 1U << 1;
constexpr quint32 kWaylandNumLock = 1U << 4;

// The state that comes with a key event is the one from before the key, so a lock key shows
// what it did only when it is let go: the state that it found when pressed, its own modifier
// turned over. Any other key brings the state as it is.
class WaylandLockKeys : public QObject {
 public:
  WaylandLockKeys() {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) qApp->installEventFilter(this);
  }
  LockKeyState State() const {
    LockKeyState state;
    state.caps = (m_nLocked & kWaylandCapsLock) != 0;
    state.num = (m_nLocked & kWaylandNumLock) != 0;
    return state;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const quint32 nFound = key->nativeModifiers() & (kWaylandCapsLock | kWaylandNumLock);
      const quint32 nOwn = key->key() == Qt::Key_CapsLock  ? kWaylandCapsLock
                           : key->key() == Qt::Key_NumLock ? kWaylandNumLock
                                                           : 0;
      if (nOwn == 0) {
        Set(nFound);
      } else if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
        m_nAtLockKeyPress = nFound;
      } else if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
        Set(m_nAtLockKeyPress ^ nOwn);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Set(quint32 nLocked) {
    if (nLocked == m_nLocked) return;
    m_nLocked = nLocked;
    AfxRequestIdleUpdate();
  }

  quint32 m_nLocked = 0;
  quint32 m_nAtLockKeyPress = 0;
};

LockKeyState WaylandLockKeyState() {
  static WaylandLockKeys keys;
  return keys.State();
}

}  // namespace

#ifdef KEST_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <cstring>

namespace {

// The indicator events of XKB, as the X connection delivers them: the event base in byte 0,
// the XKB event type in byte 1 and the lit indicators as a bit mask from byte 12.
constexpr std::size_t kIndicatorStateOffset = 12;

class XkbIndicators : public QAbstractNativeEventFilter {
 public:
  XkbIndicators() {
    auto* x11 =
        qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    int opcode = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (display == nullptr ||
        !XkbQueryExtension(display, &opcode, &m_nEventBase, &error, &major, &minor)) {
      return;
    }
    m_bPresent = true;
    m_caps = IndexOf(display, "Caps Lock");
    m_num = IndexOf(display, "Num Lock");
    m_scroll = IndexOf(display, "Scroll Lock");
    m_kana = IndexOf(display, "Kana");
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                          XkbAllIndicatorsMask);
    unsigned int lit = 0;
    XkbGetIndicatorState(display, XkbUseCoreKbd, &lit);
    m_lit = lit;
    qApp->installNativeEventFilter(this);
  }

  bool Present() const { return m_bPresent; }
  LockKeyState State() const {
    LockKeyState state;
    state.caps = IsLit(m_caps);
    state.num = IsLit(m_num);
    state.scroll = IsLit(m_scroll);
    state.kana = IsLit(m_kana);
    return state;
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* bytes = static_cast<const unsigned char*>(message);
    if ((bytes[0] & 0x7F) != m_nEventBase || bytes[1] != XkbIndicatorStateNotify) return false;
    std::uint32_t lit = 0;
    std::memcpy(&lit, bytes + kIndicatorStateOffset, sizeof lit);
    if (lit != m_lit) {
      m_lit = lit;
      AfxRequestIdleUpdate();
    }
    return false;
  }

 private:
  // The indicator's bit in the state mask, or -1 if the keyboard has none of that name.
  static int IndexOf(Display* display, const char* name) {
    const Atom atom = XInternAtom(display, name, True);
    int index = -1;
    if (atom == None || !XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr)) {
      return -1;
    }
    return index;
  }
  bool IsLit(int index) const { return index >= 0 && index < 32 && (m_lit >> index & 1U) != 0; }

  bool m_bPresent = false;
  int m_nEventBase = -1;
  int m_caps = -1;
  int m_num = -1;
  int m_scroll = -1;
  int m_kana = -1;
  std::uint32_t m_lit = 0;
};

}  // namespace

LockKeyState AfxGetLockKeyState() {
  static XkbIndicators indicators;
  return indicators.Present() ? indicators.State() : WaylandLockKeyState();
}

#else

LockKeyState AfxGetLockKeyState() { return WaylandLockKeyState(); }

#endif
