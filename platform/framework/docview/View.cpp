// CView: creation inside a frame, painting through OnDraw, command routing to the document.
#include "platform/framework/docview/View.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "platform/framework/docview/Document.h"
#include "platform/framework/docview/ViewAccessible.h"
#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/window/ClientDC.h"

// Gives a view its Qt widget, ties it to a document and passes paint and command messages on.
// Create attaches the widget and then sends WM_CREATE, whose handler adds the view to the
// context's document. Painting prepares the DC before drawing, and a command goes to the document
// only if the view leaves it unhandled.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
END_MESSAGE_MAP()

UINT CView::s_nCommand = 0;

CView::CView() = default;

CView::~CView() {
  // The document lists its views by plain pointer, so a view still tied to one takes itself off
  // before its memory goes.
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

QWidget* CView::CreateViewWidget(QWidget* pParent) {
  auto* area = new QAbstractScrollArea(pParent);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setFocusPolicy(Qt::StrongFocus);
  AfxMakeViewAccessible(area);
  return area;
}

BOOL CView::Create(CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  CREATESTRUCT cs;
  cs.style = static_cast<LONG>(WS_CHILD | WS_VISIBLE | WS_BORDER);
  cs.lpCreateParams = pContext;
  if (!PreCreateWindow(cs)) return FALSE;
  QWidget* parent = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
  QWidget* widget = CreateViewWidget(parent);
  auto* area = qobject_cast<QAbstractScrollArea*>(widget);
  m_nID = static_cast<int>(nID);
  // Must come before WM_CREATE: CScrollView::OnCreate reaches its scroll bars through m_hWnd.
  Attach(widget, area != nullptr ? area->viewport() : widget, TRUE);
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  return TRUE;
}

int CView::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
  if (context != nullptr && context->m_pCurrentDoc != nullptr) {
    context->m_pCurrentDoc->AddView(this);
  }
  return 0;
}

void CView::OnDestroy() {
  // Otherwise the frame would keep a view that is being destroyed as its active one.
  if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() == this) {
    frame->SetActiveView(nullptr, FALSE);
  }
  CWnd::OnDestroy();
}

// The view must come from new, and nothing may use it once this returns.
void CView::PostNcDestroy() { delete this; }

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) { return CWnd::PreCreateWindow(cs); }

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
  // What the view says of itself follows what it draws.
  AfxNotifyViewAccessibleChanges(m_hWnd);
}

int CView::GetAccessibleRole() const { return ROLE_SYSTEM_CLIENT; }

std::string CView::GetAccessibleName() const { return {}; }

std::string CView::GetAccessibleDescription() const { return {}; }

void CView::OnInitialUpdate() {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const bool running = nCode == static_cast<int>(CN_COMMAND) && pHandlerInfo == nullptr;
  const UINT outer = s_nCommand;
  // The outer value waits in a local: if command 7 is routed while 5 runs, 5 is put back
  // afterwards, even if the view is gone.
  if (running) s_nCommand = nID;
  const BOOL handled = CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  s_nCommand = outer;
  // A handled command may have destroyed the view, so m_pDocument is read only past this point.
  if (handled) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
