/* The C-family languages, C string literals and the C forms of
   character and string printing.  */

#include "debugger/lang/c-lang.h"

#include <cstring>

#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/charset.h"
#include "debugger/lang/cp-abi.h"
#include "debugger/lang/cp-support.h"
#include "debugger/lang/demangle.h"
#include "debugger/lang/parser-defs.h"
#include "debugger/output/ui-file.h"
#include "debugger/symtab/lookup.h"
#include "debugger/top/utils.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

const char *
c_string_charset (c_string_type kind, struct kivarch *arch)
{
  bool big = (arch != nullptr
	      && kivarch_byte_order (arch) == MIRT_ENDIAN_BIG);

  switch (kind & ~C_STRING_IS_CHAR)
    {
    case C_STRING_PLAIN:
      return target_charset (arch);
    case C_STRING_WIDE:
      return target_wide_charset (arch);
    case C_STRING_UTF16:
      return big ? "UTF-16BE" : "UTF-16LE";
    case C_STRING_UTF32:
      return big ? "UTF-32BE" : "UTF-32LE";
    }
  internal_error ("unhandled c_string_type");
}

c_string_type
classify_c_char_type (struct type *elttype, struct kivarch *arch,
		      const char **encoding)
{
  c_string_type result = C_STRING_PLAIN;

  /* Typedefs are peeled one level at a time so that a typedef named
     wchar_t is seen before its target.  */
  while (elttype != nullptr)
    {
      const char *name = elttype->name ();

      if (name == nullptr)
	break;

      if (strcmp (name, "wchar_t") == 0)
	{
	  result = C_STRING_WIDE;
	  break;
	}
      if (strcmp (name, "char16_t") == 0)
	{
	  result = C_STRING_UTF16;
	  break;
	}
      if (strcmp (name, "char32_t") == 0)
	{
	  result = C_STRING_UTF32;
	  break;
	}

      if (elttype->code () != TYPE_CODE_TYPEDEF)
	break;

      /* Resolve the typedef's target when it is not known yet.  */
      if (elttype->target_type () == nullptr)
	check_typedef (elttype);
      elttype = elttype->target_type ();
    }

  if (encoding != nullptr)
    *encoding = c_string_charset (result, arch);

  return result | C_STRING_IS_CHAR;
}

void
c_emitchar (int c, struct type *type, struct ui_file *stream, int quoter)
{
  const char *encoding;

  classify_c_char_type (type, type->arch (), &encoding);
  generic_emit_char (c, type, stream, quoter, encoding);
}

void
c_printchar (int c, struct type *type, struct ui_file *stream)
{
  c_string_type str_type = classify_c_char_type (type, type->arch (),
						 nullptr);
  switch (str_type)
    {
    case C_STRING_WIDE | C_STRING_IS_CHAR:
      kiv_putc ('L', stream);
      break;
    case C_STRING_UTF16 | C_STRING_IS_CHAR:
      kiv_putc ('u', stream);
      break;
    case C_STRING_UTF32 | C_STRING_IS_CHAR:
      kiv_putc ('U', stream);
      break;
    }

  kiv_putc ('\'', stream);
  c_emitchar (c, type, stream, '\'');
  kiv_putc ('\'', stream);
}

void
c_printstr (struct ui_file *stream, struct type *type,
	    const kiv_byte *string, unsigned int length,
	    const char *user_encoding, int force_ellipses,
	    const struct value_print_options *options)
{
  const char *type_encoding;
  const char *encoding;

  c_string_type str_type
    = classify_c_char_type (type, type->arch (), &type_encoding)
      & ~C_STRING_IS_CHAR;
  switch (str_type)
    {
    case C_STRING_WIDE:
      kiv_putc ('L', stream);
      break;
    case C_STRING_UTF16:
      kiv_putc ('u', stream);
      break;
    case C_STRING_UTF32:
      kiv_putc ('U', stream);
      break;
    }

  encoding = (user_encoding && *user_encoding) ? user_encoding
					       : type_encoding;

  generic_printstr (stream, type, string, length, encoding, force_ellipses,
		    '"', 1, options);
}

bool
c_is_string_type_p (struct type *type)
{
  return c_value_print_language.is_string_type_p (type);
}

kiv::unique_xmalloc_ptr<char>
c_canonicalize_name (const char *name)
{
  /* Canonical C++ names come with the C++ name parser.  */
  return nullptr;
}

/* Append the value VALUE as one element of TYPE to OUTPUT.  */

