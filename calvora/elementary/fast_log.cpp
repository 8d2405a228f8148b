// calvora/elementary/fast_log.cpp: the table of the logarithm's model
//
// The rows come from 200-bit arithmetic (tools/fastpath/log_table.py); the
// method is in fast_log.hpp.
#include "elementary/fast_log.hpp"

namespace calvora::fastlog::detail {

const LnRow kLnTable[256] = {
#include "elementary/fast_log_table.inc"
};

}  // namespace calvora::fastlog::detail
