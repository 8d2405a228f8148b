// norvale/load.cpp: runs once when the library is loaded, on the loading thread.
#include "fpu_control.hpp"

namespace {
[[gnu::constructor]] void on_load() { fpu::SetExtendedPrecision(); }
}  // namespace
