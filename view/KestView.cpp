// CKestView: construction with the defaults, destruction, window creation, message map.
#include "view/KestView.h"

#include "res/resource.h"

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
      m_dStateX{0.0, 0.0, 0.0, 0.0, 0.0},
      m_dStateY{0.0, 0.0, 0.0, 0.0, 0.0},
      m_dRespDbPerRow(10.0),
      m_dPhase(0.0),
      m_bPlaying(0),
      m_hWaveOut(nullptr),
      m_dPointGainDb{0.0, 0.0, 0.0, 0.0, 10.0},
      m_bPointEnable{0, 0, 0, 0, 1},
      m_dPointFreq{0.0, 0.0, 0.0, 0.0, 1000.0},
      m_dWaveFreq(1000.0),
      m_dWaveDuty(50.0),
      m_dWaveRise(50.0),
      m_dWaveFall(50.0) {
  // The derived values exist before the first settings dialog: run, the plots and the
  // spectrum read them, so every point gets those of its default entry.
  for (int nPoint = 1; nPoint <= kPoints; ++nPoint) DerivePoint(nPoint);
}

// A playing view stops before its blocks and headers go, so the device never outlives them.
CKestView::~CKestView() {
  if (m_bPlaying == 1) OnStop();
}

BOOL CKestView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }
