/* The System V x86-64 calling convention: classification of types and
   the transfer of return values.  */

#include "debugger/tdep/amd64-tdep.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "debugger/kivarch/regcache.h"
#include "debugger/lang/language.h"
#include "debugger/target/target.h"
#include "debugger/top/utils.h"
#include "debugger/values/type.h"
#include "debugger/values/valops.h"
#include "debugger/values/value.h"
#include "kivsupport/errors.h"

/* Classify TYPE into the pair of classes, only for scalar types.  */
static void amd64_classify_aggregate (struct type *type,
				      enum amd64_reg_class theclass[2]);

/* Whether TYPE is one of the integer-like types.  */
static bool
amd64_integer_like_p (struct type *type)
{
  switch (type->code ())
    {
    case TYPE_CODE_PTR:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_INT:
    case TYPE_CODE_RANGE:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_REF:
    case TYPE_CODE_RVALUE_REF:
      return true;
    default:
      return false;
    }
}

/* The merge of two classes of the same eightbyte.  */
static enum amd64_reg_class
amd64_merge_classes (enum amd64_reg_class class1,
		     enum amd64_reg_class class2)
{
  /* Rule (a): If both classes are equal, this is the resulting class.  */
  if (class1 == class2)
    return class1;

  /* Rule (b): If one of the classes is NO_CLASS, the resulting class is
     the other class.  */
  if (class1 == AMD64_NO_CLASS)
    return class2;
  if (class2 == AMD64_NO_CLASS)
    return class1;

  /* Rule (c): If one of the classes is MEMORY, the result is MEMORY.  */
  if (class1 == AMD64_MEMORY || class2 == AMD64_MEMORY)
    return AMD64_MEMORY;

  /* Rule (d): If one of the classes is INTEGER, the result is INTEGER.  */
  if (class1 == AMD64_INTEGER || class2 == AMD64_INTEGER)
    return AMD64_INTEGER;

  /* Rule (e): If one of the classes is X87, X87UP, COMPLEX_X87 class,
     MEMORY is used as class.  */
  if (class1 == AMD64_X87 || class1 == AMD64_X87UP
      || class1 == AMD64_COMPLEX_X87 || class2 == AMD64_X87
      || class2 == AMD64_X87UP || class2 == AMD64_COMPLEX_X87)
    return AMD64_MEMORY;

  /* Rule (f): Otherwise class SSE is used.  */
  return AMD64_SSE;
}

/* Whether TYPE has a field placed off its natural alignment.  */
static bool
amd64_has_unaligned_fields (struct type *type)
{
  if (type->code () == TYPE_CODE_STRUCT
      || type->code () == TYPE_CODE_UNION)
    {
      for (int i = 0; i < (int) type->num_fields (); i++)
	{
	  struct field &field = type->field (i);
	  struct type *subtype = check_typedef (field.type ());

	  /* Ignore static fields, empty fields (for example nested empty
	     structures), and bitfields (these are handled by the
	     caller).  */
	  if (field.is_static ()
	      || (field.bitsize () == 0 && subtype->length () == 0)
	      || field.bitsize () != 0)
	    continue;

	  int bitpos = field.loc_bitpos ();

	  if (bitpos % 8 != 0)
	    return true;

	  int align = type_align (subtype);
	  if (align == 0)
	    error ("could not determine alignment of type");

	  int bytepos = bitpos / 8;
	  if (bytepos % align != 0)
	    return true;

	  if (amd64_has_unaligned_fields (subtype))
	    return true;
	}
    }

  return false;
}

/* Merge the classes of field I of TYPE, at BITOFFSET bits into the
   enclosing aggregate, into THECLASS.  */
static void
amd64_classify_aggregate_field (struct type *type, int i,
				enum amd64_reg_class theclass[2],
				unsigned int bitoffset)
{
  struct type *subtype = check_typedef (type->field (i).type ());
  enum amd64_reg_class subclass[2];
  int bitsize = type->field (i).bitsize ();

  if (bitsize == 0)
    bitsize = subtype->length () * 8;

  /* Ignore static fields, or empty fields, for example nested empty
     structures.  */
  if (type->field (i).is_static () || bitsize == 0)
    return;

  int bitpos = bitoffset + type->field (i).loc_bitpos ();
  int pos = bitpos / 64;
  int endpos = (bitpos + bitsize - 1) / 64;

  if (subtype->code () == TYPE_CODE_STRUCT
      || subtype->code () == TYPE_CODE_UNION)
    {
      /* Each field of an object is classified recursively.  */
      for (int j = 0; j < (int) subtype->num_fields (); j++)
	amd64_classify_aggregate_field (subtype, j, theclass, bitpos);
      return;
    }

  kiv_assert (pos == 0 || pos == 1);

  amd64_classify (subtype, subclass);
  theclass[pos] = amd64_merge_classes (theclass[pos], subclass[0]);
  if (bitsize <= 64 && pos == 0 && endpos == 1)
    /* This is a bit field that starts in the first eightbyte and ends in
       the second.  Update the second eightbyte too.  */
    theclass[1] = amd64_merge_classes (theclass[1], subclass[0]);
  if (pos == 0)
    theclass[1] = amd64_merge_classes (theclass[1], subclass[1]);
}

