/* The System V i386 calling convention: where functions return
   values.  */

#include "debugger/tdep/i386-tdep.h"

#include <cstring>

#include "debugger/kivarch/regcache.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/target/target.h"
#include "debugger/top/utils.h"
#include "debugger/values/target-float.h"
#include "debugger/values/type.h"
#include "debugger/values/valops.h"
#include "debugger/values/value.h"
#include "kivsupport/errors.h"

/* The "struct-convention" setting (i386-tdep.cc).  */
extern const char *struct_convention;

/* Whether TYPE, a structure, union or array, is returned in
   registers.  */
static bool
i386_reg_struct_return_p (struct kivarch *kivarch, struct type *type)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  enum type_code code = type->code ();
  int len = type->length ();

  kiv_assert (code == TYPE_CODE_STRUCT
	      || code == TYPE_CODE_UNION
	      || code == TYPE_CODE_ARRAY);

  if (strcmp (struct_convention, "pcc") == 0
      || (strcmp (struct_convention, "default") == 0
	  && tdep->struct_return == pcc_struct_return)
      || type->dyn_prop (DYN_PROP_BYTE_SIZE) != nullptr)
    return false;

  /* Structures consisting of a single `float', `double' or 'long double'
     member are returned in %st(0).  */
  if (code == TYPE_CODE_STRUCT && type->num_fields () == 1)
    {
      type = check_typedef (type->field (0).type ());
      if (type->code () == TYPE_CODE_FLT)
	return (len == 4 || len == 8 || len == 12);
    }

  return (len == 1 || len == 2 || len == 4 || len == 8);
}

/* Read (READBUF) or write (WRITEBUF) a value of TYPE returned in
   registers.  */
static void
i386_extract_return_value (struct kivarch *kivarch, struct type *type,
			   struct regcache *regcache, kiv_byte *valbuf)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  int len = type->length ();
  kiv_byte buf[16];

  if ((type->code () == TYPE_CODE_FLT && len == 2)
      || (type->code () == TYPE_CODE_COMPLEX && len == 4))
    {
      regcache->raw_read (tdep->st0_regnum + 16, buf);
      memcpy (valbuf, buf, len);
      return;
    }
  else if (type->code () == TYPE_CODE_FLT)
    {
      if (tdep->st0_regnum < 0)
	{
	  warning ("Cannot find floating-point return value.");
	  memset (valbuf, 0, len);
	  return;
	}

      /* Floating-point return values can be found in %st(0).  Convert
	 its contents to the desired type.  */
      regcache->raw_read (tdep->st0_regnum, buf);
      target_float_convert (buf, i387_ext_type (kivarch), valbuf, type);
    }
  else
    {
      int low_size = register_size (kivarch, I386_EAX_REGNUM);
      int high_size = register_size (kivarch, I386_EDX_REGNUM);

      if (len <= low_size)
	{
	  regcache->raw_read (I386_EAX_REGNUM, buf);
	  memcpy (valbuf, buf, len);
	}
      else if (len <= (low_size + high_size))
	{
	  regcache->raw_read (I386_EAX_REGNUM, buf);
	  memcpy (valbuf, buf, low_size);
	  regcache->raw_read (I386_EDX_REGNUM, buf);
	  memcpy (valbuf + low_size, buf, len - low_size);
	}
      else
	internal_error ("Cannot extract return value of %d bytes long.",
			len);
    }
}

static void
i386_store_return_value (struct kivarch *kivarch, struct type *type,
			 struct regcache *regcache, const kiv_byte *valbuf)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  int len = type->length ();

  if (type->code () == TYPE_CODE_FLT)
    {
      ULONGEST fstat;
      kiv_byte buf[16];

      if (tdep->st0_regnum < 0)
	{
	  warning ("Cannot set floating-point return value.");
	  return;
	}

      /* Besides the value in st0, leave the x87 state a function
	 return leaves.  */

      /* Convert the value found in VALBUF to the extended floating-point
	 format used by the FPU.  */
      target_float_convert (valbuf, type, buf, i387_ext_type (kivarch));
      regcache->raw_write (tdep->st0_regnum, buf);

      /* TOP = 7.  */
      regcache_raw_read_unsigned (regcache, tdep->st0_regnum + 9, &fstat);
      fstat |= (7 << 11);
      regcache_raw_write_unsigned (regcache, tdep->st0_regnum + 9, fstat);

      /* Mark %st(1) through %st(7) as empty.  */
      regcache_raw_write_unsigned (regcache, tdep->st0_regnum + 10, 0x3fff);
    }
  else
    {
      int low_size = register_size (kivarch, I386_EAX_REGNUM);
      int high_size = register_size (kivarch, I386_EDX_REGNUM);

      if (len <= low_size)
	regcache->raw_write_part (I386_EAX_REGNUM, 0,
				  kiv::array_view<const kiv_byte> (valbuf,
								   len));
      else if (len <= (low_size + high_size))
	{
	  regcache->raw_write (I386_EAX_REGNUM, valbuf);
	  regcache->raw_write_part (I386_EDX_REGNUM, 0,
				    kiv::array_view<const kiv_byte>
				      (valbuf + low_size, len - low_size));
	}
      else
	internal_error ("Cannot store return value of %d bytes long.", len);
    }
}

