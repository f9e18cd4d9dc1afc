// Print preview as a mode of the main frame: what the frame hides while a preview pane takes
// its client area, so that leaving the mode gives everything back as it was.
#pragma once

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

class QMdiSubWindow;
class QWidget;

struct CPrintPreviewState {
  // Set by the preview: its pane, shown in place of the client; what closing the frame does
  // while it shows; the message pane's text when no prompt is shown ("ﾍﾟｰｼﾞ 1").
  QWidget* pPreview = nullptr;
  std::function<void()> close;
  std::string idleText;

  // Kept by the frame while the mode lasts.
  bool menuBarShown = false;
  std::vector<QPointer<QWidget>> hiddenBars;
  QPointer<QWidget> client;
  QPointer<QWidget> focus;
  QPointer<QMdiSubWindow> activeChild;
  bool childMaximized = false;
};
