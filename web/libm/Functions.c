/* The module's C math functions that the core calls: glibc's, as libm computes them on the
   desktop's CPUs with FMA. Being in the module's own objects, the static link takes these
   over the C library's of the same names. */
#define _GNU_SOURCE
#include <math.h>

#include "KestGlibcMath.h"

double sin(double x) { return kest_glibc_sin_fast(x); }
double cos(double x) { return kest_glibc_cos_fast(x); }
void sincos(double x, double* sinx, double* cosx) { kest_glibc_sincos(x, sinx, cosx); }
double exp(double x) { return kest_glibc_exp(x); }
double pow(double x, double y) { return kest_glibc_pow(x, y); }
double log(double x) { return kest_glibc_log(x); }
double log10(double x) { return kest_glibc_log10(x); }
