// The print loop that printing and print preview share: a view's pages, one after another, on
// a printer, through the view's printing hooks.
#pragma once

class CView;
class QPrinter;
struct CPrintInfo;

// OnBeginPrinting, then OnPrepareDC and OnPrint for each page of the job's range for as long as
// the view wants more (the range again for each copy that the printer cannot make itself),
// then OnEndPrinting, all with one printer DC. False, with nothing printed, if the printer
// cannot start (no printer, a file that cannot be written).
bool PrintViewPages(CView* pView, QPrinter* pPrinter, CPrintInfo* pInfo);
