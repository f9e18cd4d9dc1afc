// What assistive technology says of a text of the resources (a menu item, a control of a
// dialog template): the words without the mnemonic mark, and the keys apart. A Japanese text
// gives its mnemonic letter in parentheses after the words, "新規作成(&N)", since the letter is
// none of theirs: the words are then "新規作成", as "&New" gives "New".
#pragma once

#include <QChar>
#include <QString>

struct SpokenText {
  QString words;   // the text without its mark and without the key text after a tab
  QChar mnemonic;  // the marked letter, upper case; null when the text marks none
  QString keys;    // the key text after the tab ("Ctrl+N"); empty when there is none
};

// "&&" stands for one "&"; the first other "&" marks the letter after it.
SpokenText AfxSpokenText(const QString& text);
