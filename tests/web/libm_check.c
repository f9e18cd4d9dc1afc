/* glibc's double functions as the page's module builds them, and the fma they call, on random
   arguments in the ranges the engine calls them with, on random doubles of every exponent and
   on edge values. Built natively (hardware fma), it counts where they differ from this
   system's libm, which must be nowhere; built as WebAssembly (software fma), it has no libm to
   compare with. Both print a digest of the results per function, which must be the same.
   libm_check COUNT: COUNT random arguments per range. Exits 77 on a CPU without FMA, whose
   libm computes other numbers. */
#define _GNU_SOURCE
#include <inttypes.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "KestGlibcMath.h"

enum {
  kSin,
  kSinFast,
  kCos,
  kCosFast,
  kSincosSin,
  kSincosCos,
  kExp,
  kPow,
  kLog,
  kLog10,
  kFma,
  kFunctions
};
static const char* const kNames[kFunctions] = {"sin",          "sin (fast)",   "cos", "cos (fast)",
                                               "sincos's sin", "sincos's cos", "exp", "pow",
                                               "log",          "log10",        "fma"};

static uint64_t g_state;

/* splitmix64: the same stream natively and in WebAssembly. */
static uint64_t Next(void) {
  uint64_t z = (g_state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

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

static double Uniform(double lo, double hi) {
  return lo + (hi - lo) * (double)(Next() >> 11) * 0x1p-53;
}
static double AnyDouble(void) { return FromBits(Next()); }

/* A double within a few thousand units in the last place of v. */
static double Near(double v) {
  const int64_t ulps = (int64_t)(Next() % 8192) - 4096;
  return FromBits(Bits(v) + (uint64_t)ulps);
}

/* Where the sine's evaluation decides: its table's nodes, the multiples of pi/2 and the
   midpoints between them that its reduction rounds at, the bounds of its cases. */
static double SineEdge(void) {
  const double halfPi = 1.5707963267948966;
  switch (Next() % 5) {
    case 0:
      return Near((double)(Next() % 110 + 1) / 128.0);
    case 1:
      return Near(halfPi - (double)(Next() % 110 + 1) / 128.0);
    case 2:
      return Near((double)(Next() % 100000 + 2) * halfPi);
    case 3:
      return Near(((double)(Next() % 100000 + 1) + 0.5) * halfPi);
    default: {
      static const double kBounds[] = {0.126, 0x1.b6p-1, 0x1.368fdp+1, 0x1.921fbp+26, 0x1p-26};
      return Near(kBounds[Next() % 5]);
    }
  }
}

struct Tally {
  uint64_t digest;
  long count;
  long differ;
};
/* The functions against libm's; libm's sincos against the module's sin and cos. */
static struct Tally g_tally[kFunctions];
static struct Tally g_sincosAsTwo[2];

/* Every NaN counts as one: which NaN is not part of what the functions promise. */
static uint64_t ResultBits(double d) { return isnan(d) ? 0x7FF8000000000000u : Bits(d); }

static void Compare(struct Tally* t, const char* name, double mine, double reference) {
  if (ResultBits(mine) != ResultBits(reference) && t->differ++ < 5) {
    printf("%s differs: %a instead of %a\n", name, mine, reference);
  }
}

static void Record(int f, double mine, double reference) {
  struct Tally* t = &g_tally[f];
  t->digest = (t->digest ^ ResultBits(mine)) * 0x100000001B3u;
  ++t->count;
  Compare(t, kNames[f], mine, reference);
}

/* libm through pointers, so that the compiler calls the very functions; in WebAssembly, where
   there is none to compare with, the functions themselves. */
#ifdef __wasm__
#define REFERENCE(libm, mine) mine
#else
#define REFERENCE(libm, mine) libm
#endif
static double (*volatile g_sin)(double) = REFERENCE(sin, kest_glibc_sin);
static double (*volatile g_cos)(double) = REFERENCE(cos, kest_glibc_cos);
static void (*volatile g_sincos)(double, double*, double*) = REFERENCE(sincos, kest_glibc_sincos);
static double (*volatile g_exp)(double) = REFERENCE(exp, kest_glibc_exp);
static double (*volatile g_pow)(double, double) = REFERENCE(pow, kest_glibc_pow);
static double (*volatile g_log)(double) = REFERENCE(log, kest_glibc_log);
static double (*volatile g_log10)(double) = REFERENCE(log10, kest_glibc_log10);

static void Sines(double x) {
  Record(kSin, kest_glibc_sin(x), g_sin(x));
  Record(kSinFast, kest_glibc_sin_fast(x), g_sin(x));
  Record(kCos, kest_glibc_cos(x), g_cos(x));
  Record(kCosFast, kest_glibc_cos_fast(x), g_cos(x));
  double s = 0.0;
  double c = 0.0;
  kest_glibc_sincos(x, &s, &c);
  double libmS = 0.0;
  double libmC = 0.0;
  g_sincos(x, &libmS, &libmC);
  /* The desktop's compiler makes one sincos call of a sin and a cos of the same angle; the
     module's compiler calls both: they must agree. */
  Compare(&g_sincosAsTwo[0], "sin as sincos's", kest_glibc_sin(x), libmS);
  Compare(&g_sincosAsTwo[1], "cos as sincos's", kest_glibc_cos(x), libmC);
  Record(kSincosSin, s, libmS);
  Record(kSincosCos, c, libmC);
}

static void Exp(double x) { Record(kExp, kest_glibc_exp(x), g_exp(x)); }
static void Pow(double x, double y) { Record(kPow, kest_glibc_pow(x, y), g_pow(x, y)); }

/* The C library's fma, which glibc's functions call where they fuse: the hardware's natively
   (glibc's picks the instruction), WebAssembly's software one in the module. Only its digest
   tells: natively there is nothing else to compare it with. */
static double (*volatile g_fma)(double, double, double) = fma;

static void Fma(double a, double b, double c) {
  const double r = g_fma(a, b, c);
  Record(kFma, r, r);
}

/* Triples where an fma is hard: a sum that cancels the product to a few units in its last
   place, an addend just below the product's last place, products of short significands. */
static void HardFma(void) {
  const double a = Uniform(1.0, 2.0) * FromBits((Next() % 64 + 991) << 52);
  const double b = Uniform(-2.0, 2.0);
  switch (Next() % 3) {
    case 0:
      Fma(a, b, Near(-(a * b)));
      break;
    case 1:
      Fma(a, b, (a * b) * (double)((int64_t)(Next() % 2001) - 1000) * 0x1p-60);
      break;
    default: {
      const double a26 = FromBits(Bits(a) & ~(uint64_t)0x3ffffff);
      const double b26 = FromBits(Bits(b) & ~(uint64_t)0x3ffffff);
      Fma(a26, b26, Near(a26 * b26) * -1.0);
    }
  }
}

static void Logs(double x) {
  Record(kLog, kest_glibc_log(x), g_log(x));
  Record(kLog10, kest_glibc_log10(x), g_log10(x));
}

/* The edges of the functions' own cases and of IEEE 754's. */
static const double kEdges[] = {0.0,
                                -0.0,
                                0x1p-1074,
                                -0x1p-1074,
                                0x1p-1022,
                                0x1.fffffffffffffp-1023,
                                0x1.fffffffffffffp+1023,
                                -0x1.fffffffffffffp+1023,
                                INFINITY,
                                -INFINITY,
                                NAN,
                                1.0,
                                -1.0,
                                0.5,
                                2.0,
                                10.0,
                                0x1p-27,
                                0x1p-26,
                                0x1.fffffffffffffp-27,
                                0.126,
                                0x1.b6p-1,
                                0x1.b5fffffffffffp-1,
                                0x1.368fdp+1,
                                0x1.368fcffffffffp+1,
                                0x1.921fb54442d18p+0,
                                0x1.921fb54442d18p+1,
                                0x1.921fb54442d18p+2,
                                0x1.921fb00000000p+26,
                                0x1.921fafffffffffp+26,
                                1e22,
                                0x1p-54,
                                0x1p-55,
                                512.0,
                                -512.0,
                                708.0,
                                709.782712893384,
                                709.7827128933841,
                                -708.3964185322641,
                                -745.1332191019411,
                                -745.1332191019412,
                                1024.0,
                                -1075.0,
                                0.9375,
                                1.064453125,
                                0x1.0000000000001p0,
                                0x1.fffffffffffffp-1};

int main(int argc, char** argv) {
#ifndef __wasm__
  if (!__builtin_cpu_supports("fma") || !__builtin_cpu_supports("avx2")) {
    printf("this CPU has no FMA: its libm computes what the page does not\n");
    return 77;
  }
#endif
  const long count = argc > 1 ? atol(argv[1]) : 1000000;
  const double twoPi = 6.283185307179586;
  const size_t edges = sizeof kEdges / sizeof kEdges[0];
  for (size_t i = 0; i < edges; ++i) {
    Sines(kEdges[i]);
    Exp(kEdges[i]);
    Logs(kEdges[i]);
    for (size_t j = 0; j < edges; ++j) Pow(kEdges[i], kEdges[j]);
  }
  g_state = 1;
  for (long i = 0; i < count; ++i) {
    /* The source's phase, the sections' angles, the FFT's twiddles; wider; any double. */
    Sines(Uniform(0.0, twoPi));
    Sines(Uniform(0.0, 3.2));
    Sines(Uniform(-twoPi, 0.0));
    Sines(Uniform(-1e4, 1e4));
    Sines(AnyDouble());
    Sines(SineEdge());
    /* The sections' decay; the range without overflow; any double. */
    Exp(Uniform(-50.0, 1.0));
    Exp(Uniform(-745.2, 709.8));
    Exp(AnyDouble());
    /* Gains from decibels; wider; any doubles. */
    Pow(10.0, Uniform(-5.0, 5.0));
    Pow(Uniform(0.0, 100.0), Uniform(-300.0, 300.0));
    Pow(AnyDouble(), AnyDouble());
    /* Levels of sums of squares and of magnitudes; any positive double; any double. */
    Logs(Uniform(0.0, 1e6));
    Logs(fabs(AnyDouble()));
    Logs(AnyDouble());
    Fma(AnyDouble(), AnyDouble(), AnyDouble());
    HardFma();
  }
  int failed = g_sincosAsTwo[0].differ != 0 || g_sincosAsTwo[1].differ != 0;
  for (int f = 0; f < kFunctions; ++f) {
    const struct Tally* t = &g_tally[f];
    printf("%s: %ld arguments, digest %016" PRIx64 "\n", kNames[f], t->count, t->digest);
    failed |= t->differ != 0;
#ifndef __wasm__
    if (f != kFma) printf("%s: %ld differ from libm\n", kNames[f], t->differ);
#endif
  }
#ifndef __wasm__
  printf("sin and cos: %ld and %ld differ from libm's sincos\n", g_sincosAsTwo[0].differ,
         g_sincosAsTwo[1].differ);
#endif
  return failed;
}
