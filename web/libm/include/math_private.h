/* The few internals of the C library that its double functions use, for building them outside
   it: word access, branch hints, errno, and the internal names they call one another by. */
#ifndef KEST_GLIBC_MATH_PRIVATE_H
#define KEST_GLIBC_MATH_PRIVATE_H

#include <errno.h>
#include <stdint.h>

#define attribute_hidden
#ifndef __glibc_likely
#define __glibc_likely(cond) __builtin_expect((cond), 1)
#define __glibc_unlikely(cond) __builtin_expect((cond), 0)
#endif
#ifndef __always_inline
#define __always_inline __inline __attribute__((__always_inline__))
#endif
#define __set_errno(e) (errno = (e))

#define EXTRACT_WORDS64(i, d) \
  do {                        \
    union {                   \
      double f;               \
      int64_t w;              \
    } u_ = {(d)};             \
    (i) = u_.w;               \
  } while (0)
#define INSERT_WORDS64(d, i) \
  do {                       \
    union {                  \
      int64_t w;             \
      double f;              \
    } u_ = {(i)};            \
    (d) = u_.f;              \
  } while (0)

double __ieee754_log(double x);

#endif