enum return_value_convention
i386_return_value (struct kivarch *kivarch, struct value *function,
		   struct type *type, struct regcache *regcache,
		   struct value **read_value, const kiv_byte *writebuf)
{
  enum type_code code = type->code ();

  if (((code == TYPE_CODE_STRUCT
	|| code == TYPE_CODE_UNION
	|| code == TYPE_CODE_ARRAY)
       && !i386_reg_struct_return_p (kivarch, type))
      /* Complex double and long double uses the struct return
	 convention.  */
      || (code == TYPE_CODE_COMPLEX && type->length () == 16)
      || (code == TYPE_CODE_COMPLEX && type->length () == 24)
      /* 128-bit decimal float uses the struct return convention.  */
      || (code == TYPE_CODE_DECFLOAT && type->length () == 16))
    {
      /* The System V ABI says that:

	 "A function returning a structure or union also sets %eax to the
	 value of the original address of the caller's area before it
	 returns.  Thus when the caller receives control again, the address
	 of the returned object resides in register %eax and can be used
	 to access the object."  */
      if (read_value != nullptr)
	{
	  ULONGEST addr;

	  regcache_raw_read_unsigned (regcache, I386_EAX_REGNUM, &addr);
	  *read_value = value_at_non_lval (type, addr);
	}

      return RETURN_VALUE_ABI_RETURNS_ADDRESS;
    }

  /* This special case is for structures consisting of a single `float',
     `double' or 'long double' member.  */
  if (code == TYPE_CODE_STRUCT && type->num_fields () == 1)
    {
      struct type *inner_type = check_typedef (type->field (0).type ());
      enum return_value_convention result
	= i386_return_value (kivarch, function, inner_type, regcache,
			     read_value, writebuf);
      if (read_value != nullptr && *read_value != nullptr)
	(*read_value)->deprecated_set_type (type);
      return result;
    }

  if (read_value != nullptr)
    {
      *read_value = value::allocate (type);
      i386_extract_return_value (kivarch, type, regcache,
				 (*read_value)->contents_raw ().data ());
    }
  if (writebuf != nullptr)
    i386_store_return_value (kivarch, type, regcache, writebuf);

  return RETURN_VALUE_REGISTER_CONVENTION;
}

/* Calling functions.  */

/* Whether TYPE must sit at a 16-byte aligned stack offset.  */
static bool
i386_16_byte_align_p (struct type *type)
{
  type = check_typedef (type);
  if ((type->code () == TYPE_CODE_DECFLOAT
       || (type->code () == TYPE_CODE_ARRAY && type->is_vector ()))
      && type->length () == 16)
    return true;
  if (type->code () == TYPE_CODE_ARRAY)
    return i386_16_byte_align_p (type->target_type ());
  if (type->code () == TYPE_CODE_STRUCT
      || type->code () == TYPE_CODE_UNION)
    {
      for (int i = 0; i < (int) type->num_fields (); i++)
	{
	  if (type->field (i).is_static ())
	    continue;
	  if (i386_16_byte_align_p (type->field (i).type ()))
	    return true;
	}
    }
  return false;
}

static void
write_inferior_memory (struct kivarch *kivarch, CORE_ADDR addr,
		       const kiv_byte *buf, size_t len)
{
  if (len != 0 && target_write_memory (addr, buf, len) != 0)
    error ("Cannot access memory at address %s", paddress (kivarch, addr));
}

/* The address FUNCTION's value calls, or 0 when it names none.  */
static CORE_ADDR
called_address (struct value *function)
{
  if (function == nullptr)
    return 0;
  struct type *type = check_typedef (function->type ());
  if (type->code () == TYPE_CODE_FUNC && function->lval () == lval_memory)
    return function->address ();
  if (type->code () == TYPE_CODE_PTR || type->code () == TYPE_CODE_INT)
    return value_as_address (function);
  return 0;
}

/* The loaded address of OBJFILE's section NAME, or 0.  */
static CORE_ADDR
objfile_section_address (struct objfile *objfile, const char *name)
{
  for (obj_section *osect : objfile->sections ())
    if (osect->the_mirt_section != nullptr
	&& strcmp (osect->the_mirt_section->name, name) == 0)
      return osect->addr ();
  return 0;
}

/* A call through the PLT of a position-independent object expects ebx to
   point at that object's GOT.  */
