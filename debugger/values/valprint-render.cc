/* Rendering of integers of any width in every radix, of characters and
   strings with escapes and repeat blocks, of strings read from target
   memory, and of scalars in the format letters of print, output, x and
   display.  */

#include "debugger/values/valprint.h"

#include "debugger/cli/cli-style.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/output/ui-file.h"
#include "debugger/target/target.h"
#include "debugger/top/utils.h"
#include "debugger/values/target-float.h"
#include "kivsupport/common-exceptions.h"

#include <cctype>
#include <cstring>
#include <cwctype>

/* Integers.  */

void
print_longest (struct ui_file *stream, int format, int use_c_format,
	       LONGEST val_long)
{
  const char *val;

  switch (format)
    {
    case 'd':
      val = int_string (val_long, 10, 1, 0, 1); break;
    case 'u':
      val = int_string (val_long, 10, 0, 0, 1); break;
    case 'x':
      val = int_string (val_long, 16, 0, 0, use_c_format); break;
    case 'b':
      val = int_string (val_long, 16, 0, 2, 1); break;
    case 'h':
      val = int_string (val_long, 16, 0, 4, 1); break;
    case 'w':
      val = int_string (val_long, 16, 0, 8, 1); break;
    case 'g':
      val = int_string (val_long, 16, 0, 16, 1); break;
      break;
    case 'o':
      val = int_string (val_long, 8, 0, 0, use_c_format); break;
    default:
      internal_error ("failed internal consistency check");
    }
  kiv_puts (val, stream);
}

int
longest_to_int (LONGEST arg)
{
  /* Let the compiler do the work.  */
  int rtnval = (int) arg;

  /* Check for overflows or underflows.  */
  if (sizeof (LONGEST) > sizeof (int))
    {
      if (rtnval != arg)
	error ("Value out of range.");
    }
  return (rtnval);
}

void
print_floating (const kiv_byte *valaddr, struct type *type,
		struct ui_file *stream)
{
  std::string str = target_float_to_string (valaddr, type);
  kiv_puts (str.c_str (), stream);
}

/* Walk LEN bytes of VALADDR from the most significant one.  */

struct msb_walker
{
  msb_walker (const kiv_byte *valaddr, unsigned len,
	      enum mirt_endian byte_order)
    : m_p (byte_order == MIRT_ENDIAN_BIG ? valaddr : valaddr + len - 1),
      m_step (byte_order == MIRT_ENDIAN_BIG ? 1 : -1)
  {}

  kiv_byte next ()
  {
    kiv_byte b = *m_p;
    m_p += m_step;
    return b;
  }

private:
  const kiv_byte *m_p;
  int m_step;
};

void
print_hex_chars (struct ui_file *stream, const kiv_byte *valaddr,
		 unsigned len, enum mirt_endian byte_order, bool zero_pad)
{
  msb_walker w (valaddr, len, byte_order);
  unsigned i = 0;
  kiv_byte b = 0;

  kiv_puts ("0x", stream);
  if (zero_pad)
    {
      for (; i < len; i++)
	kiv_printf (stream, "%02x", w.next ());
      return;
    }

  /* Strip leading zero bytes, but keep at least the last one.  */
  for (; i < len; i++)
    {
      b = w.next ();
      if (b != 0 || i + 1 == len)
	break;
    }
  if (len == 0)
    return;
  kiv_printf (stream, "%x", b);
  for (i++; i < len; i++)
    kiv_printf (stream, "%02x", w.next ());
}

