// CCmdTarget, the root of everything that has a message map, and CCmdUI, through which a
// command's user-interface items (menu item, toolbar button, accelerator) learn whether the
// command is enabled on the current route.
#pragma once

#include "platform/base/Object.h"
#include "platform/framework/window/MessageMap.h"

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG_ANY pmf;
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // Routes a command (nCode CN_COMMAND) or an enable query (CN_UPDATE_COMMAND_UI, pExtra the
  // CCmdUI). With pHandlerInfo given, only reports whether a handler exists. TRUE if handled.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The first entry of this object's map chain for the window message, or null.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage) const;
};

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  UINT m_nID = 0;
  BOOL m_bEnableChanged = FALSE;
  // Set by an enable handler that leaves the answer to the next target on the route.
  BOOL m_bContinueRouting = FALSE;
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);

  // Asks the route starting at pTarget; with no enable handler the item is enabled exactly
  // when some target on the route has a handler for the command.
  void DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
