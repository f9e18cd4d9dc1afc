// The framework's file dialog in the interface's language, whatever the user's locale: Qt's
// file model writes sizes and dates in the system's locale, which QLocale::setDefault does not
// change, so its dialog shows them as the default (Japanese) locale writes them; and its
// columns fit what they show at the dialog's default size, which Qt's widths, measured on
// English texts, do not.
#pragma once

class QFileDialog;

// Call once the dialog is Qt's own (QFileDialog::DontUseNativeDialog).
void AfxShowFilesInInterfaceLocale(QFileDialog& dialog);
