// Message-map lookup and command dispatch of CCmdTarget; the update protocol of CCmdUI.
#include "platform/framework/window/CmdTarget.h"

// Finds handlers by walking message maps from the most derived class to its bases, and calls them
// through the member pointer their signature names. CCmdUI::DoUpdate goes through OnCmdMsg up to
// twice: first to run an update handler, then, if that gave no enable state, to ask whether a
// command handler exists.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {.vv = nullptr}}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID) {
  for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
      // The first match wins, so a derived class's entry hides its base's for the same id.
      if (e->nMessage == nMessage && e->nCode == nCode && e->nID <= nID && nID <= e->nLastID) {
        return e;
      }
    }
  }
  return nullptr;
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage) const {
  return FindEntry(GetMessageMap(), nMessage, 0, 0);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(nCode), nID);
  if (e == nullptr) return FALSE;
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pmf = e->pfn;
    return TRUE;
  }
  switch (e->nSig) {
    case AfxSig_vv:
      (this->*(e->pfn.vv))();
      return TRUE;
    case AfxSig_bw:
      return (this->*(e->pfn.bw))(nID);
    case AfxSig_vCmdUI: {
      auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
      pCmdUI->m_bEnableChanged = FALSE;
      pCmdUI->m_bContinueRouting = FALSE;
      (this->*(e->pfn.vCmdUI))(pCmdUI);
      // A handler that called ContinueRouting counts as not handled, so the caller can try the
      // next target.
      return !pCmdUI->m_bContinueRouting;
    }
    default:
      return FALSE;
  }
}

// An override must set this flag too, or DoUpdate replaces its answer with the default.
void CCmdUI::Enable(BOOL) { m_bEnableChanged = TRUE; }
void CCmdUI::SetCheck(int) {}

void CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  m_bEnableChanged = FALSE;
  if (pTarget == nullptr) {
    if (bDisableIfNoHndler) Enable(FALSE);
    return;
  }
  // A handler that ran without calling Enable, perhaps only SetCheck, still gets the default
  // below.
  if (pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr) &&
      m_bEnableChanged) {
    return;
  }
  if (bDisableIfNoHndler) {
    AFX_CMDHANDLERINFO info{};
    Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, nullptr, &info));
  }
}
