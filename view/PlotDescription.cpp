// What a screen reader hears of CKestView: the canvas is a picture, named by the plot that is
// current and described by that plot's axes, from the string table.
#include "platform/framework/resources/Resources.h"
#include "res/resource.h"
#include "view/KestView.h"

namespace {

UINT PlotString(const CKestView& view) {
  if (view.m_bWavePlot == 1) return IDS_WAVE_PLOT;
  if (view.m_bSpectrumPlot == 1) return IDS_SPECTRUM_PLOT;
  return IDS_RESPONSE_PLOT;
}

}  // namespace

int CKestView::GetAccessibleRole() const { return ROLE_SYSTEM_GRAPHIC; }

std::string CKestView::GetAccessibleName() const { return AfxLoadStringLine(PlotString(*this), 0); }

std::string CKestView::GetAccessibleDescription() const {
  return AfxLoadStringLine(PlotString(*this), 1);
}
