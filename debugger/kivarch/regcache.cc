/* The register cache: per-architecture register layout, register buffers,
   detached caches and snapshots, the write-through cache of a thread, and
   program-counter access.  */

#include "debugger/kivarch/regcache.h"

#include <cstring>
#include <optional>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/frame-links.h"
#include "debugger/kivarch/reggroups.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target.h"
#include "debugger/values/type.h"
#include "debugger/values/value.h"
#include "kivsupport/kiv-obstack.h"

/* The register layout of one architecture.  */
struct regcache_descr
{
  struct kivarch *arch = nullptr;

  /* Bytes of all raw registers; a raw-only buffer is a prefix of a
     cooked one.  */
  long raw_buffer_size = 0;

  /* Raw and pseudo registers.  */
  int nr_cooked_registers = 0;
  long cooked_buffer_size = 0;

  /* Per cooked register, on the architecture's obstack.  */
  long *register_offset = nullptr;
  long *sizeof_register = nullptr;
  struct type **register_type = nullptr;
};

static const registry<kivarch>::key<regcache_descr> regcache_descr_handle;

static struct regcache_descr *
init_regcache_descr (struct kivarch *kivarch)
{
  struct regcache_descr *descr = new struct regcache_descr;
  descr->arch = kivarch;

  descr->nr_cooked_registers = kivarch_num_cooked_regs (kivarch);

  struct obstack *ob = kivarch_obstack (kivarch);
  descr->register_type
    = obstack_calloc<struct type *> (ob, descr->nr_cooked_registers);
  descr->sizeof_register
    = obstack_calloc<long> (ob, descr->nr_cooked_registers);
  descr->register_offset
    = obstack_calloc<long> (ob, descr->nr_cooked_registers);

  /* A running sum in register-number order, raw registers first, with no
     padding.  */
  long offset = 0;
  int i;
  for (i = 0; i < descr->nr_cooked_registers; i++)
    {
      if (i == kivarch_num_regs (kivarch))
	descr->raw_buffer_size = offset;
      descr->register_type[i] = kivarch_register_type (kivarch, i);
      descr->sizeof_register[i] = descr->register_type[i]->length ();
      descr->register_offset[i] = offset;
      offset += descr->sizeof_register[i];
    }
  if (i == kivarch_num_regs (kivarch))
    descr->raw_buffer_size = offset;
  descr->cooked_buffer_size = offset;

  return descr;
}

static struct regcache_descr *
regcache_descr (struct kivarch *kivarch)
{
  struct regcache_descr *result = regcache_descr_handle.get (kivarch);
  if (result == nullptr)
    {
      result = init_regcache_descr (kivarch);
      regcache_descr_handle.set (kivarch, result);
    }
  return result;
}

/* The layout, for the maintenance dumps.  */
int
regcache_descr_nr_cooked_registers (struct kivarch *kivarch)
{
  return regcache_descr (kivarch)->nr_cooked_registers;
}

long
regcache_descr_register_offset (struct kivarch *kivarch, int regnum)
{
  return regcache_descr (kivarch)->register_offset[regnum];
}

struct type *
register_type (struct kivarch *kivarch, int regnum)
{
  struct regcache_descr *descr = regcache_descr (kivarch);

  kiv_assert (regnum >= 0 && regnum < descr->nr_cooked_registers);
  return descr->register_type[regnum];
}

int
register_size (struct kivarch *kivarch, int regnum)
{
  struct regcache_descr *descr = regcache_descr (kivarch);

  kiv_assert (regnum >= 0 && regnum < kivarch_num_cooked_regs (kivarch));
  return descr->sizeof_register[regnum];
}

int
regcache_register_size (const reg_buffer_common *regcache, int regnum)
{
  return register_size
    (static_cast<const reg_buffer *> (regcache)->arch (), regnum);
}

reg_buffer::reg_buffer (struct kivarch *kivarch, bool has_pseudo)
  : m_has_pseudo (has_pseudo)
{
  kiv_assert (kivarch != NULL);
  m_descr = regcache_descr (kivarch);

  /* The bytes are not cleared: a register's bytes mean something only
     while its status says so.  */
  if (has_pseudo)
    {
      m_register_bytes.reset (new kiv_byte[m_descr->cooked_buffer_size]);
      m_register_status.reset
	(new register_status[m_descr->nr_cooked_registers] ());
    }
  else
    {
      m_register_bytes.reset (new kiv_byte[m_descr->raw_buffer_size]);
      m_register_status.reset
	(new register_status[kivarch_num_regs (kivarch)] ());
    }
}

