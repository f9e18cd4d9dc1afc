/* The word order of doubles for the sine tables: both targets built for are little-endian. */
#ifndef KEST_GLIBC_ENDIAN_H
#define KEST_GLIBC_ENDIAN_H
#include_next <endian.h>
#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The sine tables are laid out here for little-endian doubles"
#endif
#define LITTLE_ENDI 1
#define HIGH_HALF 1
#define LOW_HALF 0
#endif
