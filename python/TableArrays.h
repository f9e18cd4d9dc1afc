// The core's table rows as numpy structured arrays: one field for each column of kest-render's
// table, under the column's name, packed in the column order.
#pragma once

#include <pybind11/numpy.h>

#include <vector>

#include "plots/TableRows.h"

// The arrays' numpy types, made known to pybind11 once, before the first array.
void DefineRowTypes();

pybind11::array ArrayOf(const std::vector<ResponseRow>& rows);
pybind11::array ArrayOf(const std::vector<WaveformRow>& rows);
pybind11::array ArrayOf(const std::vector<SpectrumRow>& rows);
pybind11::array ArrayOf(const std::vector<CoefficientsRow>& rows);
