/* The public names are given by the build's own entry points, not by aliases. */
#define libm_alias_double(from, to)