static void
amd64_classify_aggregate (struct type *type,
			  enum amd64_reg_class theclass[2])
{
  /* 1. If the size of an object is larger than two eightbytes, or it has
	unaligned fields, it has class memory.

     2. If a C++ object is non-trivial for the purpose of calls, it is
	passed by invisible reference.  */
  if (type->dyn_prop (DYN_PROP_BYTE_SIZE) != nullptr
      || type->length () > 16
      || !language_pass_by_reference (type).trivially_copyable
      || amd64_has_unaligned_fields (type))
    {
      theclass[0] = theclass[1] = AMD64_MEMORY;
      return;
    }

  /* 3. Each field of an object is classified recursively so that always
	two fields are considered.  The resulting class is calculated
	according to the classes of the fields in the eightbyte.  */
  theclass[0] = theclass[1] = AMD64_NO_CLASS;

  if (type->code () == TYPE_CODE_ARRAY)
    {
      struct type *subtype = check_typedef (type->target_type ());

      /* All fields in an array have the same type.  */
      amd64_classify (subtype, theclass);
      if (type->length () > 8 && theclass[1] == AMD64_NO_CLASS)
	theclass[1] = theclass[0];
    }
  else
    {
      /* Structure or union.  */
      kiv_assert (type->code () == TYPE_CODE_STRUCT
		  || type->code () == TYPE_CODE_UNION);

      for (int i = 0; i < (int) type->num_fields (); i++)
	amd64_classify_aggregate_field (type, i, theclass, 0);
    }

  /* 4. Then a post merger cleanup is done.  */

  /* Rule (a): If one of the classes is MEMORY, the whole argument is
     passed in memory.  */
  if (theclass[0] == AMD64_MEMORY || theclass[1] == AMD64_MEMORY)
    theclass[0] = theclass[1] = AMD64_MEMORY;

  /* Rule (b): If SSEUP is not preceded by SSE, it is converted to
     SSE.  */
  if (theclass[0] == AMD64_SSEUP)
    theclass[0] = AMD64_SSE;
  if (theclass[1] == AMD64_SSEUP && theclass[0] != AMD64_SSE)
    theclass[1] = AMD64_SSE;
}

void
amd64_classify (struct type *type, enum amd64_reg_class theclass[2])
{
  enum type_code code = type->code ();
  int len = type->length ();

  theclass[0] = theclass[1] = AMD64_NO_CLASS;

  /* Arguments of types (signed and unsigned) _Bool, char, short, int,
     long, long long, and pointers are in the INTEGER class.  Similarly,
     range types, used by languages such as Ada, are also in the INTEGER
     class.  */
  if (amd64_integer_like_p (type)
      && (len == 1 || len == 2 || len == 4 || len == 8))
    theclass[0] = AMD64_INTEGER;

  /* __int128 and its unsigned twin are two INTEGER eightbytes, as the
     psABI classes them.  */
  else if (code == TYPE_CODE_INT && len == 16)
    theclass[0] = theclass[1] = AMD64_INTEGER;

  /* Arguments of types _Float16, float, double, _Decimal32, _Decimal64
     and __m64 are in class SSE.  */
  else if ((code == TYPE_CODE_FLT || code == TYPE_CODE_DECFLOAT)
	   && (len == 2 || len == 4 || len == 8))
    theclass[0] = AMD64_SSE;

  /* Arguments of types __float128, _Decimal128 and __m128 are split into
     two halves.  The least significant ones belong to class SSE, the
     most significant one to class SSEUP.  */
  else if (code == TYPE_CODE_DECFLOAT && len == 16)
    theclass[0] = AMD64_SSE, theclass[1] = AMD64_SSEUP;

  /* The 64-bit mantissa of arguments of type long double belongs to
     class X87, the 16-bit exponent plus 6 bytes of padding belongs to
     class X87UP.  */
  else if (code == TYPE_CODE_FLT && len == 16)
    theclass[0] = AMD64_X87, theclass[1] = AMD64_X87UP;

  /* Arguments of complex T where T is one of the types _Float16, float
     or double get treated as if they are implemented as:

     struct complexT {
       T real;
       T imag;
     };  */
  else if (code == TYPE_CODE_COMPLEX && (len == 8 || len == 4))
    theclass[0] = AMD64_SSE;
  else if (code == TYPE_CODE_COMPLEX && len == 16)
    theclass[0] = theclass[1] = AMD64_SSE;

  /* A variable of type complex long double is classified as type
     COMPLEX_X87.  */
  else if (code == TYPE_CODE_COMPLEX && len == 32)
    theclass[0] = AMD64_COMPLEX_X87;

  /* Aggregates.  */
  else if (code == TYPE_CODE_ARRAY || code == TYPE_CODE_STRUCT
	   || code == TYPE_CODE_UNION)
    amd64_classify_aggregate (type, theclass);
}