static void
i386_set_got_for_plt_call (struct regcache *regcache, struct value *function)
{
  struct kivarch *kivarch = regcache->arch ();
  CORE_ADDR func_addr = called_address (function);
  if (func_addr == 0)
    return;

  struct obj_section *osect = find_pc_section (func_addr);
  if (osect == nullptr || osect->the_mirt_section == nullptr)
    return;

  const char *name = osect->the_mirt_section->name;
  if (strcmp (name, ".plt") != 0 && strcmp (name, ".plt.sec") != 0)
    return;

  CORE_ADDR got = objfile_section_address (osect->objfile, ".got.plt");
  if (got == 0)
    got = objfile_section_address (osect->objfile, ".got");
  if (got == 0)
    return;

  kiv_byte buf[4];
  store_unsigned_integer (buf, 4, kivarch_byte_order (kivarch), got);
  regcache->cooked_write (I386_EBX_REGNUM, buf);
}

CORE_ADDR
i386_thiscall_push_dummy_call (struct kivarch *kivarch,
			       struct value *function,
			       struct regcache *regcache, CORE_ADDR bp_addr,
			       int nargs, struct value **args, CORE_ADDR sp,
			       function_call_return_method return_method,
			       CORE_ADDR struct_addr, bool thiscall)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);
  kiv_byte buf[4];
  int args_space = 0;
  int first = thiscall ? 1 : 0;

  /* No bound check may fire during the call.  */
  if (tdep->bnd0r_regnum > 0)
    {
      static const kiv_byte zero[16] = {};
      for (int i = 0; i < 4; i++)
	regcache->raw_write (tdep->bnd0r_regnum + i, zero);
    }

  /* Size the argument area, then write it.  */
  if (return_method == return_method_struct)
    args_space += 4;
  for (int i = first; i < nargs; i++)
    {
      int len = args[i]->enclosing_type ()->length ();

      if (i386_16_byte_align_p (args[i]->type ()))
	args_space = align_up (args_space, 16);
      args_space += align_up (len, 4);
    }

  sp -= args_space;
  sp &= ~(CORE_ADDR) 0xf;

  int args_space_used = 0;
  if (return_method == return_method_struct)
    {
      store_unsigned_integer (buf, 4, byte_order, struct_addr);
      write_inferior_memory (kivarch, sp, buf, 4);
      args_space_used += 4;
    }

  for (int i = first; i < nargs; i++)
    {
      int len = args[i]->enclosing_type ()->length ();

      if (i386_16_byte_align_p (args[i]->type ()))
	args_space_used = align_up (args_space_used, 16);

      write_inferior_memory (kivarch, sp + args_space_used,
			     args[i]->contents_all ().data (), len);
      /* The padding bytes of each slot are left as they were.  */
      args_space_used += align_up (len, 4);
    }

  /* Store return address.  */
  sp -= 4;
  store_unsigned_integer (buf, 4, byte_order, bp_addr);
  write_inferior_memory (kivarch, sp, buf, 4);

  /* Finally, update the stack pointer...  */
  store_unsigned_integer (buf, 4, byte_order, sp);
  regcache->cooked_write (I386_ESP_REGNUM, buf);

  /* ...and fake a frame pointer.  */
  regcache->cooked_write (I386_EBP_REGNUM, buf);

  /* The 'this' pointer goes in ecx.  */
  if (thiscall && nargs > 0)
    regcache->cooked_write (I386_ECX_REGNUM, args[0]->contents_all ().data ());

  i386_set_got_for_plt_call (regcache, function);

  /* The dummy frame's id uses the same stack address.  */
  return sp + 8;
}

static CORE_ADDR
i386_push_dummy_call (struct kivarch *kivarch, struct value *function,
		      struct regcache *regcache, CORE_ADDR bp_addr,
		      int nargs, struct value **args, CORE_ADDR sp,
		      function_call_return_method return_method,
		      CORE_ADDR struct_addr)
{
  return i386_thiscall_push_dummy_call (kivarch, function, regcache,
					bp_addr, nargs, args, sp,
					return_method, struct_addr, false);
}

static CORE_ADDR
i386_push_dummy_code (struct kivarch *kivarch, CORE_ADDR sp,
		      CORE_ADDR funaddr, struct value **args, int nargs,
		      struct type *value_type, CORE_ADDR *real_pc,
		      CORE_ADDR *bp_addr, struct regcache *regcache)
{
  /* Use the stack for the breakpoint instruction; the one-byte int3 sits
     just below the space reserved here.  */
  sp -= 16;
  *bp_addr = sp - 1;
  *real_pc = funaddr;

  return sp;
}

static CORE_ADDR
i386_frame_align (struct kivarch *kivarch, CORE_ADDR sp)
{
  return sp & -(CORE_ADDR) 16;
}

void
i386_install_calling_convention (struct kivarch *kivarch)
{
  set_kivarch_return_value_as_value (kivarch, i386_return_value);
  set_kivarch_push_dummy_call (kivarch, i386_push_dummy_call);
  set_kivarch_push_dummy_code (kivarch, i386_push_dummy_code);
  set_kivarch_frame_align (kivarch, i386_frame_align);
}