void
print_octal_chars (struct ui_file *stream, const kiv_byte *valaddr,
		   unsigned len, enum mirt_endian byte_order)
{
  unsigned char octa1, octa2, octa3, carry;
  int cycle;

  /* Octal is 3 bits, which doesn't fit.  Yuk.  So we have to track
     the extra bits, which cycle every three bytes:

     Byte side:        0            1             2          3
			 |             |            |
     bit number   123 456 78 | 9 012 345 6 | 78 901 234 | 567 890 12 |

     Octal side:   0   1   carry  3   4  carry ...

     Cycle number:    0             1            2

     But of course we are printing from the high side, so we have to
     figure out where in the cycle we are so that we end up with no
     left over bits at the end.  */
#define BITS_IN_OCTAL 3
#define HIGH_ZERO     0340
#define LOW_ZERO      0034
#define CARRY_ZERO    0003
#define HIGH_ONE      0200
#define MID_ONE       0160
#define LOW_ONE       0016
#define CARRY_ONE     0001
#define HIGH_TWO      0300
#define MID_TWO       0070
#define LOW_TWO       0007

  /* For 32 we start in cycle 2, with two bits and one bit carry;
     for 64 in cycle in cycle 1, with one bit and a two bit carry.  */

  cycle = (len * TARGET_CHAR_BIT) % BITS_IN_OCTAL;
  carry = 0;

  kiv_puts ("0", stream);
  bool seen_a_one = false;
  msb_walker w (valaddr, len, byte_order);

  auto emit_digit = [&] (int digit)
    {
      if (seen_a_one || digit != 0)
	kiv_printf (stream, "%o", digit);
      if (digit != 0)
	seen_a_one = true;
    };

  for (unsigned n = 0; n < len; n++)
    {
      kiv_byte p = w.next ();
      switch (cycle)
	{
	case 0:
	  /* No carry in, carry out two bits.  */

	  octa1 = (HIGH_ZERO & p) >> 5;
	  octa2 = (LOW_ZERO & p) >> 2;
	  carry = (CARRY_ZERO & p);
	  emit_digit (octa1);
	  emit_digit (octa2);
	  break;

	case 1:
	  /* Carry in two bits, carry out one bit.  */

	  octa1 = (carry << 1) | ((HIGH_ONE & p) >> 7);
	  octa2 = (MID_ONE & p) >> 4;
	  octa3 = (LOW_ONE & p) >> 1;
	  carry = (CARRY_ONE & p);
	  emit_digit (octa1);
	  emit_digit (octa2);
	  emit_digit (octa3);
	  break;

	case 2:
	  /* Carry in one bit, no carry out.  */

	  octa1 = (carry << 2) | ((HIGH_TWO & p) >> 6);
	  octa2 = (MID_TWO & p) >> 3;
	  octa3 = (LOW_TWO & p);
	  carry = 0;
	  emit_digit (octa1);
	  emit_digit (octa2);
	  emit_digit (octa3);
	  break;

	default:
	  error ("Internal error in octal conversion;");
	}

      cycle++;
      cycle = cycle % BITS_IN_OCTAL;
    }
}

/* Possibly negate the integer represented by BYTES.  It contains LEN
   bytes in the specified byte order.  If the integer is negative,
   copy it into OUT_VEC, negate it, and return true.  Otherwise, do
   nothing and return false.  */

static bool
maybe_negate_by_bytes (const kiv_byte *bytes, unsigned len,
		       enum mirt_endian byte_order,
		       std::vector<kiv_byte> *out_vec)
{
  kiv_byte sign_byte;
  kiv_assert (len > 0);
  if (byte_order == MIRT_ENDIAN_BIG)
    sign_byte = bytes[0];
  else
    sign_byte = bytes[len - 1];
  if ((sign_byte & 0x80) == 0)
    return false;

  out_vec->resize (len);

  /* Compute -x == 1 + ~x.  */
  if (byte_order == MIRT_ENDIAN_LITTLE)
    {
      unsigned carry = 1;
      for (unsigned i = 0; i < len; ++i)
	{
	  unsigned tem = (0xff & ~bytes[i]) + carry;
	  (*out_vec)[i] = tem & 0xff;
	  carry = tem / 256;
	}
    }
  else
    {
      unsigned carry = 1;
      for (unsigned i = len; i > 0; --i)
	{
	  unsigned tem = (0xff & ~bytes[i - 1]) + carry;
	  (*out_vec)[i - 1] = tem & 0xff;
	  carry = tem / 256;
	}
    }

  return true;
}

