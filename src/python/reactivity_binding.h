#pragma once

#include <pybind11/pybind11.h>

namespace examview {

// The reactivity of a sheet: examtool reactivity's JSON lines, for the module's tables.
void bindReactivity(pybind11::module_& module);

}  // namespace examview
