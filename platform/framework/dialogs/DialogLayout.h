// What a dialog template's layout says of its controls beyond their own entries, as the
// platform reads it for assistive technology: a group box holds the controls that lie inside
// it (the smallest box that does), and the static text just before an edit in the tab order
// labels the edit. A control is then named within its group: the edit by its label, a button
// or check box by its text ("Point2 Freq. (Hz)", "Point2 enable").
#pragma once

#include <vector>

class QWidget;
struct DialogResource;

// The widgets of the template's items, in template order, all children of the dialog's widget
// until this puts each into its group box (where it shows at the same place).
void AfxArrangeTemplateControls(const DialogResource& res, const std::vector<QWidget*>& widgets);
