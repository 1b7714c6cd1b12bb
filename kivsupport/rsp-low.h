/* Byte-level encodings of the remote serial protocol: hexadecimal
   packing of bytes and numbers, and the escaping of binary packet
   data.  */

#ifndef KIVSUPPORT_RSP_LOW_H
#define KIVSUPPORT_RSP_LOW_H

#include <cstdint>
#include <string>

#include "kivsupport/array-view.h"

/* Write the digit for the low four bits of NIBBLE at BUF; return the
   position after it.  */
extern char *pack_nibble (char *buf, int nibble);

/* Write BYTE as two digits at PKT; return the position after them.  */
extern char *pack_hex_byte (char *pkt, int byte);

/* Read hex digits at BUFF into *RESULT; return the first non-digit.  */
extern const char *unpack_varlen_hex (const char *buff, uint64_t *result);

/* Up to COUNT bytes from the hex digit pairs at HEX.  */
extern std::string hex2str (const char *hex, int count);
extern std::string hex2str (const char *hex);

/* Two digits per byte of BIN into HEX, then a terminating zero.  Returns
   the bytes converted.  */
extern int bin2hex (const uint8_t *bin, char *hex, int count);
extern int bin2hex (kiv::array_view<const uint8_t> bin, char *hex);
extern std::string bin2hex (const uint8_t *bin, int count);

/* Escape whole units of UNIT_SIZE bytes from BUFFER (LEN_UNITS of them)
   into OUT_BUF, writing at most OUT_MAXLEN bytes.  Stores the units
   consumed in *OUT_LEN_UNITS; returns the bytes written.  */
extern int remote_escape_output (const uint8_t *buffer, int len_units,
				 int unit_size, uint8_t *out_buf,
				 int *out_len_units, int out_maxlen);

/* Undo the escaping of LEN bytes at BUFFER into OUT_BUF, which holds
   OUT_MAXLEN bytes; returns the bytes written.  */
extern int remote_unescape_input (const uint8_t *buffer, int len,
				  uint8_t *out_buf, int out_maxlen);

#endif /* KIVSUPPORT_RSP_LOW_H */
