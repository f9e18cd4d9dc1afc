/* sin and cos for the synthesis, which takes a sin a sample and a cos a section and block:
   glibc's (s_sin.c) as libm computes them with FMA, at the speed of WebAssembly's own
   arithmetic, which has no fused multiply-add.
   Each of glibc's fused multiply-adds is evaluated here as a product and a sum, and alongside
   goes a bound on how far that may be from the fused value. The result is taken where the
   value before its last rounding is nearer to it than half the gap to either neighbour by more
   than that bound, so that the fused value rounds to it too; else the last multiply-add is
   done exactly from the same inputs; and where that cannot tell either, glibc's fused code
   computes the result (kest_glibc_sin and kest_glibc_cos, with a software fma). A value that may
   round otherwise in the two evaluations, such as the reduced argument, is checked where it is
   formed. Derived from the GNU C Library's s_sin.c: LGPL-2.1-or-later. */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
#define IN_SINCOS
#include "s_sin.c"
#pragma GCC diagnostic pop

#include <string.h>

#include "KestGlibcMath.h"

/* The unit roundoff: a double rounded to nearest is within kU times its size of the value. */
#define kU 0x1p-53
/* The bounds below are the first-order sums of rounding errors; this covers the second-order
   terms and the roundings of the bounds' own arithmetic. */
#define kMargin 1.25

static uint64_t Bits(double d) {
  uint64_t u;
  memcpy(&u, &d, sizeof u);
  return u;
}

static double FromBits(uint64_t u) {
  double d;
  memcpy(&d, &u, sizeof d);
  return d;
}

/* The largest distance from z within which every value rounds to z: half the gap to its nearer
   neighbour. 0 for a z too small for the checks (below 2^-968), so that they fail. */
static double HalfGap(double z) {
  const uint64_t magnitude = Bits(z) & 0x7fffffffffffffffu;
  const uint64_t exponent = magnitude & 0x7ff0000000000000u;
  if (exponent < (uint64_t)55 << 52) return 0.0;
  const int powerOfTwo = (magnitude & 0x000fffffffffffffu) == 0;
  return FromBits(exponent - ((uint64_t)(powerOfTwo ? 54 : 53) << 52));
}

/* Whether a value off by at most delta from the one that rounded to z with the exact error w
   rounds to z as well. The factor keeps the test's own rounding on the safe side. */
static int Keeps(double z, double w, double delta) {
  return fabs(w) + delta < HalfGap(z) * 0x1.ffffffffffffcp-1;
}

/* The exact error of s = a + b rounded, for |a| >= |b|. */
static double Fast2SumError(double a, double b, double s) { return b - (s - a); }

/* a * b + c rounded once, when c may be off by dc from the addend meant and the sum with any
   addend within dc rounds to the same double; else NaN. */
static double FusedWithin(double a, double b, double c, double dc) {
  const double ph = a * b;
  if (ph != 0.0 && !(fabs(ph) > 0x1p-900 && fabs(ph) < 0x1p900)) return NAN;
  if (!(fabs(a) < 0x1p500 && fabs(b) < 0x1p500)) return NAN;
  /* Dekker's product: ph + pl is a * b exactly. */
  const double ga = 134217729.0 * a;
  const double ah = ga - (ga - a);
  const double al = a - ah;
  const double gb = 134217729.0 * b;
  const double bh = gb - (gb - b);
  const double bl = b - bh;
  const double pl = ((ah * bh - ph) + ah * bl + al * bh) + al * bl;
  /* Knuth's sum: t + e is ph + c exactly. */
  const double t = ph + c;
  const double tb = t - ph;
  const double e = (ph - (t - tb)) + (c - tb);
  /* a * b + c = t + v within kU * |v|; zz is t + v rounded, r its exact error. */
  const double v = e + pl;
  const double zz = t + v;
  if (!(fabs(t) >= fabs(v))) return NAN;
  const double r = Fast2SumError(t, v, zz);
  if (!Keeps(zz, r, kMargin * (kU * fabs(v) + dc))) return NAN;
  return zz;
}

/* Each evaluation below gives glibc's result, or NaN where the fused one may differ. The
   bounds come from one rule: a multiply-add rounded as a product and a sum, z, is
   within kU * (|p| + 2 |z|) of the fused one from the same inputs (p the rounded product), plus
   what its inputs' own distances carry through it. Where the inputs' ranges are known (the
   polynomials' arguments: |x| < 0.126 in the Taylor series, |x| <= 2^-8 + |dx| after the
   table), the polynomials' part is a constant times kU; the last few multiply-adds are bounded
   from their values. The table's low parts ssn and ccs are below 2^-54, its sn and cs at
   most 1. */