/* The x87 function-return set-up: TOP = 7 and only R7 valid.  */
static void
amd64_i387_return_value (struct kivarch *kivarch, struct regcache *regcache)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  ULONGEST fstat;

  regcache_raw_read_unsigned (regcache, tdep->st0_regnum + 9, &fstat);
  fstat |= (7 << 11);
  regcache_raw_write_unsigned (regcache, tdep->st0_regnum + 9, fstat);

  regcache_raw_write_unsigned (regcache, tdep->st0_regnum + 10, 0x3fff);
}

enum return_value_convention
amd64_return_value (struct kivarch *kivarch, struct value *function,
		    struct type *type, struct regcache *regcache,
		    struct value **read_value, const kiv_byte *writebuf)
{
  enum amd64_reg_class theclass[2];
  int len = type->length ();
  static const int integer_regnum[] = { AMD64_RAX_REGNUM, AMD64_RDX_REGNUM };
  static const int sse_regnum[] = { AMD64_XMM0_REGNUM, AMD64_XMM1_REGNUM };
  int integer_reg = 0;
  int sse_reg = 0;

  kiv_assert (!(read_value && writebuf));

  /* 1. Classify the return type with the classification algorithm.  */
  amd64_classify (type, theclass);

  /* 2. If the type has class MEMORY, then the caller provides space for
     the return value and passes the address of this storage in %rdi as
     if it were the first argument to the function.  In effect, this
     address becomes a hidden first argument.

     On return %rax will contain the address that has been passed in by
     the caller in %rdi.  */
  if (theclass[0] == AMD64_MEMORY)
    {
      if (read_value != nullptr)
	{
	  ULONGEST addr;

	  regcache_raw_read_unsigned (regcache, AMD64_RAX_REGNUM, &addr);
	  *read_value = value_at_non_lval (type, addr);
	}

      return RETURN_VALUE_ABI_RETURNS_ADDRESS;
    }

  kiv_byte *readbuf = nullptr;
  if (read_value != nullptr)
    {
      *read_value = value::allocate (type);
      readbuf = (*read_value)->contents_raw ().data ();
    }

  /* 8. If the class is COMPLEX_X87, the real part of the value is
	returned in %st0 and the imaginary part in %st1.  */
  if (theclass[0] == AMD64_COMPLEX_X87)
    {
      if (readbuf)
	{
	  regcache->raw_read_part (AMD64_ST0_REGNUM, 0,
				   kiv::array_view<kiv_byte> (readbuf, 10));
	  regcache->raw_read_part (AMD64_ST1_REGNUM, 0,
				   kiv::array_view<kiv_byte> (readbuf + 16,
							      10));
	}

      if (writebuf)
	{
	  amd64_i387_return_value (kivarch, regcache);
	  regcache->raw_write_part (AMD64_ST0_REGNUM, 0,
				    kiv::array_view<const kiv_byte>
				      (writebuf, 10));
	  regcache->raw_write_part (AMD64_ST1_REGNUM, 0,
				    kiv::array_view<const kiv_byte>
				      (writebuf + 16, 10));
	  /* Fix up the tag word such that both %st(0) and %st(1) are
	     marked as valid.  */
	  regcache_raw_write_unsigned (regcache, AMD64_FTAG_REGNUM, 0xfff);
	}

      return RETURN_VALUE_REGISTER_CONVENTION;
    }

  kiv_assert (theclass[1] != AMD64_MEMORY);
  kiv_assert (len <= 16);