static void
c_emit_numeric_char (struct type *type, ULONGEST value,
		     std::vector<kiv_byte> *output)
{
  int len = type->length ();
  std::vector<kiv_byte> buf (len);
  enum mirt_endian byte_order = type_byte_order (type);
  for (int i = 0; i < len; ++i)
    {
      int idx = byte_order == MIRT_ENDIAN_BIG ? len - 1 - i : i;
      buf[idx] = value & 0xff;
      value >>= 8;
    }
  output->insert (output->end (), buf.begin (), buf.end ());
}

/* Convert one escape sequence at P (the backslash) into OUTPUT; the
   position after it.  */

static const char *
convert_escape (struct type *type, const char *dest_charset,
		const char *p, const char *limit,
		std::vector<kiv_byte> *output)
{
  /* Skip the backslash.  */
  ++p;
  if (p == limit)
    error ("Malformed escape sequence");

  switch (*p)
    {
    case '\\':
      output->push_back ('\\');
      ++p;
      break;

    case 'x':
      {
	++p;
	if (p == limit || !ISXDIGIT (*p))
	  error ("\\x used with no following hex digits.");
	ULONGEST value = 0;
	while (p < limit && ISXDIGIT (*p))
	  {
	    value = value * 16 + fromhex (*p);
	    ++p;
	  }
	c_emit_numeric_char (type, value, output);
      }
      break;

    case '0': case '1': case '2': case '3':
    case '4': case '5': case '6': case '7':
      {
	ULONGEST value = 0;
	for (int i = 0; i < 3 && p < limit && ISDIGIT (*p) && *p != '8'
			&& *p != '9'; ++i)
	  {
	    value = value * 8 + fromhex (*p);
	    ++p;
	  }
	c_emit_numeric_char (type, value, output);
      }
      break;

    case 'u':
    case 'U':
      {
	int length = *p == 'u' ? 4 : 8;
	++p;
	if (p == limit || !ISXDIGIT (*p))
	  error ("\\u used with no following hex digits");
	unsigned long value = 0;
	for (int i = 0; i < length && p < limit && ISXDIGIT (*p); ++i)
	  {
	    value = value * 16 + fromhex (*p);
	    ++p;
	  }
	kiv_byte bytes[4];
	bytes[0] = (value >> 24) & 0xff;
	bytes[1] = (value >> 16) & 0xff;
	bytes[2] = (value >> 8) & 0xff;
	bytes[3] = value & 0xff;
	convert_between_encodings ("UTF-32BE", dest_charset, bytes, 4, 4,
				   output, TRANSLITERATE_NONE);
      }
      break;

    default:
      /* The backslash is dropped; the character begins the next run.  */
      break;
    }

  return p;
}

/* Convert the piece [DATA, DATA + LEN) of a literal into OUTPUT.  */

static void
parse_one_string (std::vector<kiv_byte> *output, const char *data, int len,
		  const char *dest_charset, struct type *type)
{
  const char *limit = data + len;

  while (data < limit)
    {
      const char *p = data;

      /* A run without backslashes.  */
      while (p < limit && *p != '\\')
	++p;

      convert_between_encodings (host_charset (), dest_charset,
				 (const kiv_byte *) data, p - data, 1,
				 output, TRANSLITERATE_NONE);

      if (p == limit)
	break;

      data = convert_escape (type, dest_charset, p, limit, output);
    }
}

namespace expr
{

struct value *
c_string_operation::evaluate (struct type *expect_type,
			      struct expression *exp, enum noside noside)
{
  struct value *result;
  c_string_type dest_type;
  const char *dest_charset;
  int satisfy_expected = 0;

  std::vector<kiv_byte> output;

  dest_type = std::get<0> (m_storage);

  struct type *type = nullptr;
  switch (dest_type & ~C_STRING_IS_CHAR)
    {
    case C_STRING_PLAIN:
      type = language_string_char_type (exp->language_defn, exp->arch);
      break;
    case C_STRING_WIDE:
      type = lookup_typename (exp->language_defn, "wchar_t", nullptr, 0);
      break;
    case C_STRING_UTF16:
      type = lookup_typename (exp->language_defn, "char16_t", nullptr, 0);
      break;
    case C_STRING_UTF32:
      type = lookup_typename (exp->language_defn, "char32_t", nullptr, 0);
      break;
    default:
      internal_error ("unhandled c_string_type");
    }

  /* A literal filling an array of integers or characters takes the
     array's element type.  */
  if (expect_type && expect_type->code () == TYPE_CODE_ARRAY)
    {
      struct type *element_type
	= check_typedef (expect_type->target_type ());

      if (element_type->code () == TYPE_CODE_INT
	  || element_type->code () == TYPE_CODE_CHAR)
	{
	  type = element_type;
	  satisfy_expected = 1;
	}
    }

  dest_charset = c_string_charset (dest_type, exp->arch);

  for (const std::string &item : std::get<1> (m_storage))
    parse_one_string (&output, item.c_str (), item.size (),
		      dest_charset, type);

