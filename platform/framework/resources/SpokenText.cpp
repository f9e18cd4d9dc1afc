// Resource texts as assistive technology says them.
#include "platform/framework/resources/SpokenText.h"

SpokenText AfxSpokenText(const QString& text) {
  SpokenText spoken;
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  const QString label = tab < 0 ? text : text.left(tab);
  if (tab >= 0) spoken.keys = text.mid(tab + 1);
  for (qsizetype i = 0; i < label.size(); ++i) {
    if (label[i] != QLatin1Char('&') || i + 1 == label.size()) {
      spoken.words += label[i];
      continue;
    }
    const QChar next = label[++i];
    if (next == QLatin1Char('&') || !spoken.mnemonic.isNull()) {
      spoken.words += next;
      continue;
    }
    spoken.mnemonic = next.toUpper();
    // "(&N)": the parentheses hold nothing but the mark, and go with it and a blank before.
    const bool marker = spoken.words.endsWith(QLatin1Char('(')) && i + 1 < label.size() &&
                        label[i + 1] == QLatin1Char(')');
    if (!marker) {
      spoken.words += next;
      continue;
    }
    spoken.words.chop(1);
    if (spoken.words.endsWith(QLatin1Char(' '))) spoken.words.chop(1);
    ++i;
  }
  return spoken;
}