  for (int i = 0; len > 0; i++, len -= 8)
    {
      int regnum = -1;
      int offset = 0;

      switch (theclass[i])
	{
	case AMD64_INTEGER:
	  /* 3. If the class is INTEGER, the next available register of the
	     sequence %rax, %rdx is used.  */
	  regnum = integer_regnum[integer_reg++];
	  break;

	case AMD64_SSE:
	  /* 4. If the class is SSE, the next available SSE register of the
	     sequence %xmm0, %xmm1 is used.  */
	  regnum = sse_regnum[sse_reg++];
	  break;

	case AMD64_SSEUP:
	  /* 5. If the class is SSEUP, the eightbyte is passed in the upper
	     half of the last used SSE register.  */
	  kiv_assert (sse_reg > 0);
	  regnum = sse_regnum[sse_reg - 1];
	  offset = 8;
	  break;

	case AMD64_X87:
	  /* 6. If the class is X87, the value is returned on the X87 stack
	     in %st0 as 80-bit x87 number.  */
	  regnum = AMD64_ST0_REGNUM;
	  if (writebuf)
	    amd64_i387_return_value (kivarch, regcache);
	  break;

	case AMD64_X87UP:
	  /* 7. If the class is X87UP, the value is returned together with
	     the previous X87 value in %st0.  */
	  kiv_assert (i > 0 && theclass[0] == AMD64_X87);
	  regnum = AMD64_ST0_REGNUM;
	  offset = 8;
	  len = 2;
	  break;

	case AMD64_NO_CLASS:
	  continue;

	default:
	  kiv_assert (!"Unexpected register class.");
	}

      kiv_assert (regnum != -1);

      int n = std::min (len, 8);
      if (readbuf)
	regcache->raw_read_part (regnum, offset,
				 kiv::array_view<kiv_byte> (readbuf + i * 8,
							    n));
      if (writebuf)
	regcache->raw_write_part (regnum, offset,
				  kiv::array_view<const kiv_byte>
				    (writebuf + i * 8, n));
    }

  return RETURN_VALUE_REGISTER_CONVENTION;
}

/* Argument passing.  */

/* Write LEN bytes of BUF to the inferior at ADDR, or fail.  */
static void
write_inferior_memory (struct kivarch *kivarch, CORE_ADDR addr,
		       const kiv_byte *buf, size_t len)
{
  if (len != 0 && target_write_memory (addr, buf, len) != 0)
    error ("Cannot access memory at address %s", paddress (kivarch, addr));
}

/* Reset the MPX bound registers, so that no bound check fires in a
   called function.  */
static void
reset_bnd_regs (struct kivarch *kivarch, struct regcache *regcache)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  if (tdep->bnd0r_regnum > 0)
    {
      static const kiv_byte zero[16] = {};
      for (int i = 0; i < 4; i++)
	regcache->raw_write (tdep->bnd0r_regnum + i, zero);
    }
}