struct kivarch *
reg_buffer::arch () const
{
  return m_descr->arch;
}

int
reg_buffer::num_raw_registers () const
{
  return kivarch_num_regs (arch ());
}

void
reg_buffer::assert_regnum (int regnum) const
{
  kiv_assert (regnum >= 0);
  if (m_has_pseudo)
    kiv_assert (regnum < m_descr->nr_cooked_registers);
  else
    kiv_assert (regnum < kivarch_num_regs (arch ()));
}

kiv::array_view<kiv_byte>
reg_buffer::register_buffer (int regnum)
{
  assert_regnum (regnum);
  return kiv::array_view<kiv_byte>
    (m_register_bytes.get () + m_descr->register_offset[regnum],
     m_descr->sizeof_register[regnum]);
}

kiv::array_view<const kiv_byte>
reg_buffer::register_buffer (int regnum) const
{
  assert_regnum (regnum);
  return kiv::array_view<const kiv_byte>
    (m_register_bytes.get () + m_descr->register_offset[regnum],
     m_descr->sizeof_register[regnum]);
}

enum register_status
reg_buffer::get_register_status (int regnum) const
{
  assert_regnum (regnum);
  return m_register_status[regnum];
}

void
reg_buffer::invalidate (int regnum)
{
  assert_regnum (regnum);
  m_register_status[regnum] = REG_UNKNOWN;
}

void
reg_buffer::raw_supply (int regnum, kiv::array_view<const kiv_byte> src)
{
  kiv::array_view<kiv_byte> dst = register_buffer (regnum);

  if (src.data () != nullptr)
    {
      kiv_assert (src.size () == dst.size ());
      memcpy (dst.data (), src.data (), dst.size ());
      m_register_status[regnum] = REG_VALID;
    }
  else
    {
      /* An unavailable register reads as zeros.  */
      memset (dst.data (), 0, dst.size ());
      m_register_status[regnum] = REG_NOT_AVAILABLE;
    }
}

void
reg_buffer::raw_supply (int regnum, const void *src)
{
  assert_regnum (regnum);

  int size = m_descr->sizeof_register[regnum];
  raw_supply (regnum, kiv::array_view<const kiv_byte>
		((const kiv_byte *) src, src != nullptr ? size : 0));
}

void
reg_buffer::raw_supply_integer (int regnum, const kiv_byte *addr,
				int addr_len, bool is_signed)
{
  enum mirt_endian byte_order = kivarch_byte_order (m_descr->arch);
  kiv::array_view<kiv_byte> dst = register_buffer (regnum);

  copy_integer_to_size (dst.data (), dst.size (), addr, addr_len, is_signed,
			byte_order);
  m_register_status[regnum] = REG_VALID;
}

void
reg_buffer::raw_supply_zeroed (int regnum)
{
  kiv::array_view<kiv_byte> dst = register_buffer (regnum);
  memset (dst.data (), 0, dst.size ());
  m_register_status[regnum] = REG_VALID;
}

void
reg_buffer::raw_supply_unsigned (int regnum, ULONGEST val)
{
  kiv::array_view<kiv_byte> dst = register_buffer (regnum);
  store_integer (dst, kivarch_byte_order (m_descr->arch), val);
  m_register_status[regnum] = REG_VALID;
}

void
reg_buffer::raw_collect (int regnum, kiv::array_view<kiv_byte> dst) const
{
  kiv::array_view<const kiv_byte> src = register_buffer (regnum);
  kiv_assert (src.size () == dst.size ());
  memcpy (dst.data (), src.data (), src.size ());
}

void
reg_buffer::raw_collect (int regnum, void *dst) const
{
  assert_regnum (regnum);

  int size = m_descr->sizeof_register[regnum];
  raw_collect (regnum, kiv::array_view<kiv_byte> ((kiv_byte *) dst, size));
}

void
reg_buffer::raw_collect_integer (int regnum, kiv_byte *addr, int addr_len,
				 bool is_signed) const
{
  enum mirt_endian byte_order = kivarch_byte_order (m_descr->arch);
  kiv::array_view<const kiv_byte> src = register_buffer (regnum);

  copy_integer_to_size (addr, addr_len, src.data (), src.size (), is_signed,
			byte_order);
}

