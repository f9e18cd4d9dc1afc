// CKestView::DerivePoint: a point's derived values from its entered frequency and gain.
#include "settings/PointDerivation.h"
#include "view/KestView.h"

void CKestView::DerivePoint(int nPoint) { DeriveCoefficients(Points(), nPoint); }
