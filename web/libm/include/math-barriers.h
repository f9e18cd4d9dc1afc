/* Keeps a value's evaluation where the source has it, for the floating-point exceptions. */
#ifndef KEST_GLIBC_MATH_BARRIERS_H
#define KEST_GLIBC_MATH_BARRIERS_H
#if defined(__x86_64__)
/* The empty asm emits no instruction. Tying the input to the output's SSE register makes the
   result opaque, so the compiler cannot fold constants through it. */
#define math_opt_barrier(x)        \
  ({                               \
    __typeof(x) x_;                \
    __asm("" : "=x"(x_) : "0"(x)); \
    x_;                            \
  })
/* Volatile, so x is still computed when nothing uses its value. */
#define math_force_eval(x) __asm __volatile("" : : "x"(x))
#else
#define math_opt_barrier(x) \
  ({                        \
    __typeof(x) x_ = (x);   \
    __asm("" : "+m"(x_));   \
    x_;                     \
  })
#define math_force_eval(x)            \
  ({                                  \
    __typeof(x) x_ = (x);             \
    __asm __volatile("" : : "m"(x_)); \
  })
#endif
#endif