void
print_decimal_chars (struct ui_file *stream, const kiv_byte *valaddr,
		     unsigned len, bool is_signed,
		     enum mirt_endian byte_order)
{
#define TEN             10
#define CARRY_OUT(  x ) ((x) / TEN)	/* extend char to int */
#define CARRY_LEFT( x ) ((x) % TEN)
#define SHIFT( x )      ((x) << 4)
#define LOW_NIBBLE(  x ) ( (x) & 0x00F)
#define HIGH_NIBBLE( x ) (((x) & 0x0F0) >> 4)

  kiv_byte *digits;
  int carry;
  int decimal_len;
  int i, j, decimal_digits;
  int dummy;
  int flip;

  std::vector<kiv_byte> negated_bytes;
  if (is_signed
      && maybe_negate_by_bytes (valaddr, len, byte_order, &negated_bytes))
    {
      kiv_puts ("-", stream);
      valaddr = negated_bytes.data ();
    }

  /* Base-ten number is less than twice as many digits
     as the base 16 number, which is 2 digits per byte.  */

  decimal_len = len * 2 * 2;
  std::vector<kiv_byte> digits_storage (decimal_len, 0);
  digits = digits_storage.data ();

  /* Ok, we have an unknown number of bytes of data to be printed in
     decimal.

     Given a hex number (in nibbles) as XYZ, we start by taking X and
     decimalizing it as "x1 x2" in two decimal nibbles.  Then we multiply
     the nibbles by 16, add Y and re-decimalize.  Repeat with Z.

     The trick is that "digits" holds a base-10 number, but sometimes
     the individual digits are > 10.

     Outer loop is per nibble (hex digit) of input, from MSD end to
     LSD end.  */
  decimal_digits = 0;		/* Number of decimal digits so far */
  msb_walker w (valaddr, len, byte_order);
  flip = 0;
  kiv_byte cur = 0;
  for (unsigned n = 0; n < len * 2; n++)
    {
      /* Multiply current base-ten number by 16 in place.
	 Each digit was between 0 and 9, now is between
	 0 and 144.  */
      for (j = 0; j < decimal_digits; j++)
	{
	  digits[j] = SHIFT (digits[j]);
	}

      /* Take the next nibble off the input and add it to what
	 we've got in the LSB position.  Bottom 'digit' is now
	 between 0 and 159.

	 "flip" is used to run this loop twice for each byte.  */
      if (flip == 0)
	{
	  /* Take top nibble.  */
	  cur = w.next ();
	  digits[0] += HIGH_NIBBLE (cur);
	  flip = 1;
	}
      else
	{
	  /* Take low nibble and bump our pointer "p".  */
	  digits[0] += LOW_NIBBLE (cur);
	  flip = 0;
	}

      /* Re-decimalize.  We have to do this often enough
	 that we don't overflow, but once per nibble is
	 overkill.  Easier this way, though.  Note that the
	 carry is often larger than 10 (e.g. max initial
	 carry out of lowest nibble is 15, could bubble all
	 the way up greater than 10).  So we have to do
	 the carrying beyond the last current digit.  */
      carry = 0;
      for (j = 0; j < decimal_len - 1; j++)
	{
	  digits[j] += carry;

	  /* "/" won't handle an unsigned char with
	     a value that if signed would be negative.
	     So extend to longword int via "dummy".  */
	  dummy = digits[j];
	  carry = CARRY_OUT (dummy);
	  digits[j] = CARRY_LEFT (dummy);

	  if (j >= decimal_digits && carry == 0)
	    {
	      /* All higher digits are 0 and we
		 no longer have a carry.

		 Note: "j" is 0-based, "decimal_digits" is
		 1-based.  */
	      decimal_digits = j + 1;
	      break;
	    }
	}
    }

  /* Ok, now "digits" is the decimal representation, with
     the "decimal_digits" actual digits.  Print!  */

