/* Doubles are evaluated as doubles on the targets built for (FLT_EVAL_METHOD 0). */
#ifndef KEST_GLIBC_MATH_NARROW_EVAL_H
#define KEST_GLIBC_MATH_NARROW_EVAL_H
#define math_narrow_eval(x) (x)
#endif