/* glibc's TAYLOR_SIN (x, dx) for |x| < 0.126, with dx off by at most ddx. POLYNOMIAL (xx)
   is within 0.335 kU of the fused one, and a = POLYNOMIAL (xx) * x - dx / 2 within
   kU * (0.835 |x| + |dx|) + ddx / 2. */
static double TaylorSin(double x, double dx, double ddx) {
  const double xx = x * x;
  const double f4 = (((s5 * xx + s4) * xx + s3) * xx + s2) * xx + s1;
  const double a = f4 * x - 0.5 * dx;
  const double pt = a * xx;
  const double t = pt + dx;
  const double dt =
      kU * (fabs(pt) + 2.0 * fabs(t) + xx * (0.835 * fabs(x) + fabs(dx))) + 1.01 * ddx;
  const double res = x + t;
  if (!(fabs(x) >= fabs(t)) || !Keeps(res, Fast2SumError(x, t, res), kMargin * dt)) return NAN;
  return res;
}

/* glibc's do_sin (x, dx), with dx off by at most ddx. In s = x + (x3 * (sn3 + xx * sn5) + dx)
   the inner sum is within kU * (0.85 |x3| + 2 |dx|) + ddx of the fused one, and s a rounding
   more; c within kU * (3.001 xx + 3 |x dx|) + |x| ddx; x2 = ssn + s * ccs - sn * c within
   kU * (|p2| + 2 |x2| + 3.001 xx + 3 |x dx| + 2^-52) + |x| ddx once s is the fused one. With
   |x| <= 2^-8, |pc| <= |s| and xx <= 2^-8 (1.0001 |s| + |dx|), cor is within
   kU * (3.02 |s| + 2 |cor| + 2.12 |dx| + 2^-48) + 1.01 ddx. */
static double DoSin(double x, double dx, double ddx) {
  const double xold = x;
  if (fabs(x) < 0.126) return TaylorSin(x, dx, ddx);
  if (x <= 0) dx = -dx;
  mynumber u;
  u.x = big + fabs(x);
  x = fabs(x) - (u.x - big);
  const double xx = x * x;
  const double x3 = x * xx;
  const double inner = x3 * (xx * sn5 + sn3) + dx;
  const double s = x + inner;
  const double px = x * dx;
  const double c = px + xx * ((xx * cs6 + cs4) * xx + cs2);
  const int4 k = u.i[LOW_HALF] << 2;
  const double sn = __sincostab.x[k];
  const double ssn = __sincostab.x[k + 1];
  const double cs = __sincostab.x[k + 2];
  const double ccs = __sincostab.x[k + 3];
  const double p2 = c * sn;
  const double x2 = (s * ccs + ssn) - p2;
  const double cor = s * cs + x2;
  const double res = sn + cor;
  const double dcor =
      kU * (3.02 * fabs(s) + 2.0 * fabs(cor) + 2.12 * fabs(dx) + 0x1p-48) + 1.01 * ddx;
  /* sn >= 0.117 at the nodes from 0.126 on, |cor| < 2^-7: the sum's error is exact. */
  if (Keeps(res, Fast2SumError(sn, cor, res), kMargin * dcor)) {
    return copysign(res, xold);
  }
  const double dInner = kU * (fabs(x3) + 2.0 * fabs(dx)) + ddx;
  const double dx2 =
      kU * (fabs(p2) + 2.0 * fabs(x2) + 3.001 * xx + 3.0 * fabs(px) + 0x1p-50) + fabs(x) * ddx;
  if (!(fabs(x) >= fabs(inner)) || !Keeps(s, Fast2SumError(x, inner, s), kMargin * dInner)) {
    return NAN;
  }
  const double exact = FusedWithin(s, cs, x2, kMargin * dx2);
  return copysign(sn + exact, xold);
}

/* Whether x0 + dx rounds to x for every dx within ddx of the given one, ddx being at least
   kU |dx|: the sums with dx +- 2 ddx, each rounded, lie outside that range and round to x. */
static int SumHolds(double x0, double dx, double ddx, double x) {
  return x0 + (dx + 2.0 * ddx) == x && x0 + (dx - 2.0 * ddx) == x;
}

/* glibc's do_cos (x, dx), with dx off by at most ddx (at least kU |dx| when not 0). In
   s = x + x3 * (sn3 + xx * sn5) the sum is within 0.51 kU |x3| of the fused one, and s a
   rounding more; x2 = ccs - s * ssn - cs * c within kU * (|p2| + 2 |x2| + 2.001 xx + 2^-52)
   once s is the fused one. With |x| <= 2^-8 + |dx|, |p2|, |x2| <= 0.5001 xx + 2^-53 and
   xx <= 2^-8 * 1.0002 |s|, cor is within kU * (|pc| + 2 |cor| + 2.02 |s| + 2^-48). */
