/* Character sets: the host, target and target wide sets, their
   settings, and conversion between them with the C library's iconv.  */

#include "debugger/lang/charset.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <string>

#include "debugger/cli/command.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

/* The names offered by the settings.  The C library converts between
   many more but cannot list them; these are the common ones.  */
static const char *const charset_enum[] =
{
  "auto",
  "ASCII",
  "ANSI_X3.4-1968",
  "UTF-8",
  "ISO-8859-1",
  "ISO-8859-15",
  "CP1252",
  "EBCDIC-US",
  "IBM1047",
  "UTF-16",
  "UTF-16BE",
  "UTF-16LE",
  "UTF-32",
  "UTF-32BE",
  "UTF-32LE",
  "UCS-2",
  "UCS-2BE",
  "UCS-2LE",
  "UCS-4",
  "UCS-4BE",
  "UCS-4LE",
  nullptr
};

static const char *host_charset_name = "auto";
static const char *target_charset_name = "auto";
static const char *target_wide_charset_name = "auto";

/* The host's own character set, as the locale says.  */
static std::string auto_host_charset_name;

static const char *
auto_host_charset ()
{
  if (auto_host_charset_name.empty ())
    {
      const char *n = nl_langinfo (CODESET);
      if (n == nullptr || *n == '\0' || strcmp (n, "646") == 0)
	n = "ASCII";
      auto_host_charset_name = n;
    }
  return auto_host_charset_name.c_str ();
}

const char *
default_auto_charset ()
{
  return auto_host_charset ();
}

const char *
default_auto_wide_charset ()
{
  return "UTF-32";
}

const char *
host_charset ()
{
  if (strcmp (host_charset_name, "auto") == 0)
    return auto_host_charset ();
  return host_charset_name;
}

const char *
target_charset (struct kivarch *arch)
{
  if (strcmp (target_charset_name, "auto") == 0)
    return default_auto_charset ();
  return target_charset_name;
}

/* The wide set of the last architecture asked about, with its
   little- and big-endian names.  */
static struct kivarch *be_le_arch;
static const char *wide_name_le;
static const char *wide_name_be;

static void
reset_wide_cache ()
{
  be_le_arch = nullptr;
  wide_name_le = nullptr;
  wide_name_be = nullptr;
}

const char *
target_wide_charset (struct kivarch *arch)
{
  const char *name = (strcmp (target_wide_charset_name, "auto") == 0
		      ? default_auto_wide_charset ()
		      : target_wide_charset_name);

  if (arch != be_le_arch)
    {
      be_le_arch = arch;
      wide_name_le = nullptr;
      wide_name_be = nullptr;
      size_t len = strlen (name);
      for (int i = 0; charset_enum[i] != nullptr; ++i)
	if (strncmp (name, charset_enum[i], len) == 0)
	  {
	    const char *rest = charset_enum[i] + len;
	    if (strcmp (rest, "LE") == 0)
	      wide_name_le = charset_enum[i];
	    else if (strcmp (rest, "BE") == 0)
	      wide_name_be = charset_enum[i];
	  }
    }

  bool big = arch != nullptr && kivarch_byte_order (arch) == MIRT_ENDIAN_BIG;
  if (big && wide_name_be != nullptr)
    return wide_name_be;
  if (!big && wide_name_le != nullptr)
    return wide_name_le;
  return name;
}

char
host_letter_to_control_character (char c)
{
  if (c == '?')
    return 0177;
  return c & 0237;
}

/* An iconv descriptor closed at the end of a scope.  */

class scoped_iconv
{
public:
  scoped_iconv (const char *to, const char *from)
    : m_desc (iconv_open (to, from))
  {
  }

  ~scoped_iconv ()
  {
    if (m_desc != (iconv_t) -1)
      iconv_close (m_desc);
  }

  scoped_iconv (const scoped_iconv &) = delete;
  scoped_iconv &operator= (const scoped_iconv &) = delete;

  iconv_t get () const
  { return m_desc; }

private:
  iconv_t m_desc;
};

void
convert_between_encodings (const char *from, const char *to,
			   const kiv_byte *bytes, unsigned int num_bytes,
			   int width, std::vector<kiv_byte> *output,
			   enum transliterations translit)
{
  if (strcmp (from, to) == 0)
    {
      output->insert (output->end (), bytes, bytes + num_bytes);
      return;
    }

  scoped_iconv desc (to, from);
  if (desc.get () == (iconv_t) -1)
    perror_with_name ("Converting character sets");

  char *inp = (char *) bytes;
  size_t inleft = num_bytes;
  size_t chunk = num_bytes > 0 ? num_bytes : 1;
  while (inleft > 0)
    {
      std::vector<char> outbuf (chunk);
      char *outp = outbuf.data ();
      size_t outleft = chunk;
      size_t r = iconv (desc.get (), &inp, &inleft, &outp, &outleft);
      output->insert (output->end (), (kiv_byte *) outbuf.data (),
		      (kiv_byte *) outp);
      if (r != (size_t) -1)
	continue;

      int err = errno == ENOENT ? EILSEQ : errno;
      switch (err)
	{
	case E2BIG:
	  chunk *= 2;
	  break;

	case EILSEQ:
	  if (translit == TRANSLITERATE_NONE)
	    error ("Could not convert character "
		   "to `%s' character set", to);

	  /* The character's bytes as octal escapes.  */
	  for (int i = 0; i < width && inleft > 0; ++i)
	    {
	      char octal[5];
	      xsnprintf (octal, sizeof (octal), "\\%.3o",
			 (unsigned) (kiv_byte) *inp);
	      output->insert (output->end (), octal, octal + 4);
	      ++inp;
	      --inleft;
	    }
	  break;

	case EINVAL:
	  /* An incomplete character at the end is dropped.  */
	  inleft = 0;
	  break;

	default:
	  perror_with_name ("Internal error while converting character "
			    "sets");
	}
    }
}

