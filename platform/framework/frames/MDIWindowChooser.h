// The platform's chooser of a document window, behind "その他のウィンドウ(&M)..." at the end of
// a window list of more than nine: every window's title in a list, the active one selected;
// OK (or a double click) chooses, Cancel chooses nothing.
#pragma once

#include <QString>
#include <vector>

class QWidget;

// Runs the chooser modally over parent; returns the index of the chosen title, or -1.
int AfxChooseWindow(QWidget* parent, const std::vector<QString>& titles, int current);