static double DoCos(double x, double dx, double ddx) {
  if (x < 0) dx = -dx;
  mynumber u;
  u.x = big + fabs(x);
  const double x0 = fabs(x) - (u.x - big);
  x = x0 + dx;
  if (ddx != 0.0 && !SumHolds(x0, dx, ddx, x)) return NAN;
  const double xx = x * x;
  const double x3 = x * xx;
  const double pi = x3 * (xx * sn5 + sn3);
  const double s = pi + x;
  const double c = xx * ((xx * cs6 + cs4) * xx + cs2);
  const int4 k = u.i[LOW_HALF] << 2;
  const double sn = __sincostab.x[k];
  const double ssn = __sincostab.x[k + 1];
  const double cs = __sincostab.x[k + 2];
  const double ccs = __sincostab.x[k + 3];
  const double p2 = c * cs;
  const double x2 = (ccs - s * ssn) - p2;
  const double pc = s * sn;
  const double cor = x2 - pc;
  const double res = cs + cor;
  const double dcor = kU * (fabs(pc) + 2.0 * fabs(cor) + 2.02 * fabs(s) + 0x1p-48);
  /* cs >= 0.658 at every node, |cor| < 2^-7: the sum's error is exact. */
  if (Keeps(res, Fast2SumError(cs, cor, res), kMargin * dcor)) {
    return res;
  }
  const double dx2 = kU * (fabs(p2) + 2.0 * fabs(x2) + 2.001 * xx + 0x1p-50);
  if (!(fabs(x) >= fabs(pi)) || !Keeps(s, Fast2SumError(x, pi, s), kMargin * kU * fabs(x3))) {
    return NAN;
  }
  const double exact = FusedWithin(-s, sn, x2, kMargin * dx2);
  return cs + exact;
}

/* glibc's reduce_sincos (x) and do_sincos (n + quadrant) for sin (quadrant 0) and cos (1),
   2.426265 <= |x| < 105414350. The products
   with mp1, mp2 and pp3 are exact (xn is 2^26 or an integer of at most 26 bits, they have 26,
   27 and 26 bits), so fused and unfused agree on them. The quadrant must round alike, and so
   must b = t2 - xn * pp4 for every product within kU |p4| of p4, the rounded one: the products
   rounded 2 kU beyond p4 either way are beyond that. Then db = db1 + d2 is within
   kU * (|p4| + 2 |d2| + 2 |db|) < kU * 2^-51 of the fused one: db1 and d2 are the roundings'
   errors of t2 and b (|t2|, |b| < 1), each below 2^-54, and |p4| < 2^26 * 2^-82. */
#define kDdb (kMargin * kU * 0x1p-51)
static double Reduced(double x, int4 quadrant) {
  const double q = x * hpinv;
  mynumber v;
  v.x = q + toint;
  const double xn = v.x - toint;
  if (!(fabs(q - xn) < 0.5 - 0x1p-26)) return NAN;
  const double y = (x - xn * mp1) - xn * mp2;
  const int4 n = (v.i[LOW_HALF] & 3) + quadrant;
  const double t2 = y - xn * pp3;
  const double db1 = (y - t2) - xn * pp3;
  const double p4 = xn * pp4;
  const double b = t2 - p4;
  if (!(t2 - p4 * (1.0 + 0x1p-52) == b && t2 - p4 * (1.0 - 0x1p-52) == b)) return NAN;
  const double db = db1 + ((t2 - b) - p4);
  const double r = (n & 1) ? DoCos(b, db, kDdb) : DoSin(b, db, kDdb);
  return (n & 2) ? -r : r;
}

double kest_glibc_sin_fast(double x) {
  mynumber u;
  u.x = x;
  const int4 k = 0x7fffffff & u.i[HIGH_HALF];
  double r = NAN;
  if (k >= 0x3e500000 && k < 0x3feb6000) {
    r = DoSin(x, 0.0, 0.0);
  } else if (k >= 0x3feb6000 && k < 0x400368fd) {
    r = copysign(DoCos(hp0 - fabs(x), hp1, 0.0), x);
  } else if (k >= 0x400368fd && k < 0x419921FB) {
    r = Reduced(x, 0);
  }
  return r == r ? r : kest_glibc_sin(x);
}

double kest_glibc_cos_fast(double x) {
  mynumber u;
  u.x = x;
  const int4 k = 0x7fffffff & u.i[HIGH_HALF];
  double r = NAN;
  if (k >= 0x3e400000 && k < 0x3feb6000) {
    r = DoCos(x, 0.0, 0.0);
  } else if (k >= 0x3feb6000 && k < 0x400368fd) {
    const double y = hp0 - fabs(x);
    const double a = y + hp1;
    r = DoSin(a, (y - a) + hp1, 0.0);
  } else if (k >= 0x400368fd && k < 0x419921FB) {
    r = Reduced(x, 1);
  }
  return r == r ? r : kest_glibc_cos(x);
}