  for (i = decimal_digits - 1; i > 0 && digits[i] == 0; --i)
    ;

  std::string text;
  for (; i >= 0; i--)
    text += (char) ('0' + digits[i]);
  kiv_puts (text.c_str (), stream);
}

void
print_binary_chars (struct ui_file *stream, const kiv_byte *valaddr,
		    unsigned len, enum mirt_endian byte_order,
		    bool zero_pad, const struct value_print_options *options)
{
  const int mask = 0x080;
  const char separator
    = current_value_print_language->digit_separator[0];

  msb_walker w (valaddr, len, byte_order);

  /* Once we see a 1 bit we print every bit from then on.  */
  bool seen_a_one = false;

  for (unsigned n = 0; n < len; n++)
    {
      kiv_byte b = w.next ();
      for (int i = 0; i < 8; i++)
	{
	  /* Every byte has 8 binary characters; peel off
	     and print from the MSB end.  */

	  if (options->nibbles && seen_a_one && i % 4 == 0)
	    kiv_putc (separator, stream);

	  if (b & (mask >> i))
	    {
	      kiv_putc ('1', stream);
	      seen_a_one = true;
	    }
	  else if (zero_pad || seen_a_one)
	    kiv_putc ('0', stream);
	  else if (options->nibbles
		   && (i < 4 ? (b & 0xf0) : (b & 0x0f)) != 0)
	    {
	      /* A leading zero of a nibble that is not zero: the group
		 starts complete.  */
	      kiv_putc ('0', stream);
	      seen_a_one = true;
	    }
	}
    }

  /* When not zero-padding, ensure that something is printed when the
     input is 0.  */
  if (!zero_pad && !seen_a_one)
    kiv_putc ('0', stream);
}

/* Characters and strings.  Until the character-set converter of the
   language layer exists, target characters are taken as code points of
   the host's wide characters.  */

static bool
wchar_printable (ULONGEST c)
{
  return (c < 0x80 && std::isprint ((int) c)) || (c >= 7 && c <= 13);
}

/* Append the escaped form of character C (with WIDTH bytes of source) to
   OUT.  HEX_ESCAPE tells whether the previous escape was hexadecimal.  */

static void
emit_escaped_char (ULONGEST c, bool printable, int width, int quoter,
		   std::string &out, bool *hex_escape)
{
  bool need_escape = *hex_escape;
  *hex_escape = false;

  switch (c)
    {
    case 7: out += "\\a"; return;
    case 8: out += "\\b"; return;
    case 9: out += "\\t"; return;
    case 10: out += "\\n"; return;
    case 11: out += "\\v"; return;
    case 12: out += "\\f"; return;
    case 13: out += "\\r"; return;
    default:
      break;
    }

  if (printable && !(need_escape && std::isxdigit ((int) c)))
    {
      if (c == '\\' || (int) c == quoter)
	out += '\\';
      out += (char) c;
      return;
    }

  if (c <= 0777)
    out += string_printf ("\\%.3o", (unsigned) c);
  else
    {
      out += string_printf ("\\x%lx", (unsigned long) c);
      *hex_escape = true;
    }
}

static ULONGEST
char_at (const kiv_byte *p, int width, enum mirt_endian byte_order)
{
  return extract_unsigned_integer (p, width, byte_order);
}

void
generic_emit_char (int c, struct type *type, struct ui_file *stream,
		   int quoter, const char *encoding)
{
  std::string out;
  bool hex_escape = false;
  ULONGEST code = c;
  if (type->length () < sizeof (ULONGEST))
    code &= (((ULONGEST) 1) << (8 * type->length ())) - 1;
  emit_escaped_char (code, wchar_printable (code), type->length (), quoter,
		     out, &hex_escape);
  kiv_puts (out.c_str (), stream);
}

