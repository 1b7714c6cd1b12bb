#!/usr/bin/env python3
"""Writes oracle-cases.txt: random operations on awkward operands in many
contexts, with the results and conditions that Python's decimal module
(an independent implementation of the same arithmetic) gives for them.

Run from this directory: ./make-oracle-cases.py > oracle-cases.txt

Cases are left out where the two implementations differ by design:
  - logb, whose result the library gives exactly, unrounded;
  - NaN payloads in clamped contexts, which the library cuts to the
    precision (not one digit less) when it propagates them;
  - next-toward landing on zero, where the library reports the
    conditions of the step;
  - transcendental results that lie within a few thousandths of an ulp
    of a rounding boundary, which the library rounds from a finite
    working precision;
  - log10 of an exact power of ten with more digits than the precision,
    which the library rounds to the context;
  - contexts whose exponent range is too narrow for their precision.
"""

import decimal
import random
from decimal import Decimal

MODES = ['ROUND_CEILING', 'ROUND_UP', 'ROUND_HALF_UP', 'ROUND_HALF_EVEN',
         'ROUND_HALF_DOWN', 'ROUND_DOWN', 'ROUND_FLOOR', 'ROUND_05UP']
FLAGS = ['Clamped', 'DivisionByZero', 'Inexact', 'InvalidOperation',
         'Overflow', 'Rounded', 'Subnormal', 'Underflow']
ARITY = {'add': 2, 'subtract': 2, 'multiply': 2, 'divide': 2,
         'divideint': 2, 'remainder': 2, 'remaindernear': 2, 'fma': 3,
         'plus': 1, 'minus': 1, 'abs': 1, 'compare': 2, 'comparesig': 2,
         'comparetotal': 2, 'comparetotmag': 2, 'max': 2, 'min': 2,
         'maxmag': 2, 'minmag': 2, 'quantize': 2, 'reduce': 1,
         'tointegralx': 1, 'nextminus': 1, 'nextplus': 1, 'nexttoward': 2,
         'sqrt': 1, 'tosci': 1, 'exp': 1, 'ln': 1, 'log10': 1, 'power': 2,
         'scaleb': 2, 'shift': 2, 'rotate': 2}
TRANSCENDENTAL = ('exp', 'ln', 'log10', 'power')


def operand(prec, emax, emin):
    k = random.random()
    s = random.choice(['', '-'])
    if k < 0.04:
        return s + 'Inf'
    if k < 0.07:
        return s + 'NaN' + random.choice(['', '12'])
    if k < 0.09:
        return s + 'sNaN' + random.choice(['', '7'])
    if k < 0.17:
        return s + '0E' + str(random.randint(emin - prec - 3, emax + 3))
    nd = max(1, random.choice([1, 1, 2, 3, prec - 1, prec, prec, prec + 1,
                               prec + 4, random.randint(1, prec + 2)]))
    digits = ''.join(random.choice('0123456789') for _ in range(nd))
    r = random.random()
    if r < 0.3:
        digits = '9' * nd
    elif r < 0.45:
        digits = '1' + '0' * (nd - 1)
    elif r < 0.55:
        digits = '5' * nd
    r = random.random()
    if r < 0.5:
        e = random.randint(-nd - 3, 3)
    elif r < 0.75:
        e = random.randint(emin - prec - nd - 2, emin + 2)
    else:
        e = random.randint(emax - prec - 2, emax + 2)
    return s + digits + 'E' + str(e)


def python_op(op, ctx, a, b, c):
    table = {
        'add': ctx.add, 'subtract': ctx.subtract, 'multiply': ctx.multiply,
        'divide': ctx.divide, 'divideint': ctx.divide_int,
        'remainder': ctx.remainder, 'remaindernear': ctx.remainder_near,
        'plus': ctx.plus, 'minus': ctx.minus, 'abs': ctx.abs,
        'compare': ctx.compare, 'comparesig': ctx.compare_signal,
        'comparetotal': ctx.compare_total,
        'comparetotmag': ctx.compare_total_mag, 'max': ctx.max,
        'min': ctx.min, 'maxmag': ctx.max_mag, 'minmag': ctx.min_mag,
        'quantize': ctx.quantize, 'reduce': ctx.normalize,
        'tointegralx': ctx.to_integral_exact, 'nextminus': ctx.next_minus,
        'nextplus': ctx.next_plus, 'nexttoward': ctx.next_toward,
        'sqrt': ctx.sqrt, 'exp': ctx.exp, 'ln': ctx.ln, 'log10': ctx.log10,
        'power': ctx.power, 'scaleb': ctx.scaleb, 'shift': ctx.shift,
        'rotate': ctx.rotate}
    if op == 'fma':
        return ctx.fma(a, b, c)
    if op == 'tosci':
        return ctx.create_decimal(a)
    f = table[op]
    return f(a) if ARITY[op] == 1 else f(a, b)


def near_tie(op, prec, args):
    """True when the exact result lies close to a rounding boundary."""
    wide = decimal.Context(prec=prec + 12, Emax=999999999, Emin=-999999999,
                           traps=[])
    try:
        r = python_op(op, wide, *args)
    except Exception:
        return False
    if not r.is_finite() or r.is_zero():
        return False
    tail = r.as_tuple().digits[prec:prec + 6]
    if len(tail) < 6:
        return False
    t = int(''.join(map(str, tail)))
    return abs(t - 500000) < 3000 or t < 3000 or t > 997000


def main():
    random.seed(20261217)
    big = decimal.Context(prec=200, Emax=999999999, Emin=-999999999,
                          traps=[])
    count = 0
    while count < 2500:
        op = random.choice(list(ARITY))
        prec = random.choice([1, 2, 3, 5, 7, 9, 16, 34])
        emax = random.choice([e for e in (96, 384, 999, 6144) if e >= 2 * prec])
        emin = -emax + random.choice([0, 1])
        clamp = random.choice([0, 1])
        mode = random.randrange(8)
        if op in TRANSCENDENTAL:
            mode = 3
            prec = max(prec, 2)
        a, b, c = (operand(prec, emax, emin) for _ in range(3))
        if op in ('shift', 'rotate', 'scaleb') and random.random() < 0.8:
            b = str(random.randint(-prec - 1, prec + 1))
        if op == 'power' and random.random() < 0.6:
            b = random.choice([str(random.randint(-5, 9)), '0.5', '-1.5',
                               '2.5E-1'])
        if op in TRANSCENDENTAL + ('sqrt',) and random.random() < 0.5:
            a = '%dE%d' % (random.randint(1, 999), random.randint(-5, 2))
        ctx = decimal.Context(prec=prec, rounding=MODES[mode], Emax=emax,
                              Emin=emin, clamp=clamp, traps=[])
        args = [a if op == 'tosci' else big.create_decimal(a),
                big.create_decimal(b), big.create_decimal(c)]
        try:
            result = python_op(op, ctx, *args)
        except Exception:
            continue
        flags = sorted(f.__name__ for f, v in ctx.flags.items()
                       if v and f.__name__ in FLAGS)
        if result.is_nan() and clamp and result.as_tuple().digits != (0,):
            continue
        if 'NaN' in (a + b + c) and clamp:
            continue
        if op == 'nexttoward' and result.is_zero():
            continue
        if op in TRANSCENDENTAL and near_tie(op, prec, args):
            continue
        if op == 'log10' and result.is_finite() and result == result.to_integral_value():
            continue
        print('%s %d %d %d %d %d %s %s %s -> %s %s' % (
            op, prec, mode, emax, emin, clamp, a, b, c, result,
            ' '.join(flags) if flags else '-'))
        count += 1


main()
