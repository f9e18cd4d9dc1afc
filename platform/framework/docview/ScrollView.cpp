// CScrollView on a QAbstractScrollArea: ranges from the total size, origin from the position.
#include "platform/framework/docview/ScrollView.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "platform/framework/window/DevicePixels.h"
#include "platform/gdi/DC.h"

const SIZE CScrollView::sizeDefault = {0, 0};

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

CScrollView::CScrollView() = default;

QWidget* CScrollView::CreateViewWidget(QWidget* pParent) {
  QWidget* widget = CView::CreateViewWidget(pParent);
  auto* area = static_cast<QAbstractScrollArea*>(widget);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return widget;
}

int CScrollView::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  auto* area = qobject_cast<QAbstractScrollArea*>(m_hWnd);
  // A scrolled view repaints from its new origin.
  auto repaint = [this](int) { Invalidate(TRUE); };
  QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, Context(), repaint);
  QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, Context(), repaint);
  return 0;
}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage,
                                 const SIZE& sizeLine) {
  m_nMapMode = nMapMode;
  m_totalDev = sizeTotal;
  m_pageDev = sizePage;
  m_lineDev = sizeLine;
  // Default steps: a tenth of the total for a page and a tenth of a page for a line.
  if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
  if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
  if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
  if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
  UpdateBars();
}

void CScrollView::UpdateBars() {
  auto* area = qobject_cast<QAbstractScrollArea*>(m_hWnd);
  if (area == nullptr) return;
  // The space the bars may take: the whole widget, less a bar that the other needs; all in
  // device pixels, the units of the total size and of the scroll position.
  const QSize full = AfxDevicePixels(area, area->size());
  const int barW = AfxDevicePixels(area, area->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  bool needH = full.width() < m_totalDev.cx;
  bool needV = full.height() < m_totalDev.cy;
  if (needH && !needV) needV = full.height() - barW < m_totalDev.cy;
  if (needV && !needH) needH = full.width() - barW < m_totalDev.cx;
  const int clientW = full.width() - (needV ? barW : 0);
  const int clientH = full.height() - (needH ? barW : 0);
  QScrollBar* h = area->horizontalScrollBar();
  QScrollBar* v = area->verticalScrollBar();
  h->setRange(0, std::max(0, static_cast<int>(m_totalDev.cx) - clientW));
  v->setRange(0, std::max(0, static_cast<int>(m_totalDev.cy) - clientH));
  h->setPageStep(std::max(1, static_cast<int>(m_pageDev.cx)));
  v->setPageStep(std::max(1, static_cast<int>(m_pageDev.cy)));
  h->setSingleStep(std::max(1, static_cast<int>(m_lineDev.cx)));
  v->setSingleStep(std::max(1, static_cast<int>(m_lineDev.cy)));
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  UpdateBars();
}

CPoint CScrollView::GetDeviceScrollPosition() const {
  auto* area = qobject_cast<QAbstractScrollArea*>(m_hWnd);
  if (area == nullptr) return CPoint();
  return CPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

void CScrollView::ScrollToPosition(POINT pt) {
  auto* area = qobject_cast<QAbstractScrollArea*>(m_hWnd);
  if (area == nullptr) return;
  area->horizontalScrollBar()->setValue(pt.x);
  area->verticalScrollBar()->setValue(pt.y);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
  pDC->SetMapMode(m_nMapMode != 0 ? m_nMapMode : MM_TEXT);
  if (!pDC->IsPrinting()) {
    const CPoint pos = GetDeviceScrollPosition();
    pDC->SetViewportOrg(-pos.x, -pos.y);
  }
  CView::OnPrepareDC(pDC, pInfo);
}
