/* No __*_finite names outside the library. */
#define libm_alias_finite(from, to)