  if ((dest_type & C_STRING_IS_CHAR) != 0)
    {
      LONGEST value;

      if (output.size () != type->length ())
	error ("Could not convert character "
	       "constant to target character set");
      value = unpack_long (type, output.data ());
      result = value_from_longest (type, value);
    }
  else
    {
      int element_size = type->length ();

      if (satisfy_expected)
	{
	  LONGEST low_bound, high_bound;

	  if (!get_discrete_bounds (expect_type->index_type (),
				    &low_bound, &high_bound))
	    {
	      low_bound = 0;
	      high_bound = (expect_type->length () / element_size) - 1;
	    }
	  if ((LONGEST) (output.size () / element_size)
	      > high_bound - low_bound + 1)
	    error ("Too many array elements");

	  result = value::allocate (expect_type);
	  memset (result->contents_raw ().data (), 0,
		  expect_type->length ());
	  memcpy (result->contents_raw ().data (), output.data (),
		  output.size ());
	}
      else
	result = value_cstring (output.data (), output.size () / element_size,
				type);
    }
  return result;
}

} // namespace expr

void
c_language_arch_info (struct kivarch *arch, struct language_arch_info *lai)
{
  const struct builtin_type *builtin = builtin_type (arch);

  lai->add_primitive_type (builtin->builtin_int);
  lai->add_primitive_type (builtin->builtin_long);
  lai->add_primitive_type (builtin->builtin_short);
  lai->add_primitive_type (builtin->builtin_char);
  lai->add_primitive_type (builtin->builtin_float);
  lai->add_primitive_type (builtin->builtin_double);
  lai->add_primitive_type (builtin->builtin_void);
  lai->add_primitive_type (builtin->builtin_long_long);
  lai->add_primitive_type (builtin->builtin_signed_char);
  lai->add_primitive_type (builtin->builtin_unsigned_char);
  lai->add_primitive_type (builtin->builtin_unsigned_short);
  lai->add_primitive_type (builtin->builtin_unsigned_int);
  lai->add_primitive_type (builtin->builtin_unsigned_long);
  lai->add_primitive_type (builtin->builtin_unsigned_long_long);
  lai->add_primitive_type (builtin->builtin_long_double);
  lai->add_primitive_type (builtin->builtin_complex);
  lai->add_primitive_type (builtin->builtin_double_complex);
  lai->add_primitive_type (builtin->builtin_decfloat);
  lai->add_primitive_type (builtin->builtin_decdouble);
  lai->add_primitive_type (builtin->builtin_declong);

  lai->set_string_char_type (builtin->builtin_char);
  lai->set_bool_type (builtin->builtin_int);
}

/* The C language.  */

class c_language : public language_defn
{
public:
  c_language ()
    : language_defn (language_c)
  {
  }

  const char *name () const override
  { return "c"; }

  const char *natural_name () const override
  { return "C"; }

  const std::vector<const char *> &filename_extensions () const override
  {
    static const std::vector<const char *> extensions = { ".c" };
    return extensions;
  }

  void language_arch_info (struct kivarch *arch,
			   struct language_arch_info *lai) const override
  {
    c_language_arch_info (arch, lai);
  }

  bool can_print_type_offsets () const override
  { return true; }

  void print_type (struct type *type, const char *varstring,
		   struct ui_file *stream, int show, int level,
		   const struct type_print_options *flags) const override
  {
    c_print_type (type, varstring, stream, show, level, flags);
  }

  bool store_sym_names_in_linkage_form_p () const override
  { return true; }

  int macro_expansion () const override
  { return 1; }
};

static c_language c_language_defn;

/* The C++ language.  */

class cplus_language : public language_defn
{
public:
  cplus_language ()
    : language_defn (language_cplus)
  {
  }

  const char *name () const override
  { return "c++"; }

  const char *natural_name () const override
  { return "C++"; }

  const char *get_digit_separator () const override
  { return "\'"; }

  struct language_pass_by_ref_info pass_by_reference_info
    (struct type *type) const override
  {
    return cp_pass_by_reference (type);
  }

  CORE_ADDR skip_trampoline (const frame_info_ptr &fi,
			     CORE_ADDR pc) const override
  {
    return cplus_skip_trampoline (fi, pc);
  }

  unsigned int search_name_hash (const char *name) const override
  {
    return cp_search_name_hash (name);
  }

  const std::vector<const char *> &filename_extensions () const override
  {
    static const std::vector<const char *> extensions
      = { ".C", ".cc", ".cp", ".cpp", ".cxx", ".c++" };
    return extensions;
  }

  void language_arch_info (struct kivarch *arch,
			   struct language_arch_info *lai) const override
  {
    const struct builtin_type *builtin = builtin_type (arch);