CORE_ADDR
amd64_push_arguments (struct regcache *regcache, int nargs,
		      struct value **args, CORE_ADDR sp,
		      function_call_return_method return_method)
{
  struct kivarch *kivarch = regcache->arch ();
  static const int integer_regnum[] =
  {
    AMD64_RDI_REGNUM,		/* %rdi */
    AMD64_RSI_REGNUM,		/* %rsi */
    AMD64_RDX_REGNUM,		/* %rdx */
    AMD64_RCX_REGNUM,		/* %rcx */
    AMD64_R8_REGNUM,		/* %r8 */
    AMD64_R9_REGNUM		/* %r9 */
  };
  static const int sse_regnum[] =
  {
    /* %xmm0 ... %xmm7 */
    AMD64_XMM0_REGNUM + 0, AMD64_XMM1_REGNUM,
    AMD64_XMM0_REGNUM + 2, AMD64_XMM0_REGNUM + 3,
    AMD64_XMM0_REGNUM + 4, AMD64_XMM0_REGNUM + 5,
    AMD64_XMM0_REGNUM + 6, AMD64_XMM0_REGNUM + 7,
  };
  std::vector<struct value *> stack_args;
  /* An array that mirrors the stack arguments: their eightbyte
     indexes.  */
  int num_elements = 0;
  int element = 0;
  int integer_reg = 0;
  int sse_reg = 0;

  /* Reserve a register for the "hidden" argument.  */
  if (return_method == return_method_struct)
    integer_reg++;

  for (int i = 0; i < nargs; i++)
    {
      struct type *type = args[i]->type ();
      int len = type->length ();
      enum amd64_reg_class theclass[2];
      int needed_integer_regs = 0;
      int needed_sse_regs = 0;

      /* Classify argument.  */
      amd64_classify (type, theclass);

      /* Calculate the number of integer and SSE registers needed for
	 this argument.  */
      for (int j = 0; j < 2; j++)
	{
	  if (theclass[j] == AMD64_INTEGER)
	    needed_integer_regs++;
	  else if (theclass[j] == AMD64_SSE)
	    needed_sse_regs++;
	}

      /* Check whether enough registers are available, and if the
	 argument should be passed in registers at all.  */
      if (integer_reg + needed_integer_regs > 6
	  || sse_reg + needed_sse_regs > 8
	  || (needed_integer_regs == 0 && needed_sse_regs == 0))
	{
	  /* The argument will be passed on the stack.  */
	  num_elements += ((len + 7) / 8);
	  stack_args.push_back (args[i]);
	}
      else
	{
	  /* The argument will be passed in registers.  */
	  const kiv_byte *valbuf = args[i]->contents ().data ();
	  kiv_byte buf[8];

	  kiv_assert (len <= 16);

	  for (int j = 0; len > 0; j++, len -= 8)
	    {
	      int regnum = -1;
	      int offset = 0;

	      switch (theclass[j])
		{
		case AMD64_INTEGER:
		  regnum = integer_regnum[integer_reg++];
		  break;

		case AMD64_SSE:
		  regnum = sse_regnum[sse_reg++];
		  break;

		case AMD64_SSEUP:
		  kiv_assert (sse_reg > 0);
		  regnum = sse_regnum[sse_reg - 1];
		  offset = 8;
		  break;

		case AMD64_NO_CLASS:
		  continue;

		default:
		  kiv_assert (!"Unexpected register class.");
		}

	      kiv_assert (regnum != -1);
	      memset (buf, 0, sizeof buf);
	      memcpy (buf, valbuf + j * 8, std::min (len, 8));
	      regcache->raw_write_part (regnum, offset,
					kiv::array_view<const kiv_byte>
					  (buf, 8));
	    }
	}
    }

  /* Allocate space for the arguments on the stack.  */
  sp -= num_elements * 8;

  /* The psABI says that "The end of the input argument area shall be
     aligned on a 16 byte boundary."  */
  sp &= ~(CORE_ADDR) 0xf;

  /* Write out the arguments to the stack.  */
  for (struct value *arg : stack_args)
    {
      struct type *type = arg->type ();
      const kiv_byte *valbuf = arg->contents ().data ();
      int len = type->length ();

      write_inferior_memory (kivarch, sp + element * 8, valbuf, len);
      element += ((len + 7) / 8);
    }

  /* The psABI says that "For calls that may call functions that use
     varargs or stdargs (prototype-less calls or calls to functions
     containing ellipsis (...) in the declaration) %al is used as hidden
     argument to specify the number of SSE registers used.  */
  regcache_raw_write_unsigned (regcache, AMD64_RAX_REGNUM, sse_reg);
  return sp;
}

static CORE_ADDR
amd64_push_dummy_call (struct kivarch *kivarch, struct value *function,
		       struct regcache *regcache, CORE_ADDR bp_addr,
		       int nargs, struct value **args, CORE_ADDR sp,
		       function_call_return_method return_method,
		       CORE_ADDR struct_addr)
{
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);
  kiv_byte buf[8];

  /* Neither the bound registers nor their checks may get in the way of
     the call.  */
  reset_bnd_regs (kivarch, regcache);

  /* Pass arguments.  */
  sp = amd64_push_arguments (regcache, nargs, args, sp, return_method);

  /* Pass "hidden" argument.  */
  if (return_method == return_method_struct)
    {
      store_unsigned_integer (buf, 8, byte_order, struct_addr);
      regcache->cooked_write (AMD64_RDI_REGNUM, buf);
    }

  /* Store return address.  */
  sp -= 8;
  store_unsigned_integer (buf, 8, byte_order, bp_addr);
  write_inferior_memory (kivarch, sp, buf, 8);

  /* Finally, update the stack pointer...  */
  store_unsigned_integer (buf, 8, byte_order, sp);
  regcache->cooked_write (AMD64_RSP_REGNUM, buf);

  /* ...and fake a frame pointer.  */
  regcache->cooked_write (AMD64_RBP_REGNUM, buf);

  return sp + 16;
}

void
amd64_install_calling_convention (struct kivarch *kivarch)
{
  set_kivarch_return_value_as_value (kivarch, amd64_return_value);
  set_kivarch_push_dummy_call (kivarch, amd64_push_dummy_call);
}