void
generic_printstr (struct ui_file *stream, struct type *type,
		  const kiv_byte *string, unsigned int length,
		  const char *encoding, int force_ellipses,
		  int quote_char, int c_style_terminator,
		  const struct value_print_options *options)
{
  enum mirt_endian byte_order = type_byte_order (type);
  int width = type->length ();
  int finished = 0;

  if (length == (unsigned int) -1)
    {
      unsigned long current_char = 1;

      for (length = 0; current_char; ++length)
	{
	  maybe_quit ();
	  current_char = char_at (string + length * width, width, byte_order);
	}
    }

  /* If the string was not truncated due to `set print characters', and
     the last byte of it is a null, we don't print that, in
     traditional (non-verbose) mode.  */
  if (c_style_terminator
      && !force_ellipses
      && length > 0
      && char_at (string + (length - 1) * width, width, byte_order) == 0)
    length--;

  if (length == 0)
    {
      kiv_printf (stream, "%c%c", quote_char, quote_char);
      return;
    }

  /* Group the characters into runs of equal ones, up to the limit.  */
  struct run
  {
    ULONGEST c;
    unsigned count;
  };
  std::vector<run> runs;
  unsigned limit = effective_max_characters (options);
  unsigned converted = 0;
  unsigned i = 0;
  while (i < length && converted < limit)
    {
      ULONGEST c = char_at (string + i * width, width, byte_order);
      unsigned count = 1;
      while (i + count < length
	     && char_at (string + (i + count) * width, width, byte_order) == c)
	count++;
      runs.push_back ({c, count});
      converted += count;
      i += count;
    }
  finished = (i >= length);

  std::string out;
  enum { START, SINGLE, REPEAT } state = START;
  unsigned printed = 0;
  bool hex_escape = false;
  bool unfinished = !finished;

  for (const run &r : runs)
    {
      if (options->repeat_threshold != UINT_MAX
	  && r.count > options->repeat_threshold)
	{
	  if (state == SINGLE)
	    out += (char) quote_char;
	  if (state != START)
	    out += ", ";
	  out += '\'';
	  bool esc = false;
	  emit_escaped_char (r.c, wchar_printable (r.c), width, '\'', out,
			     &esc);
	  out += '\'';
	  out += string_printf (" <repeats %u times>", r.count);
	  printed += r.count;
	  state = REPEAT;
	  hex_escape = false;
	}
      else
	{
	  if (state != SINGLE)
	    {
	      if (state != START)
		out += ", ";
	      out += (char) quote_char;
	      hex_escape = false;
	    }
	  unsigned n = r.count;
	  if (printed + n > limit)
	    {
	      n = limit - printed;
	      unfinished = true;
	    }
	  for (unsigned k = 0; k < n; k++)
	    emit_escaped_char (r.c, wchar_printable (r.c), width, quote_char,
			       out, &hex_escape);
	  printed += n;
	  state = SINGLE;
	}
    }

  if (state == SINGLE)
    out += (char) quote_char;

  if (force_ellipses || unfinished)
    out += "...";

  kiv_puts (out.c_str (), stream);
}

