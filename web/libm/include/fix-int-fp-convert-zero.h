/* Converting the integer 0 gives +0 on the targets built for. */
#define FIX_INT_FP_CONVERT_ZERO 0
