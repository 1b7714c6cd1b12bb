/* The register cache: the registers of one thread for one architecture,
   fetched from the target on first use and written through at once; the
   detached buffers and read-only snapshots beside it; the per-architecture
   register layout; and the per-thread caches.  */

#ifndef DEBUGGER_KIVARCH_REGCACHE_H
#define DEBUGGER_KIVARCH_REGCACHE_H

#include <memory>
#include <string>

#include "debugger/kivarch/kivarch.h"
#include "kivsupport/array-view.h"
#include "kivsupport/function-view.h"
#include "kivsupport/ptid.h"

struct regcache;
struct regset;
struct inferior;
struct thread_info;
class process_stratum_target;
struct regcache_descr;

/* Byte size of register REGNUM (raw or pseudo) of KIVARCH.  */
extern int register_size (struct kivarch *kivarch, int regnum);

/* The type of register REGNUM of KIVARCH.  */
extern struct type *register_type (struct kivarch *kivarch, int regnum);

/* The abstract register buffer.  */
struct reg_buffer_common
{
  virtual ~reg_buffer_common () = default;

  virtual enum register_status get_register_status (int regnum) const = 0;

  /* Supply the register's bytes; null data marks it unavailable.  */
  virtual void raw_supply (int regnum, kiv::array_view<const kiv_byte> src)
    = 0;

  /* Copy the register's bytes out.  */
  virtual void raw_collect (int regnum, kiv::array_view<kiv_byte> dst) const
    = 0;

  /* Whether the register's bytes from OFFSET on equal BUF.  */
  virtual bool raw_compare (int regnum, const void *buf, int offset) const
    = 0;
};

/* Register bytes and statuses laid out by an architecture's register
   descriptor.  */
class reg_buffer : public reg_buffer_common
{
public:
  reg_buffer (struct kivarch *kivarch, bool has_pseudo);

  struct kivarch *arch () const;

  enum register_status get_register_status (int regnum) const override;

  void raw_supply (int regnum, kiv::array_view<const kiv_byte> src) override;

  /* With a pointer: the register's size is read; null marks the register
     not available.  */
  void raw_supply (int regnum, const void *src);

  void raw_supply_integer (int regnum, const kiv_byte *addr, int addr_len,
			   bool is_signed);
  void raw_supply_zeroed (int regnum);
  void raw_supply_unsigned (int regnum, ULONGEST val);
  void raw_supply_part (int regnum, int offset,
			kiv::array_view<const kiv_byte> src);

  void raw_collect (int regnum, kiv::array_view<kiv_byte> dst) const override;
  void raw_collect (int regnum, void *dst) const;
  void raw_collect_integer (int regnum, kiv_byte *addr, int addr_len,
			    bool is_signed) const;
  void raw_collect_part (int regnum, int offset,
			 kiv::array_view<kiv_byte> dst) const;

  bool raw_compare (int regnum, const void *buf, int offset) const override;

  /* Mark REGNUM not fetched; its bytes stay.  */
  void invalidate (int regnum);

  int num_raw_registers () const;

  /* The register's bytes.  */
  kiv::array_view<kiv_byte> register_buffer (int regnum);
  kiv::array_view<const kiv_byte> register_buffer (int regnum) const;

protected:
  /* Fill every save-group register from COOKED_READ; the buffer must hold
     pseudo registers.  */
  void save (kiv::function_view<register_status (int regnum,
						 kiv::array_view<kiv_byte> buf)>
	       cooked_read);

  void assert_regnum (int regnum) const;

  struct regcache_descr *m_descr;
  bool m_has_pseudo;
  std::unique_ptr<kiv_byte[]> m_register_bytes;
  std::unique_ptr<register_status[]> m_register_status;

  friend struct regcache;
  friend class detached_regcache;
};

/* A register buffer that can be read, raw and cooked.  */
class readable_regcache : public reg_buffer
{
public:
  readable_regcache (struct kivarch *kivarch, bool has_pseudo)
    : reg_buffer (kivarch, has_pseudo)
  {}

  /* Bring the register up to date (fetch it, for a thread's cache).  */
  virtual void raw_update (int regnum) = 0;

  register_status raw_read (int regnum, kiv::array_view<kiv_byte> dst);
  register_status raw_read (int regnum, kiv_byte *dst);
  template<typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
  register_status raw_read (int regnum, T *val);

  register_status raw_read_part (int regnum, int offset,
				 kiv::array_view<kiv_byte> dst);

  register_status cooked_read (int regnum, kiv::array_view<kiv_byte> dst);
  register_status cooked_read (int regnum, kiv_byte *dst);
  template<typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
  register_status cooked_read (int regnum, T *val);

  register_status cooked_read_part (int regnum, int offset,
				    kiv::array_view<kiv_byte> dst);

  /* The register as a value.  */
  struct value *cooked_read_value (int regnum);

protected:
  register_status read_part (int regnum, int offset,
			     kiv::array_view<kiv_byte> dst, bool is_raw);
};

/* A buffer not bound to a thread, filled by its owner.  */
class detached_regcache : public readable_regcache
{
public:
  detached_regcache (struct kivarch *kivarch, bool has_pseudo)
    : readable_regcache (kivarch, has_pseudo)
  {}

  void raw_update (int) override
  {}

  detached_regcache (const detached_regcache &) = delete;
  void operator= (const detached_regcache &) = delete;
};

/* A read-only snapshot of the save-group registers.  */
class readonly_detached_regcache : public readable_regcache
{
public:
  /* The registers of SRC's save group, through SRC's cooked reads.  */
  explicit readonly_detached_regcache (struct regcache &src);

