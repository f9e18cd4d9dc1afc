// CView's part in printing: the hooks a view overrides, the choice of printer, the print
// command and the print preview command.
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "platform/framework/app/WinApp.h"
#include "platform/framework/dialogs/MessageBox.h"
#include "platform/framework/docview/View.h"
#include "platform/framework/frames/FrameWnd.h"
#include "platform/framework/printing/PrintInfo.h"
#include "platform/framework/printing/PrintLoop.h"
#include "platform/framework/printing/PrintPreview.h"
#include "platform/framework/resources/AfxRes.h"
#include "platform/framework/resources/FrameworkStrings.h"
#include "platform/framework/window/DevicePixels.h"

namespace {

QWidget* MainWidget() {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr ? main->m_hWnd : nullptr;
}

}  // namespace

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
  // A view that does not give its page count prints one page.
  if (pInfo != nullptr) {
    pInfo->m_bContinuePrinting =
        pInfo->GetMaxPage() != CPrintInfo::kUnknownMaxPage || pInfo->m_nCurPage == 1;
  }
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return FALSE;
  QPrinter* printer = app->Printer();
  // The screen's resolution in device pixels: a picture W device pixels wide prints as wide
  // as it shows, at any scale factor.
  if (const QWidget* client = ClientWidget()) {
    printer->setResolution(AfxDevicePixels(client, client->logicalDpiX()));
  }
  pInfo->m_pPrinter = printer;
  if (pInfo->m_bPreview || pInfo->m_bDirect) return TRUE;
  QPrintDialog dialog(printer, MainWidget());
  dialog.setMinMax(static_cast<int>(pInfo->GetMinPage()), static_cast<int>(pInfo->GetMaxPage()));
  if (dialog.exec() != QDialog::Accepted) return FALSE;
  if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
    pInfo->SetPageRange(static_cast<UINT>(dialog.fromPage()), static_cast<UINT>(dialog.toPage()));
  }
  return TRUE;
}

void CView::OnFilePrint() {
  CPrintInfo info;
  info.m_bDirect = s_nCommand == ID_FILE_PRINT_DIRECT;
  // A view that prepares no printer has nothing to print on.
  if (!OnPreparePrinting(&info) || info.m_pPrinter == nullptr) return;
  if (!PrintViewPages(this, info.m_pPrinter, &info)) {
    AfxMessageBox(FormatFrameworkString(kIdsFailedToStartPrint), MB_OK | MB_ICONEXCLAMATION);
  }
}

void CView::OnFilePrintPreview() {
  CPrintInfo info;
  info.m_bPreview = TRUE;
  if (!OnPreparePrinting(&info) || info.m_pPrinter == nullptr) return;
  // The preview takes over the main frame until it is closed; the command returns at once.
  PrintPreviewPane::Open(this, info, info.m_pPrinter, dynamic_cast<CFrameWnd*>(AfxGetMainWnd()));
}
