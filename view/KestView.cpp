// CKestView: construction with the values of a new window, destruction, window creation,
// message map, and its per-point arrays for the engine and the plots.
#include "view/KestView.h"

#include "res/resource.h"
#include "settings/NewWindow.h"

IMPLEMENT_DYNCREATE(CKestView, CScrollView)

BEGIN_MESSAGE_MAP(CKestView, CScrollView)
ON_COMMAND(ID_SETTINGS, OnSettings)
ON_COMMAND(ID_RUN, OnRun)
ON_COMMAND(ID_STOP, OnStop)
ON_COMMAND(ID_FREQ_RESPONSE, OnFreqResponse)
ON_COMMAND(ID_WAVEFORM, OnWaveform)
ON_COMMAND(ID_FFT, OnFft)
ON_MESSAGE(MM_WOM_DONE, OnWomDone)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CKestView::CKestView()
    : m_bWavePlot(0),
      m_bResponsePlot(1),
      m_bSpectrumPlot(0),
      m_dRespDbPerRow(10.0),
      m_dPhase(0.0),
      m_bPlaying(0),
      m_hWaveOut(nullptr) {
  EnterNewWindow(*this);
}

PointArrays CKestView::Points() { return PointArraysOf(*this); }

// A playing view stops before its blocks and headers go, so the device never outlives them.
CKestView::~CKestView() {
  if (m_bPlaying == 1) OnStop();
}

BOOL CKestView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }
