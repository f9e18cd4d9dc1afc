/* No SVID error handling outside the library. */
#define LIBM_SVID_COMPAT 0
