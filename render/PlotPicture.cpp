// A view window of its own, off screen: created as the framework creates a view, given the
// accepted settings, sized, shown, sent the plot command, and read before anything repaints;
// the entry point of the picture module.
#include "render/PlotPicture.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "platform/gdi/WindowSurface.h"
#include "render/PalettePng.h"
#include "res/resource.h"
#include "view/KestView.h"

namespace {

// The lowest client area the picture is taken from. A view's scroll size is 100 x 100, so a
// narrower client area has a horizontal scroll bar; from this height on no vertical one comes
// and goes with it. Rows below the picture's change nothing in it: the canvas follows the
// width alone, and a new view stays scrolled to its origin.
constexpr int kMinClientHeight = 200;

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  // Qt's warnings about the offscreen platform mean nothing to a user of a command.
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    std::fprintf(stderr, "kest-render: %s\n", qPrintable(text));
  }
}

UINT CommandOf(PlotKind plot) {
  switch (plot) {
    case PlotKind::Response:
      return ID_FREQ_RESPONSE;
    case PlotKind::Wave:
      return ID_WAVEFORM;
    case PlotKind::Spectrum:
      return ID_FFT;
  }
  return ID_FREQ_RESPONSE;
}

void LetQtDeliver() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Resizes the view's window until its client area has the size, scroll bars or not.
bool SizeClientArea(CKestView* view, QSize size) {
  QWidget* widget = view->m_hWnd;
  QWidget* client = view->ClientWidget();
  for (int i = 0; i < 4 && client->size() != size; ++i) {
    widget->resize(widget->size() + size - client->size());
    LetQtDeliver();
  }
  return client->size() == size && view->Surface()->Image().size() == size;
}

}  // namespace

std::string DrawPlotPicture(const SettingsValues& values, PlotKind plot, int width) {
  // No display, and one device pixel per pixel whatever the user's scaling. kest-render runs no
  // other thread, and Qt starts none before the application object exists.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "1");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_QPA_PLATFORMTHEME");
  qInstallMessageHandler(QuietQtMessages);
  int argc = 1;
  char name[] = "kest-render";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  auto* view = new CKestView;  // the window deletes it when it is destroyed
  if (!view->Create(nullptr, AFX_IDW_PANE_FIRST, nullptr)) {
    throw std::runtime_error("cannot create the view");
  }
  view->OnInitialUpdate();
  AcceptSettings(*view, values);
  const int height = width * 300 / 640;
  // Nothing goes to the screen: the surface is the only copy of the picture, and Qt keeps no
  // backing store of the window's size beside it.
  view->m_hWnd->setUpdatesEnabled(false);
  view->m_hWnd->show();
  if (!SizeClientArea(view, QSize(width, std::max(height, kMinClientHeight)))) {
    view->DestroyWindow();
    throw std::runtime_error("cannot give the view a client area " + std::to_string(width) +
                             " pixels wide");
  }
  view->SendMessage(WM_COMMAND, CommandOf(plot));
  // The top rows of the surface itself, read in place.
  const QImage& surface = view->Surface()->Image();
  if (surface.format() != QImage::Format_RGB32) {
    view->DestroyWindow();
    throw std::runtime_error("cannot read the picture: an unexpected surface format");
  }
  std::string png;
  try {
    png = EncodePng(width, height, [&surface](int y) {
      return reinterpret_cast<const std::uint32_t*>(surface.constScanLine(y));
    });
  } catch (...) {
    view->DestroyWindow();
    throw;
  }
  view->DestroyWindow();
  LetQtDeliver();
  return png;
}

extern "C" __attribute__((visibility("default"))) bool KestDrawPlotPicture(
    const SettingsValues& values, PlotKind plot, int width, std::string& png, std::string& error) {
  try {
    png = DrawPlotPicture(values, plot, width);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}