  /* The registers of KIVARCH's save group, from COOKED_READ.  */
  readonly_detached_regcache
    (struct kivarch *kivarch,
     kiv::function_view<register_status (int, kiv::array_view<kiv_byte>)>
       cooked_read)
    : readable_regcache (kivarch, true)
  {
    save (cooked_read);
  }

  readonly_detached_regcache (const readonly_detached_regcache &) = delete;
  void operator= (const readonly_detached_regcache &) = delete;

  void raw_update (int) override
  {}
};

/* The register cache of one thread (raw registers only), write-through to
   the target.  */
struct regcache : public detached_regcache
{
  regcache (struct inferior *inf_for_target_calls, struct kivarch *kivarch);

  regcache (const regcache &) = delete;
  void operator= (const regcache &) = delete;

  void raw_update (int regnum) override;

  void raw_write (int regnum, kiv::array_view<const kiv_byte> src);
  void raw_write (int regnum, const kiv_byte *src);
  template<typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
  void raw_write (int regnum, T val);

  void cooked_write (int regnum, kiv::array_view<const kiv_byte> src);
  void cooked_write (int regnum, const kiv_byte *src);
  template<typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
  void cooked_write (int regnum, T val);

  void raw_write_part (int regnum, int offset,
		       kiv::array_view<const kiv_byte> src);
  void cooked_write_part (int regnum, int offset,
			  kiv::array_view<const kiv_byte> src);

  /* Write back every restore-group register that SRC holds.  */
  void restore (readonly_detached_regcache *src);

  /* Supply or collect the registers of REGSET, numbered from REGBASE.  */
  void supply_regset (const struct regset *regset, int regbase, int regnum,
		      const void *buf, size_t size);
  void supply_regset (const struct regset *regset, int regnum,
		      const void *buf, size_t size)
  {
    supply_regset (regset, 0, regnum, buf, size);
  }
  void collect_regset (const struct regset *regset, int regbase, int regnum,
		       void *buf, size_t size) const;
  void collect_regset (const struct regset *regset, int regnum, void *buf,
		       size_t size) const
  {
    collect_regset (regset, 0, regnum, buf, size);
  }

  /* The thread this cache belongs to.  */
  ptid_t ptid () const;
  void set_ptid (const ptid_t ptid) { m_ptid = ptid; }

  /* "register NAME: = BYTES VALUE", for the target's debug log.  */
  std::string register_debug_string (int regno);

  struct inferior *inf_for_target_calls () const
  {
    return m_inf_for_target_calls;
  }

protected:
  register_status write_part (int regnum, int offset,
			      kiv::array_view<const kiv_byte> src,
			      bool is_raw);

private:
  void transfer_regset_register (struct regcache *out_regcache, int regnum,
				 const kiv_byte *in_buf, kiv_byte *out_buf,
				 int slot_size, int offs) const;
  void transfer_regset (const struct regset *regset, int regbase,
			struct regcache *out_regcache, int regnum,
			const void *in_buf, void *out_buf,
			size_t size) const;

  struct inferior *m_inf_for_target_calls;
  ptid_t m_ptid = minus_one_ptid;
};

/* Integer access through the free functions.  */
extern enum register_status regcache_raw_read_signed
  (struct regcache *regcache, int regnum, LONGEST *val);
extern enum register_status regcache_raw_read_unsigned
  (reg_buffer_common *regcache, int regnum, ULONGEST *val);
extern void regcache_raw_write_signed (struct regcache *regcache, int regnum,
				       LONGEST val);
extern void regcache_raw_write_unsigned (struct regcache *regcache,
					 int regnum, ULONGEST val);
extern LONGEST regcache_raw_get_signed (struct regcache *regcache,
					int regnum);
extern enum register_status regcache_cooked_read_signed
  (struct regcache *regcache, int regnum, LONGEST *val);
extern enum register_status regcache_cooked_read_unsigned
  (struct regcache *regcache, int regnum, ULONGEST *val);
extern void regcache_cooked_write_signed (struct regcache *regcache,
					  int regnum, LONGEST val);
extern void regcache_cooked_write_unsigned (struct regcache *regcache,
					    int regnum, ULONGEST val);

/* The size of REGNUM in the architecture of REGCACHE.  */
extern int regcache_register_size (const reg_buffer_common *regcache,
				   int regnum);

/* The program counter.  */
extern CORE_ADDR regcache_read_pc (reg_buffer_common *regcache);
/* Same, but 0 when reading it fails with an error.  */
extern CORE_ADDR regcache_read_pc_protected (reg_buffer_common *regcache);
extern void regcache_write_pc (struct regcache *regcache, CORE_ADDR pc);

/* Thread caches.  */

/* The cache of thread PTID for KIVARCH, made when missing.  */
extern struct regcache *get_thread_arch_regcache
  (struct inferior *inf_for_target_calls, ptid_t ptid,
   struct kivarch *kivarch);

/* The cache of thread PTID of TARGET, in the thread's architecture.  */
extern struct regcache *get_thread_regcache (process_stratum_target *target,
					     ptid_t ptid);
extern struct regcache *get_thread_regcache (struct thread_info *thread);
extern struct regcache *get_thread_regcache_for_ptid (ptid_t ptid);

/* Drop the caches of the threads that PTID stands for on TARGET (null
   TARGET, with minus_one_ptid: everything).  */
extern void registers_changed_ptid (process_stratum_target *target,
				    ptid_t ptid);
extern void registers_changed_thread (struct thread_info *thread);
extern void registers_changed ();

#endif /* DEBUGGER_KIVARCH_REGCACHE_H */
