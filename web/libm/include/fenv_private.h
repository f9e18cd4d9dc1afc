/* The library switches to round-to-nearest for the sines; the programs using these run in it. */
#ifndef KEST_GLIBC_FENV_PRIVATE_H
#define KEST_GLIBC_FENV_PRIVATE_H
#include <fenv.h>
#define SET_RESTORE_ROUND_53BIT(mode) ((void)0)
#endif