/* Checks shared by every partial access: a cooked register, and a part
   within it.  */
static void
check_part (struct kivarch *arch, int regnum, int offset, size_t size)
{
  int reg_size = register_size (arch, regnum);

  kiv_assert (offset >= 0);
  kiv_assert (offset + size <= (size_t) reg_size);
}

void
reg_buffer::raw_supply_part (int regnum, int offset,
			     kiv::array_view<const kiv_byte> src)
{
  check_part (arch (), regnum, offset, src.size ());
  int reg_size = register_size (arch (), regnum);

  if (src.size () == 0)
    return;

  if (src.size () == (size_t) reg_size)
    {
      raw_supply (regnum, src);
      return;
    }

  std::vector<kiv_byte> reg (reg_size);
  raw_collect (regnum, kiv::array_view<kiv_byte> (reg));
  memcpy (reg.data () + offset, src.data (), src.size ());
  raw_supply (regnum, kiv::array_view<const kiv_byte> (reg));
}

void
reg_buffer::raw_collect_part (int regnum, int offset,
			      kiv::array_view<kiv_byte> dst) const
{
  check_part (arch (), regnum, offset, dst.size ());
  int reg_size = register_size (arch (), regnum);

  if (dst.size () == 0)
    return;

  if (dst.size () == (size_t) reg_size)
    {
      raw_collect (regnum, dst);
      return;
    }

  std::vector<kiv_byte> reg (reg_size);
  raw_collect (regnum, kiv::array_view<kiv_byte> (reg));
  memcpy (dst.data (), reg.data () + offset, dst.size ());
}

bool
reg_buffer::raw_compare (int regnum, const void *buf, int offset) const
{
  kiv_assert (buf != NULL);

  kiv::array_view<const kiv_byte> regbuf = register_buffer (regnum);
  kiv_assert (offset <= (int) regbuf.size ());
  return memcmp (buf, regbuf.data () + offset, regbuf.size () - offset) == 0;
}

void
reg_buffer::save (kiv::function_view<register_status
				     (int regnum,
				      kiv::array_view<kiv_byte> buf)>
		    cooked_read)
{
  struct kivarch *kivarch = m_descr->arch;

  kiv_assert (m_has_pseudo);

  memset (m_register_bytes.get (), 0, m_descr->cooked_buffer_size);
  memset (m_register_status.get (), REG_UNKNOWN,
	  m_descr->nr_cooked_registers);

  for (int regnum = 0; regnum < m_descr->nr_cooked_registers; regnum++)
    if (kivarch_register_reggroup_p (kivarch, regnum, save_reggroup))
      {
	kiv::array_view<kiv_byte> dst_buf = register_buffer (regnum);
	register_status status = cooked_read (regnum, dst_buf);

	kiv_assert (status != REG_UNKNOWN);

	if (status != REG_VALID)
	  memset (dst_buf.data (), 0, dst_buf.size ());

	m_register_status[regnum] = status;
      }
}

readonly_detached_regcache::readonly_detached_regcache (regcache &src)
  : readonly_detached_regcache (src.arch (),
				[&src] (int regnum,
					kiv::array_view<kiv_byte> buf)
				  {
				    return src.cooked_read (regnum, buf);
				  })
{
}

/* Readable caches.  */

enum register_status
readable_regcache::raw_read (int regnum, kiv::array_view<kiv_byte> dst)
{
  assert_regnum (regnum);
  kiv_assert (dst.size () == (size_t) m_descr->sizeof_register[regnum]);

  raw_update (regnum);

  if (m_register_status[regnum] != REG_VALID)
    memset (dst.data (), 0, dst.size ());
  else
    memcpy (dst.data (), register_buffer (regnum).data (), dst.size ());

  return m_register_status[regnum];
}

enum register_status
readable_regcache::raw_read (int regnum, kiv_byte *dst)
{
  assert_regnum (regnum);
  int size = m_descr->sizeof_register[regnum];
  return raw_read (regnum, kiv::array_view<kiv_byte> (dst, size));
}

template<typename T, typename>
enum register_status
readable_regcache::raw_read (int regnum, T *val)
{
  assert_regnum (regnum);
  size_t size = m_descr->sizeof_register[regnum];
  std::vector<kiv_byte> buf (size);
  register_status status = raw_read (regnum, kiv::array_view<kiv_byte> (buf));

  if (status == REG_VALID)
    *val = extract_integer<T> (kiv::array_view<const kiv_byte> (buf),
			       kivarch_byte_order (m_descr->arch));
  else
    *val = 0;

  return status;
}

