/* Computes with the compiler's own _Decimal32, _Decimal64 and _Decimal128
   types and prints what it computed as raw bytes, so that the decimal
   library's interchange code can be checked against it.

   Output lines:
     lit <width> <text> <bytes>                 a literal and its encoding
     op <width> <op> <a-bytes> <b-bytes> <r-bytes>   r = a op b
     int <width> <n> <bytes>                    (type) n for a 32-bit int
   Bytes are in memory order, two hexadecimal digits each.  */

#include <stdio.h>
#include <string.h>

static void
put_bytes (const void *p, size_t n)
{
  const unsigned char *b = p;
  putchar (' ');
  for (size_t i = 0; i < n; i++)
    printf ("%02x", b[i]);
}

#define LITERALS(X)                                                      \
  X (0.) X (1.10) X (3.) X (0.1) X (2.5) X (7.) X (0.000001) X (1E-7)       \
  X (12345678901234567890123456789012345678901234567890.)                 \
  X (9.999999999999999999999999999999999E6144)                           \
  X (9.999999999999999E384) X (9.999999E96) X (1E-6143) X (1E-383)       \
  X (1E-95) X (1E-6176) X (1E-398) X (1E-101) X (1.5E-398) X (2.5E-101)  \
  X (5E-399) X (123456789012345.6) X (1234567.89) X (0.5)                \
  X (100000000000000000000.) X (99999995.) X (1E2) X (1.000)

#define DEFINE_WIDTH(T, SUFFIX, WIDTH)                                   \
  static void                                                            \
  run_##T (void)                                                         \
  {                                                                      \
    static const struct                                                  \
    {                                                                    \
      const char *text;                                                  \
      T value;                                                           \
    } lits[] = {                                                         \
      LITERALS (ENTRY_##SUFFIX)                                          \
    };                                                                   \
    size_t n = sizeof lits / sizeof lits[0];                             \
    for (size_t i = 0; i < n; i++)                                       \
      {                                                                  \
	printf ("lit %d %s", WIDTH, lits[i].text);                       \
	put_bytes (&lits[i].value, sizeof (T));                          \
	putchar ('\n');                                                  \
      }                                                                  \
    for (size_t i = 0; i < n; i++)                                       \
      for (size_t j = 0; j < n; j++)                                     \
	{                                                                \
	  volatile T a = lits[i].value, b = lits[j].value;               \
	  volatile T na = -a;                                            \
	  T r[5] = { a + b, na - b, a * b, a / b, na * b };              \
	  static const char *names[5] = { "add", "sub", "mul", "div",    \
					  "mul" };                       \
	  T first[5] = { a, na, a, a, na };                              \
	  for (int k = 0; k < 5; k++)                                    \
	    {                                                            \
	      T x = first[k], y = b;                                     \
	      printf ("op %d %s", WIDTH, names[k]);                      \
	      put_bytes (&x, sizeof (T));                                \
	      put_bytes (&y, sizeof (T));                                \
	      put_bytes (&r[k], sizeof (T));                             \
	      putchar ('\n');                                            \
	    }                                                            \
	}                                                                \
    /* INT_MIN is left out: this compiler's runtime converts it to	     \
       garbage.  */							     \
    static const int ints[] = { 0, 1, -1, 42, -2147483647, 2147483647,   \
				1000000, 9999999, 12345678 };	     \
    for (size_t i = 0; i < sizeof ints / sizeof ints[0]; i++)            \
      {                                                                  \
	volatile int v = ints[i];                                        \
	T d = v;                                                         \
	printf ("int %d %d", WIDTH, ints[i]);                            \
	put_bytes (&d, sizeof (T));                                      \
	putchar ('\n');                                                  \
      }                                                                  \
  }

#define ENTRY_DF(x) { #x, x##DF },
#define ENTRY_DD(x) { #x, x##DD },
#define ENTRY_DL(x) { #x, x##DL },

DEFINE_WIDTH (_Decimal32, DF, 32)
DEFINE_WIDTH (_Decimal64, DD, 64)
DEFINE_WIDTH (_Decimal128, DL, 128)

int
main (void)
{
  run__Decimal32 ();
  run__Decimal64 ();
  run__Decimal128 ();
  return 0;
}