/* Whether conversions from the host set to the target sets of ARCH can
   be made.  */

static void
check_charset_conversions (struct kivarch *arch)
{
  const char *host = host_charset ();
  const char *wide = target_wide_charset (arch);
  const char *target = target_charset (arch);

  {
    scoped_iconv desc (wide, host);
    if (desc.get () == (iconv_t) -1)
      error ("Cannot convert between character sets `%s' and `%s'",
	     wide, host);
  }
  {
    scoped_iconv desc (target, host);
    if (desc.get () == (iconv_t) -1)
      error ("Cannot convert between character sets `%s' and `%s'",
	     target, host);
  }

  reset_wide_cache ();
}

static void
show_host_charset_name (struct ui_file *file, int from_tty,
			struct cmd_list_element *c, const char *value)
{
  if (strcmp (value, "auto") == 0)
    kiv_printf (file,
		"The host character set is \"auto; currently %s\".\n",
		auto_host_charset ());
  else
    kiv_printf (file, "The host character set is \"%s\".\n", value);
}

static void
show_target_charset_name (struct ui_file *file, int from_tty,
			  struct cmd_list_element *c, const char *value)
{
  if (strcmp (value, "auto") == 0)
    kiv_printf (file,
		"The target character set is \"auto; currently %s\".\n",
		default_auto_charset ());
  else
    kiv_printf (file, "The target character set is \"%s\".\n", value);
}

static void
show_target_wide_charset_name (struct ui_file *file, int from_tty,
			       struct cmd_list_element *c, const char *value)
{
  if (strcmp (value, "auto") == 0)
    kiv_printf (file,
		"The target wide character set is \"auto; currently %s\".\n",
		default_auto_wide_charset ());
  else
    kiv_printf (file, "The target wide character set is \"%s\".\n", value);
}

static void
show_charset (struct ui_file *file, int from_tty,
	      struct cmd_list_element *c, const char *value)
{
  show_host_charset_name (file, from_tty, c, host_charset_name);
  show_target_charset_name (file, from_tty, c, target_charset_name);
  show_target_wide_charset_name (file, from_tty, c,
				 target_wide_charset_name);
}

static void
set_charset_sfunc (const char *charset, int from_tty,
		   struct cmd_list_element *c)
{
  /* CAREFUL: set the target charset here as well.  */
  target_charset_name = host_charset_name;
  check_charset_conversions (get_current_arch ());
}

static void
set_host_charset_sfunc (const char *charset, int from_tty,
			struct cmd_list_element *c)
{
  check_charset_conversions (get_current_arch ());
}

static void
set_target_charset_sfunc (const char *charset, int from_tty,
			  struct cmd_list_element *c)
{
  check_charset_conversions (get_current_arch ());
}

static void
set_target_wide_charset_sfunc (const char *charset, int from_tty,
			       struct cmd_list_element *c)
{
  check_charset_conversions (get_current_arch ());
}

void _initialize_charset ();
void
_initialize_charset ()
{
  kiv_assert (strcmp (host_charset_name, "auto") == 0);
  kiv_assert (strcmp (target_charset_name, "auto") == 0);
  kiv_assert (strcmp (target_wide_charset_name, "auto") == 0);

  add_setshow_enum_cmd ("charset", class_support,
			charset_enum, &host_charset_name,
			"Set the host and target character sets.",
			"Show the host and target character sets.",
			"The `host character set' is the one used by the "
			"system KIV is running on.\n"
			"The `target character set' is the one used by the "
			"program being debugged.\n"
			"You may only use supersets of ASCII for your host "
			"character set; KIV does\n"
			"not support any others.\n"
			"To see a list of the character sets KIV supports, "
			"type `set charset <TAB>'.",
			set_charset_sfunc,
			show_charset,
			&setlist, &showlist);

  add_setshow_enum_cmd ("host-charset", class_support,
			charset_enum, &host_charset_name,
			"Set the host character set.",
			"Show the host character set.",
			"The `host character set' is the one used by the "
			"system KIV is running on.\n"
			"You may only use supersets of ASCII for your host "
			"character set; KIV does\n"
			"not support any others.\n"
			"To see a list of the character sets KIV supports, "
			"type `set host-charset <TAB>'.",
			set_host_charset_sfunc,
			show_host_charset_name,
			&setlist, &showlist);

  add_setshow_enum_cmd ("target-charset", class_support,
			charset_enum, &target_charset_name,
			"Set the target character set.",
			"Show the target character set.",
			"The `target character set' is the one used by the "
			"program being debugged.\n"
			"KIV translates characters and strings between the "
			"host and target\n"
			"character sets as needed.\n"
			"To see a list of the character sets KIV supports, "
			"type `set target-charset'<TAB>",
			set_target_charset_sfunc,
			show_target_charset_name,
			&setlist, &showlist);

  add_setshow_enum_cmd ("target-wide-charset", class_support,
			charset_enum, &target_wide_charset_name,
			"Set the target wide character set.",
			"Show the target wide character set.",
			"The `target wide character set' is the one used by "
			"the program being debugged.\n"
			"In particular it is the encoding used by "
			"`wchar_t'.\n"
			"KIV translates characters and strings between the "
			"host and target\n"
			"character sets as needed.\n"
			"To see a list of the character sets KIV supports, "
			"type\n"
			"`set target-wide-charset'<TAB>",
			set_target_wide_charset_sfunc,
			show_target_wide_charset_name,
			&setlist, &showlist);
}
