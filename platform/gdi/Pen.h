// CPen, the GDI pen: solid, cosmetic, one device pixel wide whatever the mapping; nothing
// else is drawn by this program. RGB and the colour parts of a COLORREF.
#pragma once

#include "platform/base/Object.h"

inline constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
inline constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xff); }
inline constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xff); }
inline constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xff); }

inline constexpr int PS_SOLID = 0;

class CGdiObject : public CObject {
 public:
  ~CGdiObject() override = default;
};

// Every pen draws solid and one device pixel wide, so only its colour is kept.
class CPen : public CGdiObject {
 public:
  CPen(int /*nPenStyle*/, int /*nWidth*/, COLORREF crColor) : m_crColor(crColor) {}
  COLORREF Color() const { return m_crColor; }

 private:
  COLORREF m_crColor;
};