template enum register_status readable_regcache::raw_read<LONGEST>
  (int regnum, LONGEST *val);
template enum register_status readable_regcache::raw_read<ULONGEST>
  (int regnum, ULONGEST *val);

enum register_status
readable_regcache::cooked_read (int regnum, kiv::array_view<kiv_byte> dst)
{
  kiv_assert (regnum >= 0);
  kiv_assert (regnum < m_descr->nr_cooked_registers);

  if (regnum < num_raw_registers ())
    return raw_read (regnum, dst);

  kiv_assert (dst.size () == (size_t) m_descr->sizeof_register[regnum]);

  if (m_has_pseudo && m_register_status[regnum] != REG_UNKNOWN)
    {
      if (m_register_status[regnum] == REG_VALID)
	memcpy (dst.data (), register_buffer (regnum).data (), dst.size ());
      else
	memset (dst.data (), 0, dst.size ());

      return m_register_status[regnum];
    }
  else if (kivarch_pseudo_register_read_value_p (m_descr->arch))
    {
      scoped_value_mark mark;
      struct value *computed
	= pseudo_register_read_value_of_current_frame (m_descr->arch,
						       regnum);

      if (computed->entirely_available ())
	{
	  kiv::array_view<kiv_byte> contents = computed->contents_raw ();
	  kiv_assert (contents.size () == dst.size ());
	  memcpy (dst.data (), contents.data (), dst.size ());
	  return REG_VALID;
	}
      memset (dst.data (), 0, dst.size ());
      return REG_NOT_AVAILABLE;
    }
  else
    return kivarch_pseudo_register_read (m_descr->arch, this, regnum,
					 dst.data ());
}

enum register_status
readable_regcache::cooked_read (int regnum, kiv_byte *dst)
{
  kiv_assert (regnum >= 0 && regnum < m_descr->nr_cooked_registers);
  int size = m_descr->sizeof_register[regnum];
  return cooked_read (regnum, kiv::array_view<kiv_byte> (dst, size));
}

template<typename T, typename>
enum register_status
readable_regcache::cooked_read (int regnum, T *val)
{
  kiv_assert (regnum >= 0 && regnum < m_descr->nr_cooked_registers);
  size_t size = m_descr->sizeof_register[regnum];
  std::vector<kiv_byte> buf (size);
  register_status status
    = cooked_read (regnum, kiv::array_view<kiv_byte> (buf));
  if (status == REG_VALID)
    *val = extract_integer<T> (kiv::array_view<const kiv_byte> (buf),
			       kivarch_byte_order (m_descr->arch));
  else
    *val = 0;
  return status;
}

template enum register_status readable_regcache::cooked_read<LONGEST>
  (int regnum, LONGEST *val);
template enum register_status readable_regcache::cooked_read<ULONGEST>
  (int regnum, ULONGEST *val);

struct value *
readable_regcache::cooked_read_value (int regnum)
{
  kiv_assert (regnum >= 0);
  kiv_assert (regnum < m_descr->nr_cooked_registers);

  if (regnum < num_raw_registers ()
      || (m_has_pseudo && m_register_status[regnum] != REG_UNKNOWN)
      || !kivarch_pseudo_register_read_value_p (m_descr->arch))
    {
      struct value *result
	= allocate_register_value_of_current_frame (m_descr->arch, regnum);

      /* The cooked read fills the value's contents in place.  */
      if (cooked_read (regnum, result->contents_raw ()) == REG_NOT_AVAILABLE)
	result->mark_bytes_unavailable (0,
					result->type ()->length ());

      return result;
    }
  else
    return pseudo_register_read_value_of_current_frame (m_descr->arch,
							regnum);
}