int
val_print_string (struct type *elttype, const char *encoding,
		  CORE_ADDR addr, int len,
		  struct ui_file *stream,
		  const struct value_print_options *options)
{
  int force_ellipsis = 0;	/* Force ellipsis to be printed if nonzero.  */
  int err;			/* Non-zero if we got a bad read.  */
  int found_nul;		/* Non-zero if we found the nul char.  */
  unsigned int fetchlimit;	/* Maximum number of chars to print.  */
  int bytes_read;
  kiv::unique_xmalloc_ptr<kiv_byte> buffer;	/* Dynamically growable
						   fetch buffer.  */
  struct kivarch *arch = elttype->arch ();
  enum mirt_endian byte_order = type_byte_order (elttype);
  int width = elttype->length ();

  /* First we need to figure out the limit on the number of characters we
     are going to attempt to fetch and print.  This is actually pretty
     simple.  If LEN >= zero, then the limit is the minimum of LEN and
     print_max_chars.  If LEN is -1, then the limit is print_max_chars.
     This is true regardless of whether print_max_chars is zero, UINT_MAX
     (unlimited), or something in between, because finding the null byte
     (or available memory) is what actually limits the fetch.  */

  unsigned int print_max_chars = effective_max_characters (options);
  fetchlimit = (len == -1
		? print_max_chars
		: std::min ((unsigned) len, print_max_chars));

  err = target_read_string (addr, len, width, fetchlimit,
			    &buffer, &bytes_read);

  addr += bytes_read;

  /* We now have either successfully filled the buffer to fetchlimit,
     or terminated early due to an error or finding a null char when
     LEN is -1.  */

  /* Determine found_nul by looking at the last character read.  */
  found_nul = 0;
  if (bytes_read >= width)
    found_nul = extract_unsigned_integer (buffer.get () + bytes_read - width,
					  width, byte_order) == 0;
  if (len == -1 && !found_nul)
    {
      /* We didn't find a NUL terminator we were looking for.  Attempt
	 to peek at the next character.  If not successful, or it is not
	 a null byte, then force ellipsis to be printed.  */
      kiv::unique_xmalloc_ptr<kiv_byte> peek;
      int peek_read;
      if (target_read_string (addr, 1, width, 1, &peek, &peek_read) == 0
	  && peek_read == width
	  && extract_unsigned_integer (peek.get (), width, byte_order) != 0)
	force_ellipsis = 1;
    }
  else if ((len >= 0 && err != 0) || (len > bytes_read / width))
    {
      /* Getting an error when we have a requested length, or fetching less
	 than the number of characters actually requested, always make us
	 print ellipsis.  */
      force_ellipsis = 1;
    }

  /* If we get an error before fetching anything, don't print a string.
     But if we fetch something and then get an error, print the string
     and then the error message.  */
  if (err == 0 || bytes_read > 0)
    current_value_print_language->printstr (stream, elttype, buffer.get (),
					    bytes_read / width,
					    encoding, force_ellipsis, options);

  if (err != 0)
    {
      std::string str = string_printf ("Cannot access memory at address %s",
				       paddress (arch, addr));

      kiv_puts ("<error: ", stream);
      fputs_styled (str.c_str (), metadata_style.style (), stream);
      kiv_puts (">", stream);
    }

  return (bytes_read / width);
}

/* Formatted scalars.  */

/* The architecture's float type of LEN bytes, or null.  */

static struct type *
float_type_from_length (struct type *type)
{
  struct kivarch *arch = type->arch ();
  const struct builtin_type *builtin = builtin_type (arch);

  if (type->length () == builtin->builtin_half->length ())
    type = builtin->builtin_half;
  else if (type->length () == builtin->builtin_float->length ())
    type = builtin->builtin_float;
  else if (type->length () == builtin->builtin_double->length ())
    type = builtin->builtin_double;
  else if (type->length () == builtin->builtin_long_double->length ())
    type = builtin->builtin_long_double;

  return type;
}

