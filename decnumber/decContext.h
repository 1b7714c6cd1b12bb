/* Decimal arithmetic contexts: precision, exponent range, rounding mode,
   and the sticky status flags with their traps.  A context is plain data
   owned by the caller; the library keeps no state of its own.  */

#ifndef DECNUMBER_DECCONTEXT_H
#define DECNUMBER_DECCONTEXT_H

#include <cstdint>

enum rounding : int32_t
{
  ROUND_CEILING = 0,	/* toward +infinity */
  ROUND_UP = 1,		/* away from zero */
  ROUND_HALF_UP = 2,	/* nearest, ties away from zero */
  ROUND_HALF_EVEN = 3,	/* nearest, ties to an even last digit */
  ROUND_HALF_DOWN = 4,	/* nearest, ties toward zero */
  ROUND_DOWN = 5,	/* toward zero */
  ROUND_FLOOR = 6,	/* toward -infinity */
  ROUND_05UP = 7,	/* toward zero, away when the last digit is 0 or 5 */
  ROUND_MAX = 8		/* first value that is not a mode */
};

struct decContext
{
  int32_t digits;	/* precision */
  int32_t emax;		/* largest adjusted exponent */
  int32_t emin;		/* smallest adjusted exponent of a normal number */
  enum rounding rounding;
  uint32_t traps;	/* flags whose setting raises SIGFPE */
  uint32_t status;	/* flags raised so far */
  uint8_t clamp;	/* 1: exponent at most emax - digits + 1 */
};

/* Status flags (bits of status and traps).  */
constexpr uint32_t STATUS_CONVERSION_SYNTAX = 0x1;
constexpr uint32_t STATUS_DIVISION_BY_ZERO = 0x2;
constexpr uint32_t STATUS_DIVISION_IMPOSSIBLE = 0x4;
constexpr uint32_t STATUS_DIVISION_UNDEFINED = 0x8;
constexpr uint32_t STATUS_INSUFFICIENT_STORAGE = 0x10;
constexpr uint32_t STATUS_INEXACT = 0x20;
constexpr uint32_t STATUS_INVALID_CONTEXT = 0x40;
constexpr uint32_t STATUS_INVALID_OPERATION = 0x80;
constexpr uint32_t STATUS_OVERFLOW = 0x200;
constexpr uint32_t STATUS_CLAMPED = 0x400;
constexpr uint32_t STATUS_ROUNDED = 0x800;
constexpr uint32_t STATUS_SUBNORMAL = 0x1000;
constexpr uint32_t STATUS_UNDERFLOW = 0x2000;

/* The conditions whose result is a quiet NaN.  */
constexpr uint32_t STATUS_NAN_CONDITIONS = 0xDD;
/* The traps of the base context.  */
constexpr uint32_t STATUS_DEFAULT_TRAPS = 0x22DF;
/* Internal: NaN propagation has already stored the result.  Lives only in
   an operation's local status word.  */
constexpr uint32_t STATUS_NAN_RESULT_SET = 0x40000000;

/* Kinds of decContextDefault.  */
constexpr int32_t DEC_KIND_BASE = 0;
constexpr int32_t DEC_KIND_DECIMAL32 = 32;
constexpr int32_t DEC_KIND_DECIMAL64 = 64;
constexpr int32_t DEC_KIND_DECIMAL128 = 128;

decContext *decContextDefault (decContext *ctx, int32_t kind);
decContext *decContextSetStatus (decContext *ctx, uint32_t flags);
decContext *decContextSetStatusQuiet (decContext *ctx, uint32_t flags);
decContext *decContextClearStatus (decContext *ctx, uint32_t mask);
decContext *decContextZeroStatus (decContext *ctx);
uint32_t decContextGetStatus (decContext *ctx);
enum rounding decContextGetRounding (decContext *ctx);
decContext *decContextSetRounding (decContext *ctx, enum rounding mode);
uint32_t decContextSaveStatus (decContext *ctx, uint32_t mask);
decContext *decContextRestoreStatus (decContext *ctx, uint32_t saved,
				     uint32_t mask);
uint32_t decContextTestStatus (decContext *ctx, uint32_t mask);
uint32_t decContextTestSavedStatus (uint32_t saved, uint32_t mask);
const char *decContextStatusToString (const decContext *ctx);
decContext *decContextSetStatusFromString (decContext *ctx, const char *text);
decContext *decContextSetStatusFromStringQuiet (decContext *ctx,
						const char *text);
int decContextTestEndian ();

#endif