enum register_status
readable_regcache::read_part (int regnum, int offset,
			      kiv::array_view<kiv_byte> dst, bool is_raw)
{
  check_part (arch (), regnum, offset, dst.size ());
  int reg_size = register_size (arch (), regnum);

  if (dst.size () == 0)
    return REG_VALID;

  if (dst.size () == (size_t) reg_size)
    return (is_raw ? raw_read (regnum, dst) : cooked_read (regnum, dst));

  /* Read the whole register into a temporary and copy the part out.  */
  std::vector<kiv_byte> reg (reg_size);
  register_status status
    = (is_raw ? raw_read (regnum, kiv::array_view<kiv_byte> (reg))
       : cooked_read (regnum, kiv::array_view<kiv_byte> (reg)));
  if (status != REG_VALID)
    return status;

  memcpy (dst.data (), reg.data () + offset, dst.size ());
  return REG_VALID;
}

enum register_status
readable_regcache::raw_read_part (int regnum, int offset,
				  kiv::array_view<kiv_byte> dst)
{
  assert_regnum (regnum);
  return read_part (regnum, offset, dst, true);
}

enum register_status
readable_regcache::cooked_read_part (int regnum, int offset,
				     kiv::array_view<kiv_byte> dst)
{
  kiv_assert (regnum >= 0 && regnum < m_descr->nr_cooked_registers);
  return read_part (regnum, offset, dst, false);
}

/* Thread caches.  */

regcache::regcache (inferior *inf_for_target_calls, struct kivarch *kivarch)
  : detached_regcache (kivarch, false),
    m_inf_for_target_calls (inf_for_target_calls)
{
}

ptid_t
regcache::ptid () const
{
  kiv_assert (m_ptid != minus_one_ptid);
  return m_ptid;
}

/* Makes INF current, with no thread selected, for the duration of a
   target call; restores the previous thread and frame afterwards.  */
class scoped_switch_to_target_calls_inferior
{
public:
  explicit scoped_switch_to_target_calls_inferior (inferior *inf)
  {
    if (inf != nullptr && inf != current_inferior ())
      {
	m_restore.emplace ();
	switch_to_inferior_no_thread (inf);
      }
  }

private:
  std::optional<scoped_restore_current_thread> m_restore;
};

void
regcache::raw_update (int regnum)
{
  assert_regnum (regnum);

  /* Fetch only what is not known yet; a register the target cannot
     supply is not asked for again until it is invalidated.  */
  if (get_register_status (regnum) == REG_UNKNOWN)
    {
      {
	scoped_switch_to_target_calls_inferior
	  switcher (m_inf_for_target_calls);
	target_fetch_registers (this, regnum);
      }

      if (m_register_status[regnum] == REG_UNKNOWN)
	m_register_status[regnum] = REG_NOT_AVAILABLE;
    }
}

void
regcache::raw_write (int regnum, kiv::array_view<const kiv_byte> src)
{
  assert_regnum (regnum);
  kiv_assert (src.size () == (size_t) m_descr->sizeof_register[regnum]);

  /* A register the architecture protects is left alone.  */
  if (kivarch_cannot_store_register (arch (), regnum))
    return;

  /* Writing the value it already has costs no target call.  */
  if (get_register_status (regnum) == REG_VALID
      && memcmp (register_buffer (regnum).data (), src.data (), src.size ())
	 == 0)
    return;

  scoped_switch_to_target_calls_inferior switcher (m_inf_for_target_calls);

  target_prepare_to_store (this);
  raw_supply (regnum, src);

  try
    {
      target_store_registers (this, regnum);
    }
  catch (...)
    {
      /* The target may or may not have the new value: ask it again next
	 time.  */
      invalidate (regnum);
      throw;
    }
}

void
regcache::raw_write (int regnum, const kiv_byte *src)
{
  assert_regnum (regnum);
  int size = m_descr->sizeof_register[regnum];
  raw_write (regnum, kiv::array_view<const kiv_byte> (src, size));
}

template<typename T, typename>
void
regcache::raw_write (int regnum, T val)
{
  assert_regnum (regnum);
  int size = m_descr->sizeof_register[regnum];
  std::vector<kiv_byte> buf (size);
  store_integer (kiv::array_view<kiv_byte> (buf),
		 kivarch_byte_order (m_descr->arch), val);
  raw_write (regnum, kiv::array_view<const kiv_byte> (buf));
}

template void regcache::raw_write<LONGEST> (int regnum, LONGEST val);
template void regcache::raw_write<ULONGEST> (int regnum, ULONGEST val);

