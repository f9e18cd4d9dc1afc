// Lock-key states from the X server's keyboard indicators: read once, then kept up to date from
// the XKB events that the server sends when an indicator changes, so that nobody has to ask it
// again. All off where there is no X display (the offscreen platform of the tests, or a Wayland
// session without XWayland).
#include "platform/framework/bars/LockKeys.h"

#include <QGuiApplication>

#ifdef KEST_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <cstring>

#include "platform/framework/window/IdleUpdate.h"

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
  return indicators.State();
}

#else

LockKeyState AfxGetLockKeyState() { return {}; }

#endif
