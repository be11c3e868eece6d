#include "platform/float_mode.h"

#include <pmmintrin.h>

namespace quorel {

// Out of line on purpose: compilers move arithmetic across an inlined change of mode.
ScopedFlushSubnormals::ScopedFlushSubnormals() : callerMode(_mm_getcsr()) {
  _mm_setcsr(_MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON | _MM_ROUND_NEAREST | _MM_MASK_MASK);
}

ScopedFlushSubnormals::~ScopedFlushSubnormals() { _mm_setcsr(callerMode); }

}  // namespace quorel
