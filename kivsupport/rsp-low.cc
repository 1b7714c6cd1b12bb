/* Remote-protocol byte encodings.  */

#include "kivsupport/rsp-low.h"

#include "kivsupport/common-utils.h"
#include "libtorv/libtorv.h"

namespace
{

const char hexchars[] = "0123456789abcdef";

/* The protocol's escape character; the escaped byte follows XOR 0x20.  */
constexpr uint8_t escape_char = '}';

bool
needs_escape (uint8_t b)
{
  return b == '$' || b == '#' || b == '}' || b == '*';
}

int
ishex (int ch, int *val)
{
  if (!hex_p (ch))
    return 0;
  *val = hex_value (ch);
  return 1;
}

}

char *
pack_nibble (char *buf, int nibble)
{
  *buf++ = hexchars[nibble & 0x0f];
  return buf;
}

char *
pack_hex_byte (char *pkt, int byte)
{
  *pkt++ = hexchars[(byte >> 4) & 0xf];
  *pkt++ = hexchars[byte & 0xf];
  return pkt;
}

const char *
unpack_varlen_hex (const char *buff, uint64_t *result)
{
  int nibble;
  uint64_t retval = 0;

  while (ishex (*buff, &nibble))
    {
      buff++;
      retval = retval << 4;
      retval |= nibble & 0x0f;
    }
  *result = retval;
  return buff;
}

std::string
hex2str (const char *hex)
{
  return hex2str (hex, strlen (hex));
}

std::string
hex2str (const char *hex, int count)
{
  std::string ret;

  ret.reserve (count > 0 ? count : 0);
  for (int i = 0; i < count; ++i)
    {
      if (hex[0] == '\0' || hex[1] == '\0')
	break;
      ret += fromhex (hex[0]) * 16 + fromhex (hex[1]);
      hex += 2;
    }

  return ret;
}

int
bin2hex (const uint8_t *bin, char *hex, int count)
{
  int i;

  for (i = 0; i < count; i++)
    {
      *hex++ = tohex ((*bin >> 4) & 0xf);
      *hex++ = tohex (*bin++ & 0xf);
    }
  *hex = 0;
  return i;
}

int
bin2hex (kiv::array_view<const uint8_t> bin, char *hex)
{
  return bin2hex (bin.data (), hex, bin.size ());
}

std::string
bin2hex (const uint8_t *bin, int count)
{
  std::string ret;

  ret.reserve (count > 0 ? count * 2 : 0);
  for (int i = 0; i < count; ++i)
    {
      ret += tohex ((*bin >> 4) & 0xf);
      ret += tohex (*bin++ & 0xf);
    }

  return ret;
}

int
remote_escape_output (const uint8_t *buffer, int len_units, int unit_size,
		      uint8_t *out_buf, int *out_len_units, int out_maxlen)
{
  int input_unit_index, output_byte_index = 0, byte_index_in_unit;
  int number_escape_bytes_needed;

  for (input_unit_index = 0; input_unit_index < len_units;
       input_unit_index++)
    {
      const uint8_t *unit = buffer + input_unit_index * unit_size;

      number_escape_bytes_needed = 0;
      for (byte_index_in_unit = 0; byte_index_in_unit < unit_size;
	   byte_index_in_unit++)
	if (needs_escape (unit[byte_index_in_unit]))
	  number_escape_bytes_needed++;

      /* A unit is never split: stop when the whole of it does not fit.  */
      if (output_byte_index + unit_size + number_escape_bytes_needed
	  > out_maxlen)
	break;

      for (byte_index_in_unit = 0; byte_index_in_unit < unit_size;
	   byte_index_in_unit++)
	{
	  uint8_t b = unit[byte_index_in_unit];
	  if (needs_escape (b))
	    {
	      out_buf[output_byte_index++] = escape_char;
	      out_buf[output_byte_index++] = b ^ 0x20;
	    }
	  else
	    out_buf[output_byte_index++] = b;
	}
    }

  *out_len_units = input_unit_index;
  return output_byte_index;
}

int
remote_unescape_input (const uint8_t *buffer, int len, uint8_t *out_buf,
		       int out_maxlen)
{
  int input_index, output_index;
  bool escaped;

  output_index = 0;
  escaped = false;
  for (input_index = 0; input_index < len; input_index++)
    {
      uint8_t b = buffer[input_index];

      if (output_index + 1 > out_maxlen)
	error ("Received too much data from the target.");

      if (escaped)
	{
	  out_buf[output_index++] = b ^ 0x20;
	  escaped = false;
	}
      else if (b == escape_char)
	escaped = true;
      else
	out_buf[output_index++] = b;
    }

  if (escaped)
    error ("Unmatched escape character in target response.");

  return output_index;
}
