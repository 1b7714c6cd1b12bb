/* Contexts and status flags of the decimal library.  */

#include "decnumber/decContext.h"

#include <csignal>
#include <cstring>

namespace
{

struct status_text
{
  uint32_t flag;
  const char *text;
};

const status_text status_texts[] = {
  { STATUS_CONVERSION_SYNTAX, "Conversion syntax" },
  { STATUS_DIVISION_BY_ZERO, "Division by zero" },
  { STATUS_DIVISION_IMPOSSIBLE, "Division impossible" },
  { STATUS_DIVISION_UNDEFINED, "Division undefined" },
  { STATUS_INSUFFICIENT_STORAGE, "Insufficient storage" },
  { STATUS_INEXACT, "Inexact" },
  { STATUS_INVALID_CONTEXT, "Invalid context" },
  { STATUS_INVALID_OPERATION, "Invalid operation" },
  { STATUS_OVERFLOW, "Overflow" },
  { STATUS_CLAMPED, "Clamped" },
  { STATUS_ROUNDED, "Rounded" },
  { STATUS_SUBNORMAL, "Subnormal" },
  { STATUS_UNDERFLOW, "Underflow" },
};

const char no_status[] = "No status";
const char multiple_status[] = "Multiple status";

/* The flag whose text is TEXT; 0 for "No status"; -1 for anything else.  */
int64_t
flag_of_text (const char *text)
{
  for (const status_text &s : status_texts)
    if (strcmp (text, s.text) == 0)
      return s.flag;
  if (strcmp (text, no_status) == 0)
    return 0;
  return -1;
}

} // namespace

decContext *
decContextDefault (decContext *ctx, int32_t kind)
{
  ctx->digits = 9;
  ctx->emax = 999999999;
  ctx->emin = -999999999;
  ctx->rounding = ROUND_HALF_UP;
  ctx->traps = STATUS_DEFAULT_TRAPS;
  ctx->status = 0;
  ctx->clamp = 0;
  switch (kind)
    {
    case DEC_KIND_BASE:
      break;
    case DEC_KIND_DECIMAL32:
      ctx->digits = 7;
      ctx->emax = 96;
      ctx->emin = -95;
      ctx->rounding = ROUND_HALF_EVEN;
      ctx->traps = 0;
      ctx->clamp = 1;
      break;
    case DEC_KIND_DECIMAL64:
      ctx->digits = 16;
      ctx->emax = 384;
      ctx->emin = -383;
      ctx->rounding = ROUND_HALF_EVEN;
      ctx->traps = 0;
      ctx->clamp = 1;
      break;
    case DEC_KIND_DECIMAL128:
      ctx->digits = 34;
      ctx->emax = 6144;
      ctx->emin = -6143;
      ctx->rounding = ROUND_HALF_EVEN;
      ctx->traps = 0;
      ctx->clamp = 1;
      break;
    default:
      decContextSetStatus (ctx, STATUS_INVALID_CONTEXT);
      break;
    }
  return ctx;
}

decContext *
decContextSetStatus (decContext *ctx, uint32_t flags)
{
  ctx->status |= flags;
  if (flags & ctx->traps)
    raise (SIGFPE);
  return ctx;
}

decContext *
decContextSetStatusQuiet (decContext *ctx, uint32_t flags)
{
  ctx->status |= flags;
  return ctx;
}

decContext *
decContextClearStatus (decContext *ctx, uint32_t mask)
{
  ctx->status &= ~mask;
  return ctx;
}

decContext *
decContextZeroStatus (decContext *ctx)
{
  ctx->status = 0;
  return ctx;
}

uint32_t
decContextGetStatus (decContext *ctx)
{
  return ctx->status;
}

enum rounding
decContextGetRounding (decContext *ctx)
{
  return ctx->rounding;
}

decContext *
decContextSetRounding (decContext *ctx, enum rounding mode)
{
  ctx->rounding = mode;
  return ctx;
}

uint32_t
decContextSaveStatus (decContext *ctx, uint32_t mask)
{
  return ctx->status & mask;
}

decContext *
decContextRestoreStatus (decContext *ctx, uint32_t saved, uint32_t mask)
{
  ctx->status = (saved & mask) | (ctx->status & ~mask);
  return ctx;
}

uint32_t
decContextTestStatus (decContext *ctx, uint32_t mask)
{
  return (ctx->status & mask) != 0;
}

uint32_t
decContextTestSavedStatus (uint32_t saved, uint32_t mask)
{
  return (saved & mask) != 0;
}

const char *
decContextStatusToString (const decContext *ctx)
{
  if (ctx->status == 0)
    return no_status;
  for (const status_text &s : status_texts)
    if (ctx->status == s.flag)
      return s.text;
  return multiple_status;
}

decContext *
decContextSetStatusFromString (decContext *ctx, const char *text)
{
  int64_t flag = flag_of_text (text);
  if (flag < 0)
    return nullptr;
  if (flag != 0)
    decContextSetStatus (ctx, (uint32_t) flag);
  return ctx;
}

decContext *
decContextSetStatusFromStringQuiet (decContext *ctx, const char *text)
{
  int64_t flag = flag_of_text (text);
  if (flag < 0)
    return nullptr;
  decContextSetStatusQuiet (ctx, (uint32_t) flag);
  return ctx;
}

int
decContextTestEndian ()
{
  return 0;
}
