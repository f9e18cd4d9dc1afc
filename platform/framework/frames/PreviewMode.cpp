// Print preview as a mode of a main frame on QMainWindow: bars, menu bar and client set aside
// and given back; a document frame's active and maximized window kept.
#include "platform/framework/frames/PreviewMode.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedWidget>

#include "platform/framework/bars/ControlBar.h"
#include "platform/framework/frames/MDIFrameWnd.h"

QStackedWidget* AfxMakeClientStack(QMainWindow* pMain, QWidget* pClient) {
  auto* stack = new QStackedWidget(pMain);
  stack->setObjectName(QStringLiteral("clientstack"));
  stack->addWidget(pClient);
  pMain->setCentralWidget(stack);
  return stack;
}

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
  auto* main = qobject_cast<QMainWindow*>(m_hWnd);
  auto* stack = main != nullptr ? qobject_cast<QStackedWidget*>(main->centralWidget()) : nullptr;
  if (stack == nullptr || pState == nullptr || pState->pPreview == nullptr) return;
  QWidget* menu = main->menuWidget();
  if (bPreview) {
    if (m_pPreviewState != nullptr) return;
    m_pPreviewState = pState;
    pState->focus = QApplication::focusWidget();
    pState->menuBarShown = menu != nullptr && !menu->isHidden();
    if (menu != nullptr) menu->hide();
    // Floating bars hide too; the status bar stays to show the page.
    for (CControlBar* bar : m_controlBars) {
      if (bar == m_pStatusBar || !bar->IsShown()) continue;
      pState->hiddenBars.emplace_back(bar->m_hWnd);
      bar->m_hWnd->hide();
    }
    pState->client = stack->currentWidget();
    stack->addWidget(pState->pPreview);
    stack->setCurrentWidget(pState->pPreview);
    pState->pPreview->setFocus();
  } else {
    if (m_pPreviewState != pState) return;
    m_pPreviewState = nullptr;
    // The menu bar first: a maximized document window puts its buttons back into it as the
    // client shows again.
    if (menu != nullptr && pState->menuBarShown) menu->show();
    for (const QPointer<QWidget>& bar : pState->hiddenBars) {
      if (bar != nullptr) bar->show();
    }
    pState->hiddenBars.clear();
    if (pState->client != nullptr) stack->setCurrentWidget(pState->client);
    stack->removeWidget(pState->pPreview);
    pState->pPreview->hide();
    if (pState->focus != nullptr) pState->focus->setFocus();
  }
  SetMessageText(0u);
}

void CMDIFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
  if (pState == nullptr) return;
  if (bPreview && m_pPreviewState == nullptr) {
    CMDIChildWnd* active = MDIGetActive();
    pState->activeChild = active != nullptr ? active->SubWindow() : nullptr;
    pState->childMaximized = pState->activeChild != nullptr && pState->activeChild->isMaximized();
  }
  CFrameWnd::OnSetPreviewMode(bPreview, pState);
  if (bPreview || pState->activeChild == nullptr || m_pMdiArea == nullptr) return;
  QMdiSubWindow* sub = pState->activeChild;
  if (pState->childMaximized && !sub->isMaximized()) sub->showMaximized();
  m_pMdiArea->setActiveSubWindow(sub);
  OnChildActivationChanged();
}
