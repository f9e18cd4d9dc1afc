/* glibc's double functions as built from its source for the page's module and its checks, by
   their prefixed names (include/kest-glibc-names.h). */
#ifndef KEST_GLIBC_MATH_H
#define KEST_GLIBC_MATH_H

#ifdef __cplusplus
extern "C" {
#endif

double kest_glibc_sin(double x);
/* kest_glibc_sin's and kest_glibc_cos's results, mostly without fma (FastSin.c). */
double kest_glibc_sin_fast(double x);
double kest_glibc_cos_fast(double x);
double kest_glibc_cos(double x);
void kest_glibc_sincos(double x, double* sinx, double* cosx);
double kest_glibc_exp(double x);
double kest_glibc_pow(double x, double y);
double kest_glibc_log(double x);
double kest_glibc_log10(double x);

#ifdef __cplusplus
}
#endif

#endif
