// CScrollView: a view with a total size in device units; scroll bars show only when the client
// area is smaller, and OnPrepareDC moves the viewport origin by the scroll position.
#pragma once

#include "platform/framework/docview/View.h"

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  static const SIZE sizeDefault;

  void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                      const SIZE& sizeLine = sizeDefault);
  CPoint GetDeviceScrollPosition() const;
  void ScrollToPosition(POINT pt);
  CSize GetTotalSize() const { return m_totalDev; }
  CSize GetPageSize() const { return m_pageDev; }
  CSize GetLineSize() const { return m_lineDev; }

  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

 protected:
  CScrollView();
  int OnCreate(CREATESTRUCT* lpCreateStruct);
  void OnSize(UINT nType, int cx, int cy);
  QWidget* CreateViewWidget(QWidget* pParent) override;
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateBars();

  int m_nMapMode = 0;
  CSize m_totalDev;
  CSize m_pageDev;
  CSize m_lineDev;
};
