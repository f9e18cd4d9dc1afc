/* glibc's names for its functions and tables, prefixed, so that they sit beside the C library of
   the program they are built into, whose own math has names such as __exp_data too. */
#define __sin kest_glibc_sin
#define __cos kest_glibc_cos
#define __sincos kest_glibc_sincos
#define __exp kest_glibc_exp
#define __pow kest_glibc_pow
#define __log kest_glibc_log
#define __ieee754_log kest_glibc_log
#define __ieee754_log10 kest_glibc_log10
#define __branred kest_glibc_branred
#define __sincostab kest_glibc_sincostab
#define __exp_data kest_glibc_exp_data
#define __log_data kest_glibc_log_data
#define __pow_log_data kest_glibc_pow_log_data
#define __math_oflow kest_glibc_math_oflow
#define __math_uflow kest_glibc_math_uflow
#define __math_may_uflow kest_glibc_math_may_uflow
#define __math_divzero kest_glibc_math_divzero
#define __math_invalid kest_glibc_math_invalid
#define __math_check_oflow kest_glibc_math_check_oflow
#define __math_check_uflow kest_glibc_math_check_uflow
