// CKestView: the simulator. One view holds everything a document window simulates: the five
// resonance points as entered and derived, the source settings, the signal state, the playback
// device with its two blocks, the FFT work area, the working values of the frequency response
// plot, the current plot kind and the polyline of the current plot. Members are public, in
// their order of declaration, so that tests read the simulator's state directly.
//
// Storage order: the per-point arrays m_dPointOmega, m_dPointInvQ, m_dStateX, m_dStateY and
// m_dPointOmegaFft hold point 1 first; m_dPointGainDb, m_dPointGain, m_bPointEnable and
// m_dPointFreq hold point 5 first. Index them with P1First() and P5First().
#pragma once

#include "engine/BlockSynthesis.h"
#include "engine/Points.h"
#include "platform/base/Geometry.h"
#include "platform/framework/docview/Array.h"
#include "platform/framework/docview/ScrollView.h"
#include "platform/waveout/WaveOut.h"
#include "plots/Fft2048.h"

class CKestView : public CScrollView {
  DECLARE_DYNCREATE(CKestView)
 public:
  static constexpr int kPoints = ::kPoints;
  static constexpr int kBlockSamples = ::kBlockSamples;
  static constexpr int kFftSize = ::kFftSize;
  static constexpr int kSpectrumBins = ::kSpectrumBins;

  // Array index of point n (1 to 5) in an array that holds point 1 first.
  static constexpr int P1First(int nPoint) { return ::P1First(nPoint); }
  // Array index of point n (1 to 5) in an array that holds point 5 first.
  static constexpr int P5First(int nPoint) { return ::P5First(nPoint); }

  // Construction, destruction and window creation: view/KestView.cpp.
  CKestView();
  ~CKestView() override;

  BYTE m_bWavePlot;
  BYTE m_bResponsePlot;
  BYTE m_bSpectrumPlot;
  double m_dPointOmega[kPoints];
  double m_dPointInvQ[kPoints];
  double m_dStateX[kPoints];
  double m_dStateY[kPoints];
  double m_dRespIm;
  double m_dRespRe;
  double m_dRespPrevY;
  double m_dRespY;
  double m_dRespPrevX;
  double m_dRespX;
  double m_dRespTopDb;
  double m_dRespDbPerRow;
  double m_dRespFreq;
  double m_dRespStartFreq;
  double m_dPhase;
  int m_bPlaying;
  double m_dFftRe[kFftSize];
  double m_dFftIm[kFftSize];
  short m_sSpectrumDb[kSpectrumBins];
  double m_dPointOmegaFft[kPoints];
  HWAVEOUT m_hWaveOut;
  WAVEFORMATEX m_wfx;
  short m_sWaveBuf[2][kBlockSamples];
  WAVEHDR m_WaveHdr[2];
  double m_dPointGainDb[kPoints];
  double m_dPointGain[kPoints];
  int m_bPointEnable[kPoints];
  double m_dPointFreq[kPoints];
  double m_dWaveFreq;
  double m_dWaveDuty;
  double m_dWaveRise;
  double m_dWaveFall;
  CArray<CPoint, CPoint> m_ptPlot;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // The canvas: scroll sizes, repaint and printing, view/KestCanvas.cpp.
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

  // What a screen reader hears of the canvas: a picture, named by the current plot and
  // described by its axes, view/PlotDescription.cpp.
  int GetAccessibleRole() const override;
  std::string GetAccessibleName() const override;
  std::string GetAccessibleDescription() const override;

  // The per-point members as the arrays that the engine core works on, view/KestView.cpp.
  PointArrays Points();

  // Settings: the command with its dialog, view/SettingsCommand.cpp; the derivation of a
  // point's coefficients (point 1 to 5), view/DerivePoint.cpp.
  void OnSettings();
  void DerivePoint(int nPoint);

  // Signal engine: one block of 4000 output samples, view/SynthesizeBlock.cpp; playback,
  // view/Playback.cpp.
  void SynthesizeBlock(short* pBlock);
  void OnRun();
  void OnStop();
  LRESULT OnWomDone(WPARAM wParam, LPARAM lParam);

  // Plots, drawing what core/plots computes: the frequency response, view/ResponseCommand.cpp;
  // the waveform, view/WaveformCommand.cpp; the FFT, view/ComputeFft.cpp; the spectrum,
  // view/SpectrumCommand.cpp.
  void OnFreqResponse();
  void AddResponsePoint(double dLevel);
  void DrawResponseSegment(double x0, double y0, double x1, double y1);
  void OnWaveform();
  void DrawWaveSegment(double x0, double y0, double x1, double y1);
  void ComputeFft();
  void OnFft();
  void DrawSpectrum();
  void DrawSpectrumSegment(double x0, double y0, double x1, double y1);

  // The message map: view/KestView.cpp.
  DECLARE_MESSAGE_MAP()
};
