/* Raises underflow for a tiny result returned as it is. */
#ifndef KEST_GLIBC_MATH_UNDERFLOW_H
#define KEST_GLIBC_MATH_UNDERFLOW_H
#include <float.h>
#include <math-barriers.h>
#define math_check_force_underflow(x)   \
  do {                                  \
    double t_ = (x);                    \
    if (__builtin_fabs(t_) < DBL_MIN) { \
      double t2_ = t_ * t_;             \
      math_force_eval(t2_);             \
    }                                   \
  } while (0)
#endif
