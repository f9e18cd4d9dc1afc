// IndicatorPane: a status-bar pane of a lock key ("CAP", "NUM", "SCRL", "ｶﾅ"), as wide as its
// text. It shows the text while the key is on and nothing while it is off, as the platform's
// pane does; assistive technology hears the text either way, the pane disabled while the key is
// off, as the platform's pane of a key that is off is.
#pragma once

#include <QLabel>
#include <QString>

class IndicatorPane : public QLabel {
 public:
  IndicatorPane(const QString& text, QWidget* parent);

  void SetOn(bool on);
  bool IsOn() const { return m_on; }
  const QString& IndicatorText() const { return m_text; }

 private:
  QString m_text;
  bool m_on = false;
};
