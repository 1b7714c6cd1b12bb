/* Character sets: the host and target character sets and conversion
   between encodings.  */

#ifndef DEBUGGER_LANG_CHARSET_H
#define DEBUGGER_LANG_CHARSET_H

#include <vector>

#include "debugger/kivarch/extract-store-integer.h"
#include "kivsupport/print-utils.h"

struct kivarch;

/* The host character set's name.  */
extern const char *host_charset ();

/* The target character set and wide character set of ARCH.  */
extern const char *target_charset (struct kivarch *arch);
extern const char *target_wide_charset (struct kivarch *arch);

/* What to do with a character the destination set cannot hold.  */
enum transliterations
{
  /* Raise an error.  */
  TRANSLITERATE_NONE,

  /* Write its bytes as octal escapes.  */
  TRANSLITERATE_OCTAL,
};

/* The automatic target and wide character sets of architectures that
   define none of their own.  */
extern const char *default_auto_charset ();
extern const char *default_auto_wide_charset ();

/* The control character of the letter C: "?" gives 127.  */
extern char host_letter_to_control_character (char c);

/* Convert the NUM_BYTES bytes at BYTES, characters of WIDTH bytes in
   FROM, to TO, appending to OUTPUT.  */
extern void convert_between_encodings (const char *from, const char *to,
				       const kiv_byte *bytes,
				       unsigned int num_bytes, int width,
				       std::vector<kiv_byte> *output,
				       enum transliterations translit);

#endif /* DEBUGGER_LANG_CHARSET_H */