void
print_scalar_formatted (const kiv_byte *valaddr, struct type *type,
			const struct value_print_options *options,
			int size, struct ui_file *stream)
{
  struct kivarch *arch = type->arch ();
  unsigned int len = type->length ();
  enum mirt_endian byte_order = type_byte_order (type);

  /* String printing should go through val_print_scalar_formatted.  */
  kiv_assert (options->format != 's');

  /* If the value is a pointer, and pointers and addresses are not to
     be compared, quit.  */
  if (options->format != 'a' && type->code () == TYPE_CODE_PTR)
    len = kivarch_addr_bit (arch) / TARGET_CHAR_BIT;
  if (options->format != 'a' && len > type->length ())
    len = type->length ();

  /* If we are printing it as unsigned, truncate it in case it is actually
     a negative signed value (e.g. "print/u (short)-1" should print 65535
     (if shorts are 16 bits) instead of 4294967295).  */
  if (options->format != 'c'
      && (options->format != 'd' || type->is_unsigned ()))
    {
      if (len < type->length () && byte_order == MIRT_ENDIAN_BIG)
	valaddr += type->length () - len;
    }

  /* Allow LEN == 0, although I can't imagine why you'd want to print
     such a value.  */
  const kiv_byte zero = 0;
  if (len == 0)
    {
      len = 1;
      valaddr = &zero;
    }

  if (size != 0 && (options->format == 'x' || options->format == 't'))
    {
      /* Truncate to fit.  */
      unsigned newlen;
      switch (size)
	{
	case 'b':
	  newlen = 1;
	  break;
	case 'h':
	  newlen = 2;
	  break;
	case 'w':
	  newlen = 4;
	  break;
	case 'g':
	  newlen = 8;
	  break;
	default:
	  error ("Undefined output size \"%c\".", size);
	}
      if (newlen < len && byte_order == MIRT_ENDIAN_BIG)
	valaddr += len - newlen;
      len = newlen;
    }

  /* Biased range types and sub-word scalar types must be handled
     here; the value is correctly computed by unpack_long.  */
  std::vector<kiv_byte> converted_bytes;
  /* Some cases below will unpack the value again.  In the biased
     range case, we want to avoid this, so we store the unpacked value
     here for possible use later.  */
  std::optional<LONGEST> val_long;
  if ((is_fixed_point_type (type)
       && (options->format == 'o'
	   || options->format == 'x'
	   || options->format == 't'
	   || options->format == 'z'
	   || options->format == 'd'
	   || options->format == 'u'))
      || (type->code () == TYPE_CODE_RANGE && type->bounds ()->bias != 0)
      || type->bit_size_differs_p ())
    {
      val_long.emplace (unpack_long (type, valaddr));
      converted_bytes.resize (type->length ());
      store_signed_integer (converted_bytes.data (), type->length (),
			    byte_order, *val_long);
      valaddr = converted_bytes.data ();
    }

  /* Printing a non-float type as 'f' will interpret the data as if it were
     of a floating-point type of the same length, if that exists.  Otherwise,
     the data is printed as integer.  */
  char format = options->format;
  if (format == 'f' && type->code () != TYPE_CODE_FLT)
    {
      type = float_type_from_length (type);
      if (type->code () != TYPE_CODE_FLT)
	format = 0;
    }

  switch (format)
    {
    case 'o':
      print_octal_chars (stream, valaddr, len, byte_order);
      break;
    case 'd':
      print_decimal_chars (stream, valaddr, len, true, byte_order);
      break;
    case 'u':
      print_decimal_chars (stream, valaddr, len, false, byte_order);
      break;
    case 0:
      if (type->code () != TYPE_CODE_FLT)
	{
	  print_decimal_chars (stream, valaddr, len, !type->is_unsigned (),
			       byte_order);
	  break;
	}
      /* FALLTHROUGH */
    case 'f':
      type = float_type_from_length (type);
      print_floating (valaddr, type, stream);
      break;

    case 't':
      print_binary_chars (stream, valaddr, len, byte_order, size > 0,
			  options);
      break;
    case 'x':
      print_hex_chars (stream, valaddr, len, byte_order, size > 0);
      break;
    case 'z':
      print_hex_chars (stream, valaddr, len, byte_order, true);
      break;
    case 'c':
      {
	struct value_print_options opts = *options;

	LONGEST val_long_1 = (val_long.has_value () ? *val_long
			      : unpack_long (type, valaddr));

	opts.format = 0;
	if (type->is_unsigned ())
	  type = builtin_type (arch)->builtin_true_unsigned_char;
	else
	  type = builtin_type (arch)->builtin_true_char;

	value_print (value_from_longest (type, val_long_1), stream, &opts);
      }
      break;

    case 'a':
      {
	CORE_ADDR addr = (val_long.has_value () ? *val_long
			  : unpack_pointer (type, valaddr));

	print_address (arch, addr, stream);
      }
      break;

    default:
      error ("Undefined output format \"%c\".", format);
    }
}