void
regcache::cooked_write (int regnum, kiv::array_view<const kiv_byte> src)
{
  kiv_assert (regnum >= 0);
  kiv_assert (regnum < m_descr->nr_cooked_registers);

  if (regnum < num_raw_registers ())
    raw_write (regnum, src);
  else if (kivarch_pseudo_register_write_p (m_descr->arch))
    pseudo_register_write_of_current_frame (m_descr->arch, regnum, src);
  else
    kivarch_deprecated_pseudo_register_write (m_descr->arch, this, regnum,
					      src.data ());
}

void
regcache::cooked_write (int regnum, const kiv_byte *src)
{
  kiv_assert (regnum >= 0);
  kiv_assert (regnum < m_descr->nr_cooked_registers);

  int size = m_descr->sizeof_register[regnum];
  cooked_write (regnum, kiv::array_view<const kiv_byte> (src, size));
}

template<typename T, typename>
void
regcache::cooked_write (int regnum, T val)
{
  kiv_assert (regnum >= 0);
  kiv_assert (regnum < m_descr->nr_cooked_registers);

  int size = m_descr->sizeof_register[regnum];
  std::vector<kiv_byte> buf (size);
  store_integer (kiv::array_view<kiv_byte> (buf),
		 kivarch_byte_order (m_descr->arch), val);
  cooked_write (regnum, kiv::array_view<const kiv_byte> (buf));
}

template void regcache::cooked_write<LONGEST> (int regnum, LONGEST val);
template void regcache::cooked_write<ULONGEST> (int regnum, ULONGEST val);

enum register_status
regcache::write_part (int regnum, int offset,
		      kiv::array_view<const kiv_byte> src, bool is_raw)
{
  check_part (arch (), regnum, offset, src.size ());
  int reg_size = register_size (arch (), regnum);

  if (src.size () == 0)
    return REG_VALID;

  if (src.size () == (size_t) reg_size)
    {
      if (is_raw)
	raw_write (regnum, src);
      else
	cooked_write (regnum, src);
      return REG_VALID;
    }

  /* Read the whole register, change the part, write it back whole.  */
  std::vector<kiv_byte> reg (reg_size);
  register_status status
    = (is_raw ? raw_read (regnum, kiv::array_view<kiv_byte> (reg))
       : cooked_read (regnum, kiv::array_view<kiv_byte> (reg)));
  if (status != REG_VALID)
    return status;

  memcpy (reg.data () + offset, src.data (), src.size ());

  if (is_raw)
    raw_write (regnum, kiv::array_view<const kiv_byte> (reg));
  else
    cooked_write (regnum, kiv::array_view<const kiv_byte> (reg));

  return REG_VALID;
}

void
regcache::raw_write_part (int regnum, int offset,
			  kiv::array_view<const kiv_byte> src)
{
  assert_regnum (regnum);
  write_part (regnum, offset, src, true);
}

void
regcache::cooked_write_part (int regnum, int offset,
			     kiv::array_view<const kiv_byte> src)
{
  kiv_assert (regnum >= 0 && regnum < m_descr->nr_cooked_registers);
  write_part (regnum, offset, src, false);
}

void
regcache::restore (readonly_detached_regcache *src)
{
  struct kivarch *kivarch = m_descr->arch;

  kiv_assert (src != NULL);
  kiv_assert (src->m_has_pseudo);
  kiv_assert (kivarch == src->arch ());

  for (int regnum = 0; regnum < m_descr->nr_cooked_registers; regnum++)
    if (kivarch_register_reggroup_p (kivarch, regnum, restore_reggroup)
	&& src->m_register_status[regnum] == REG_VALID)
      cooked_write (regnum, src->register_buffer (regnum));
}

std::string
regcache::register_debug_string (int regno)
{
  struct kivarch *kivarch = arch ();
  std::string s;

  if (regno >= 0 && regno < kivarch_num_regs (kivarch)
      && kivarch_register_name (kivarch, regno)[0] != '\0')
    string_appendf (s, "register %s:", kivarch_register_name (kivarch, regno));
  else
    string_appendf (s, "register %d:", regno);

  if (regno >= 0 && regno < kivarch_num_regs (kivarch))
    {
      kiv::array_view<const kiv_byte> buf = register_buffer (regno);

      string_appendf (s, " = ");
      for (kiv_byte b : buf)
	string_appendf (s, "%02x", b);

      if (buf.size () <= sizeof (LONGEST))
	{
	  ULONGEST val = extract_unsigned_integer (buf,
						   kivarch_byte_order
						     (kivarch));
	  string_appendf (s, " %s %s", core_addr_to_string_nz (val),
			  plongest (val));
	}
    }

  return s;
}

