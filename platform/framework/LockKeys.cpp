// Lock-key states from the X server's keyboard indicators; all off where there is no X display
// (the offscreen platform of the tests, or a Wayland session without XWayland).
#include "platform/framework/LockKeys.h"

#include <QGuiApplication>

#ifdef KEST_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

LockKeyState AfxGetLockKeyState() {
  LockKeyState state;
#ifdef KEST_HAVE_X11
  auto* x11 =
      qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  if (display == nullptr) return state;
  auto named = [display](const char* name) {
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    if (atom == None || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) {
      return false;
    }
    return on == True;
  };
  state.caps = named("Caps Lock");
  state.num = named("Num Lock");
  state.scroll = named("Scroll Lock");
  state.kana = named("Kana");
#endif
  return state;
}
