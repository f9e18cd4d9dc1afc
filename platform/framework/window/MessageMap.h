// Message maps: static, ordered tables of (message or command id, handler) entries, each
// chained to its base class's table. Handlers are stored as member pointers of CCmdTarget
// and cast back to their own signature when called; AfxSig names that signature.
#pragma once

#include "platform/windowing/WindowTypes.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
struct CREATESTRUCT;

using AFX_PMSG = void (CCmdTarget::*)();

// A handler of any of the signatures, read back as the one its entry's AfxSig names.
union AFX_PMSG_ANY {
  AFX_PMSG vv;
  LRESULT (CCmdTarget::*lwl)(WPARAM, LPARAM);
  int (CWnd::*is)(CREATESTRUCT*);
  void (CWnd::*wvv)();
  void (CWnd::*vwii)(UINT, int, int);
  void (CCmdTarget::*vCmdUI)(CCmdUI*);
  BOOL (CCmdTarget::*bw)(UINT);
};

enum AfxSig : int {
  AfxSig_end = 0,
  AfxSig_vv,      // void ()
  AfxSig_wvv,     // void (), CWnd member
  AfxSig_lwl,     // LRESULT (WPARAM, LPARAM)
  AfxSig_is,      // int (CREATESTRUCT*), CWnd member
  AfxSig_vwii,    // void (UINT, int, int), CWnd member
  AfxSig_vCmdUI,  // void (CCmdUI*)
  AfxSig_bw,      // BOOL (UINT): a command range handler that gets the id
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  UINT nCode;
  UINT nID;
  UINT nLastID;
  AfxSig nSig;
  AFX_PMSG_ANY pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Notification code of a command-enable query.
inline constexpr UINT CN_UPDATE_COMMAND_UI = 0xFFFFFFFFu;

// clang-format off
#define DECLARE_MESSAGE_MAP()                 \
 public:                                      \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                       \
  {0, 0, 0, 0, AfxSig_end, {.vv = nullptr}}                                     \
  }                                                                             \
  ;                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, messageEntries}; \
  return &messageMap;                                                           \
  }

#define ON_COMMAND(id, memberFxn)                         \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_vv, \
   {.vv = static_cast<AFX_PMSG>(&ThisClass::memberFxn)}},

#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                  \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSig_bw, \
   {.bw = static_cast<BOOL (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn)}},

#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                            \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id),     \
   AfxSig_vCmdUI,                                                                      \
   {.vCmdUI = static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn)}},

#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                \
  {WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(idLast),   \
   AfxSig_vCmdUI,                                                                        \
   {.vCmdUI = static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn)}},

#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)

#define ON_MESSAGE(message, memberFxn)                    \
  {static_cast<UINT>(message), 0, 0, 0, AfxSig_lwl,       \
   {.lwl = static_cast<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn)}},

#define ON_WM_CREATE()                 \
  {WM_CREATE, 0, 0, 0, AfxSig_is,      \
   {.is = static_cast<int (CWnd::*)(CREATESTRUCT*)>(&ThisClass::OnCreate)}},

#define ON_WM_PAINT() \
  {WM_PAINT, 0, 0, 0, AfxSig_wvv, {.wvv = static_cast<void (CWnd::*)()>(&ThisClass::OnPaint)}},

#define ON_WM_DESTROY()           \
  {WM_DESTROY, 0, 0, 0, AfxSig_wvv, \
   {.wvv = static_cast<void (CWnd::*)()>(&ThisClass::OnDestroy)}},

#define ON_WM_CLOSE() \
  {WM_CLOSE, 0, 0, 0, AfxSig_wvv, {.wvv = static_cast<void (CWnd::*)()>(&ThisClass::OnClose)}},

#define ON_WM_SIZE()              \
  {WM_SIZE, 0, 0, 0, AfxSig_vwii, \
   {.vwii = static_cast<void (CWnd::*)(UINT, int, int)>(&ThisClass::OnSize)}},
// clang-format on