/* Free functions.  */

enum register_status
regcache_raw_read_signed (struct regcache *regcache, int regnum,
			  LONGEST *val)
{
  kiv_assert (regcache != NULL);
  return regcache->raw_read (regnum, val);
}

enum register_status
regcache_raw_read_unsigned (reg_buffer_common *regcache, int regnum,
			    ULONGEST *val)
{
  kiv_assert (regcache != NULL);
  return static_cast<readable_regcache *> (regcache)->raw_read (regnum, val);
}

/* The reader that the support library's callers link against.  */
int
regcache_raw_read_unsigned (struct regcache *regcache, int regnum,
			    uint64_t *val)
{
  ULONGEST value;
  enum register_status status
    = regcache_raw_read_unsigned (static_cast<reg_buffer_common *> (regcache),
				  regnum, &value);
  *val = value;
  return status;
}

void
regcache_raw_write_signed (struct regcache *regcache, int regnum,
			   LONGEST val)
{
  kiv_assert (regcache != NULL);
  regcache->raw_write (regnum, val);
}

void
regcache_raw_write_unsigned (struct regcache *regcache, int regnum,
			     ULONGEST val)
{
  kiv_assert (regcache != NULL);
  regcache->raw_write (regnum, val);
}

LONGEST
regcache_raw_get_signed (struct regcache *regcache, int regnum)
{
  LONGEST value;
  enum register_status status;

  status = regcache_raw_read_signed (regcache, regnum, &value);
  if (status == REG_NOT_AVAILABLE)
    throw_error (ERROR_NOT_AVAILABLE, "Register %d is not available", regnum);
  return value;
}

enum register_status
regcache_cooked_read_signed (struct regcache *regcache, int regnum,
			     LONGEST *val)
{
  kiv_assert (regcache != NULL);
  return regcache->cooked_read (regnum, val);
}

enum register_status
regcache_cooked_read_unsigned (struct regcache *regcache, int regnum,
			       ULONGEST *val)
{
  kiv_assert (regcache != NULL);
  return regcache->cooked_read (regnum, val);
}

void
regcache_cooked_write_signed (struct regcache *regcache, int regnum,
			      LONGEST val)
{
  kiv_assert (regcache != NULL);
  regcache->cooked_write (regnum, val);
}

void
regcache_cooked_write_unsigned (struct regcache *regcache, int regnum,
				ULONGEST val)
{
  kiv_assert (regcache != NULL);
  regcache->cooked_write (regnum, val);
}

CORE_ADDR
regcache_read_pc (reg_buffer_common *reg_buf)
{
  readable_regcache *regcache = static_cast<readable_regcache *> (reg_buf);
  struct kivarch *kivarch = regcache->arch ();

  CORE_ADDR pc_val;

  if (kivarch_read_pc_p (kivarch))
    pc_val = kivarch_read_pc (kivarch, regcache);
  else if (kivarch_pc_regnum (kivarch) >= 0)
    {
      ULONGEST raw_val;

      if (regcache->cooked_read (kivarch_pc_regnum (kivarch), &raw_val)
	  == REG_NOT_AVAILABLE)
	throw_error (ERROR_NOT_AVAILABLE, "PC register is not available");
      pc_val = kivarch_addr_bits_remove (kivarch, raw_val);
    }
  else
    internal_error ("regcache_read_pc: Unable to find PC");
  return pc_val;
}

CORE_ADDR
regcache_read_pc_protected (reg_buffer_common *regcache)
{
  CORE_ADDR pc;
  try
    {
      pc = regcache_read_pc (regcache);
    }
  catch (const kiv_exception_error &ex)
    {
      pc = 0;
    }

  return pc;
}

void
regcache_write_pc (struct regcache *regcache, CORE_ADDR pc)
{
  struct kivarch *kivarch = regcache->arch ();

  if (kivarch_write_pc_p (kivarch))
    kivarch_write_pc (kivarch, regcache, pc);
  else if (kivarch_pc_regnum (kivarch) >= 0)
    regcache_cooked_write_unsigned (regcache, kivarch_pc_regnum (kivarch), pc);
  else
    internal_error ("regcache_write_pc: Unable to update PC");

  /* The frames were computed from the old pc.  */
  kivarch_reinit_frame_cache ();
}