    lai->add_primitive_type (builtin->builtin_int);
    lai->add_primitive_type (builtin->builtin_long);
    lai->add_primitive_type (builtin->builtin_short);
    lai->add_primitive_type (builtin->builtin_char);
    lai->add_primitive_type (builtin->builtin_float);
    lai->add_primitive_type (builtin->builtin_double);
    lai->add_primitive_type (builtin->builtin_void);
    lai->add_primitive_type (builtin->builtin_long_long);
    lai->add_primitive_type (builtin->builtin_signed_char);
    lai->add_primitive_type (builtin->builtin_unsigned_char);
    lai->add_primitive_type (builtin->builtin_unsigned_short);
    lai->add_primitive_type (builtin->builtin_unsigned_int);
    lai->add_primitive_type (builtin->builtin_unsigned_long);
    lai->add_primitive_type (builtin->builtin_unsigned_long_long);
    lai->add_primitive_type (builtin->builtin_long_double);
    lai->add_primitive_type (builtin->builtin_complex);
    lai->add_primitive_type (builtin->builtin_double_complex);
    lai->add_primitive_type (builtin->builtin_bool);
    lai->add_primitive_type (builtin->builtin_decfloat);
    lai->add_primitive_type (builtin->builtin_decdouble);
    lai->add_primitive_type (builtin->builtin_declong);
    lai->add_primitive_type (builtin->builtin_char16);
    lai->add_primitive_type (builtin->builtin_char32);
    lai->add_primitive_type (builtin->builtin_wchar);

    lai->set_string_char_type (builtin->builtin_char);
    lai->set_bool_type (builtin->builtin_bool, "bool");
  }

  bool sniff_from_mangled_name
    (const char *mangled,
     kiv::unique_xmalloc_ptr<char> *demangled) const override
  {
    kiv::unique_xmalloc_ptr<char> result
      = kiv_demangle (mangled, DEMANGLE_PARAMS | DEMANGLE_ANSI);
    bool found = result != nullptr;
    if (demangled != nullptr)
      *demangled = std::move (result);
    return found;
  }

  kiv::unique_xmalloc_ptr<char> demangle_symbol (const char *mangled,
						 int options) const override
  {
    return kiv_demangle (mangled, options);
  }

  bool can_print_type_offsets () const override
  { return true; }

  void print_type (struct type *type, const char *varstring,
		   struct ui_file *stream, int show, int level,
		   const struct type_print_options *flags) const override
  {
    c_print_type (type, varstring, stream, show, level, flags);
  }

  const char *name_of_this () const override
  { return "this"; }

  int macro_expansion () const override
  { return 1; }

protected:
  symbol_name_matcher_ftype *get_symbol_name_matcher_inner
    (const lookup_name_info &lookup_name) const override
  {
    return cp_get_symbol_name_matcher (lookup_name);
  }
};

static cplus_language cplus_language_defn;

/* Assembly.  */

class asm_language : public language_defn
{
public:
  asm_language ()
    : language_defn (language_asm)
  {
  }

  const char *name () const override
  { return "asm"; }

  const char *natural_name () const override
  { return "Assembly"; }

  const std::vector<const char *> &filename_extensions () const override
  {
    static const std::vector<const char *> extensions
      = { ".s", ".sx", ".S" };
    return extensions;
  }

  void language_arch_info (struct kivarch *arch,
			   struct language_arch_info *lai) const override
  {
    c_language_arch_info (arch, lai);
  }

  bool can_print_type_offsets () const override
  { return true; }

  void print_type (struct type *type, const char *varstring,
		   struct ui_file *stream, int show, int level,
		   const struct type_print_options *flags) const override
  {
    c_print_type (type, varstring, stream, show, level, flags);
  }

  bool store_sym_names_in_linkage_form_p () const override
  { return true; }

  int macro_expansion () const override
  { return 1; }
};

static asm_language asm_language_defn;

/* The language of code without debug information.  */

class minimal_language : public language_defn
{
public:
  minimal_language ()
    : language_defn (language_minimal)
  {
  }

  const char *name () const override
  { return "minimal"; }

  const char *natural_name () const override
  { return "Minimal"; }

  void language_arch_info (struct kivarch *arch,
			   struct language_arch_info *lai) const override
  {
    c_language_arch_info (arch, lai);
  }

  bool can_print_type_offsets () const override
  { return true; }

  void print_type (struct type *type, const char *varstring,
		   struct ui_file *stream, int show, int level,
		   const struct type_print_options *flags) const override
  {
    c_print_type (type, varstring, stream, show, level, flags);
  }

  bool store_sym_names_in_linkage_form_p () const override
  { return true; }

  int macro_expansion () const override
  { return 1; }
};

static minimal_language minimal_language_defn;
