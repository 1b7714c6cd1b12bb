/* Moving memory and the other target objects through the stack: the
   partial transfer with its memory rules (regions, read-only sections,
   the data cache, write permission), and the whole-range, allocating,
   robust, string, integer, search and verify routines built on it.  */

#include "debugger/target/target.h"

#include <algorithm>
#include <cstring>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/extract-store-integer.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/target/dcache.h"
#include "debugger/target/target-dcache.h"
#include "debugger/top/utils.h"
#include "debugger/cli/quit-flag.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"
#include "mirt/section.h"

int show_memory_breakpoints = 0;

/* The addressable unit of the current architecture, in bytes.  */

static int
current_unit_size ()
{
  kivarch *arch = current_inferior ()->arch ();
  return arch != nullptr ? kivarch_addressable_memory_unit_size (arch) : 1;
}

static bool
memory_object_p (enum target_object object)
{
  return (object == TARGET_OBJECT_MEMORY
	  || object == TARGET_OBJECT_STACK_MEMORY
	  || object == TARGET_OBJECT_CODE_MEMORY);
}

/* The region check: refuse by access mode, else clip *LEN to the
   region.  */

static bool
check_memory_region_access (CORE_ADDR memaddr, ULONGEST *len,
			    bool writing, mem_region **region_p)
{
  mem_region *region = lookup_mem_region (memaddr);
  *region_p = region;

  switch (region->attrib.mode)
    {
    case MEM_RO:
      if (writing)
	return false;
      break;

    case MEM_WO:
      if (!writing)
	return false;
      break;

    case MEM_FLASH:
      /* Flash is written through TARGET_OBJECT_FLASH only.  */
      if (writing)
	error (("Writing to flash memory forbidden in this context"));
      break;

    case MEM_NONE:
      return false;

    case MEM_RW:
      break;
    }

  if (region->hi != 0 && memaddr + *len > region->hi)
    *len = region->hi - memaddr;
  return true;
}

enum target_xfer_status
raw_memory_xfer_partial (target_ops *ops, unsigned char *readbuf,
			 const unsigned char *writebuf, ULONGEST memaddr,
			 LONGEST len, ULONGEST *xfered_len)
{
  enum target_xfer_status res;

  do
    {
      res = ops->xfer_partial (TARGET_OBJECT_MEMORY, nullptr, readbuf,
			       writebuf, memaddr, len, xfered_len);
      if (res == TARGET_XFER_OK || res == TARGET_XFER_UNAVAILABLE)
	break;

      /* A target that has all memory is the last one asked.  */
      if (ops->has_all_memory ())
	break;

      ops = ops->beneath ();
    }
  while (ops != nullptr);

  /* Keep the cache in step with what the target now holds; the write
     went to the target first, so a failed write leaves the cache
     consistent.  */
  if (writebuf != nullptr && inferior_ptid != null_ptid
      && (stack_cache_enabled_p () || code_cache_enabled_p ()))
    {
      address_space *aspace = current_program_space->aspace ();
      if (dcache_struct *dcache = target_dcache_get (aspace))
	dcache_update (dcache, res, memaddr, writebuf,
		       res == TARGET_XFER_OK ? *xfered_len : len);
    }

  return res;
}

/* Read from the executable's read-only sections when the user trusts
   them.  */

static enum target_xfer_status
section_table_read (const target_section_table *table, unsigned char *buf,
		    CORE_ADDR memaddr, ULONGEST len, ULONGEST *xfered_len)
{
  for (const target_section &p : *table)
    {
      if (memaddr < p.start_addr || memaddr >= p.end_addr)
	continue;

      ULONGEST avail = p.end_addr - memaddr;
      if (len > avail)
	len = avail;
      if (!mirt_get_section_contents (p.the_mirt_section->owner,
				      p.the_mirt_section, buf,
				      memaddr - p.start_addr, len))
	return TARGET_XFER_E_IO;
      *xfered_len = len;
      return TARGET_XFER_OK;
    }
  return TARGET_XFER_EOF;
}

static enum target_xfer_status
cached_memory_xfer_partial (target_ops *ops, enum target_object object,
			    unsigned char *readbuf,
			    const unsigned char *writebuf, ULONGEST memaddr,
			    ULONGEST len, ULONGEST *xfered_len)
{
  /* Reads of unmapped overlay sections are translated by the symbol
     tables' overlay support, which has no hook here yet.  */

  if (readbuf != nullptr && trust_readonly)
    {
      const target_section_table *table = target_get_section_table (ops);
      const target_section *secp = target_section_by_addr (ops, memaddr);
      if (table != nullptr && secp != nullptr
	  && (secp->the_mirt_section->flags & SEC_READONLY) != 0)
	return section_table_read (table, readbuf, memaddr, len, xfered_len);
    }

  mem_region *region;
  if (!check_memory_region_access (memaddr, &len, writebuf != nullptr,
				   &region))
    return TARGET_XFER_E_IO;

  if (inferior_ptid != null_ptid && readbuf != nullptr
      && current_inferior () != nullptr
      && (region->attrib.cache
	  || (stack_cache_enabled_p ()
	      && object == TARGET_OBJECT_STACK_MEMORY)
	  || (code_cache_enabled_p ()
	      && object == TARGET_OBJECT_CODE_MEMORY)))
    {
      dcache_struct *dcache
	= target_dcache_get_or_init (current_program_space->aspace ());
      return dcache_read_memory_partial (ops, dcache, memaddr, readbuf,
					 len, xfered_len);
    }

  return raw_memory_xfer_partial (ops, readbuf, writebuf, memaddr, len,
				  xfered_len);
}

static enum target_xfer_status
shadowed_memory_xfer_partial (target_ops *ops, enum target_object object,
			      unsigned char *readbuf,
			      const unsigned char *writebuf,
			      ULONGEST memaddr, ULONGEST len,
			      ULONGEST *xfered_len)
{
  kivarch *arch = current_inferior ()->arch ();
  if (arch != nullptr)
    memaddr = kivarch_remove_non_address_bits (arch, memaddr);

  /* Inserted breakpoints are overlaid with their saved contents (and
     writes over them redirected to those contents) by the breakpoint
     subsystem, once it is there.  */
  if (readbuf != nullptr)
    return cached_memory_xfer_partial (ops, object, readbuf, nullptr,
				       memaddr, len, xfered_len);

  len = std::min (ops->get_memory_xfer_limit (), len);
  return cached_memory_xfer_partial (ops, object, nullptr, writebuf,
				     memaddr, len, xfered_len);
}

enum target_xfer_status
target_xfer_partial (target_ops *ops, enum target_object object,
		     const char *annex, unsigned char *readbuf,
		     const unsigned char *writebuf, ULONGEST offset,
		     ULONGEST len, ULONGEST *xfered_len)
{
  enum target_xfer_status retval;

  if (len == 0)
    return TARGET_XFER_EOF;

  if (writebuf != nullptr && !may_write_memory)
    error (("Writing to memory is not allowed (addr %s, len %s)"),
	   core_addr_to_string_nz (offset), plongest (len));

  *xfered_len = 0;

  if (memory_object_p (object))
    retval = shadowed_memory_xfer_partial (ops, object, readbuf, writebuf,
					   offset, len, xfered_len);
  else if (object == TARGET_OBJECT_RAW_MEMORY)
    {
      mem_region *region;
      if (!check_memory_region_access (offset, &len, writebuf != nullptr,
				       &region))
	return TARGET_XFER_E_IO;
      retval = raw_memory_xfer_partial (ops, readbuf, writebuf, offset, len,
					xfered_len);
    }
  else
    retval = ops->xfer_partial (object, annex, readbuf, writebuf, offset,
				len, xfered_len);

  if (target_debug_level > 0)
    {
      const unsigned char *myaddr = readbuf != nullptr ? readbuf : writebuf;

      std::string line
	= string_printf ("%s:target_xfer_partial "
			 "(%d, %s, %s, %s, %s, %s) = %d, %s",
			 ops->shortname (), (int) object,
			 annex != nullptr ? annex : "(null)",
			 host_address_to_string (readbuf),
			 host_address_to_string (writebuf),
			 core_addr_to_string_nz (offset), pulongest (len),
			 retval, pulongest (*xfered_len));

      if (retval == TARGET_XFER_OK && myaddr != nullptr)
	{
	  line += ", bytes =";
	  for (ULONGEST i = 0; i < *xfered_len; i++)
	    {
	      if ((((uintptr_t) &myaddr[i]) & 0xf) == 0 && i != 0)
		{
		  if (target_debug_level < 2)
		    {
		      line += " ...";
		      break;
		    }
		  debug_prefixed_printf ("target", nullptr, "%s",
					 line.c_str ());
		  line.clear ();
		}
	      line += string_printf (" %02x", myaddr[i] & 0xff);
	    }
	}

      debug_prefixed_printf ("target", nullptr, "%s", line.c_str ());
    }

  /* A target that claims progress must report how much.  */
  if (retval == TARGET_XFER_OK || retval == TARGET_XFER_UNAVAILABLE)
    kiv_assert (*xfered_len > 0);

  return retval;
}

/* Whole ranges.  */

static LONGEST
target_xfer_whole (target_ops *ops, enum target_object object,
		   const char *annex, unsigned char *readbuf,
		   const unsigned char *writebuf, ULONGEST offset,
		   LONGEST len, void (*progress) (ULONGEST, void *),
		   void *baton)
{
  int unit_size = memory_object_p (object)
    || object == TARGET_OBJECT_RAW_MEMORY ? current_unit_size () : 1;
  LONGEST xfered_total = 0;

  if (progress != nullptr)
    progress (0, baton);

  while (xfered_total < len)
    {
      ULONGEST xfered_partial;
      enum target_xfer_status status
	= target_xfer_partial (ops, object, annex,
			       (readbuf != nullptr
				? readbuf + xfered_total * unit_size
				: nullptr),
			       (writebuf != nullptr
				? writebuf + xfered_total * unit_size
				: nullptr),
			       offset + xfered_total, len - xfered_total,
			       &xfered_partial);

      if (status == TARGET_XFER_EOF)
	return xfered_total;
      if (status != TARGET_XFER_OK)
	return -1;

      if (progress != nullptr)
	progress (xfered_partial, baton);

      xfered_total += xfered_partial;
      maybe_quit ();
    }
  return len;
}

LONGEST
target_read (target_ops *ops, enum target_object object, const char *annex,
	     unsigned char *buf, ULONGEST offset, LONGEST len)
{
  return target_xfer_whole (ops, object, annex, buf, nullptr, offset, len,
			    nullptr, nullptr);
}

LONGEST
target_write (target_ops *ops, enum target_object object, const char *annex,
	      const unsigned char *buf, ULONGEST offset, LONGEST len)
{
  return target_xfer_whole (ops, object, annex, nullptr, buf, offset, len,
			    nullptr, nullptr);
}

LONGEST
target_write_with_progress (target_ops *ops, enum target_object object,
			    const char *annex, const unsigned char *buf,
			    ULONGEST offset, LONGEST len,
			    void (*progress) (ULONGEST, void *), void *baton)
{
  return target_xfer_whole (ops, object, annex, nullptr, buf, offset, len,
			    progress, baton);
}

static int
read_whole_memory (enum target_object object, CORE_ADDR memaddr,
		   unsigned char *myaddr, ssize_t len)
{
  if (target_read (current_inferior ()->top_target (), object, nullptr,
		   myaddr, memaddr, len) == len)
    return 0;
  return -1;
}

int
target_read_memory (CORE_ADDR memaddr, unsigned char *myaddr, ssize_t len)
{
  return read_whole_memory (TARGET_OBJECT_MEMORY, memaddr, myaddr, len);
}

int
target_read_raw_memory (CORE_ADDR memaddr, unsigned char *myaddr,
			ssize_t len)
{
  return read_whole_memory (TARGET_OBJECT_RAW_MEMORY, memaddr, myaddr, len);
}

int
target_read_stack (CORE_ADDR memaddr, unsigned char *myaddr, ssize_t len)
{
  return read_whole_memory (TARGET_OBJECT_STACK_MEMORY, memaddr, myaddr,
			    len);
}

int
target_read_code (CORE_ADDR memaddr, unsigned char *myaddr, ssize_t len)
{
  return read_whole_memory (TARGET_OBJECT_CODE_MEMORY, memaddr, myaddr,
			    len);
}

int
target_write_memory (CORE_ADDR memaddr, const unsigned char *myaddr,
		     ssize_t len)
{
  if (target_write (current_inferior ()->top_target (), TARGET_OBJECT_MEMORY,
		    nullptr, myaddr, memaddr, len) == len)
    return 0;
  return -1;
}

int
target_write_raw_memory (CORE_ADDR memaddr, const unsigned char *myaddr,
			 ssize_t len)
{
  if (target_write (current_inferior ()->top_target (),
		    TARGET_OBJECT_RAW_MEMORY, nullptr, myaddr, memaddr, len)
      == len)
    return 0;
  return -1;
}

/* Whole objects.  */

template<typename T>
static std::optional<std::vector<T, kiv::default_init_allocator<T>>>
target_read_alloc_1 (target_ops *ops, enum target_object object,
		     const char *annex)
{
  /* Memory has no end to read up to.  */
  kiv_assert (object != TARGET_OBJECT_MEMORY);

  std::vector<T, kiv::default_init_allocator<T>> buf;
  const int chunk = 4096;
  ULONGEST buf_pos = 0;

  while (1)
    {
      ULONGEST xfered_len;

      buf.resize (buf_pos + chunk);
      enum target_xfer_status status
	= target_xfer_partial (ops, object, annex,
			       (unsigned char *) &buf[buf_pos], nullptr,
			       buf_pos, chunk, &xfered_len);

      if (status == TARGET_XFER_EOF)
	{
	  buf.resize (buf_pos);
	  return buf;
	}
      if (status != TARGET_XFER_OK)
	return {};

      buf_pos += xfered_len;
      maybe_quit ();
    }
}

std::optional<kiv::byte_vector>
target_read_alloc (target_ops *ops, enum target_object object,
		   const char *annex)
{
  return target_read_alloc_1<unsigned char> (ops, object, annex);
}

std::optional<kiv::char_vector>
target_read_stralloc (target_ops *ops, enum target_object object,
		      const char *annex)
{
  std::optional<kiv::char_vector> buf
    = target_read_alloc_1<char> (ops, object, annex);

  if (!buf.has_value ())
    return {};

  if (buf->empty () || buf->back () != '\0')
    buf->push_back ('\0');

  /* NULs are fine only at the end.  */
  for (auto it = std::find (buf->begin (), buf->end (), '\0');
       it != buf->end (); it++)
    if (*it != '\0')
      {
	warning (("target object %d, annex %s, "
		   "contained unexpected null characters"),
		 (int) object, annex != nullptr ? annex : "(none)");
	break;
      }

  return buf;
}

int
target_read_uint32 (CORE_ADDR memaddr, uint32_t *result)
{
  unsigned char buf[4];

  if (target_read_memory (memaddr, buf, sizeof buf) != 0)
    return -1;

  kivarch *arch = current_inferior ()->arch ();
  *result = (uint32_t) extract_unsigned_integer (buf, sizeof buf,
						 kivarch_byte_order (arch));
  return 0;
}

/* The error of an unreadable address.  */

[[noreturn]] static void
memory_read_error (CORE_ADDR addr)
{
  throw_error (ERROR_MEMORY, ("Cannot access memory at address %s"),
	       core_addr_to_string_nz (addr));
}

void
get_target_memory (target_ops *ops, CORE_ADDR addr, unsigned char *buf,
		   LONGEST len)
{
  if (target_read (ops, TARGET_OBJECT_RAW_MEMORY, nullptr, buf, addr, len)
      != len)
    memory_read_error (addr);
}

ULONGEST
get_target_memory_unsigned (target_ops *ops, CORE_ADDR addr, int len,
			    int big_endian)
{
  unsigned char buf[sizeof (ULONGEST)];

  kiv_assert (len <= (int) sizeof (buf));
  get_target_memory (ops, addr, buf, len);
  ULONGEST result = 0;
  for (int i = 0; i < len; i++)
    {
      int idx = big_endian ? i : len - 1 - i;
      result = (result << 8) | buf[idx];
    }
  return result;
}

/* Robust reads.  */

static void
read_readable_subrange (target_ops *ops, ULONGEST begin, ULONGEST end,
			int unit_size,
			std::vector<memory_read_result> *result)
{
  ULONGEST current_begin = begin;
  ULONGEST current_end = end;
  int forward;
  ULONGEST xfered_len;

  if (end - begin <= 1)
    return;

  kiv::unique_xmalloc_ptr<unsigned char> buf
    ((unsigned char *) xmalloc ((end - begin) * unit_size));

  if (target_xfer_partial (ops, TARGET_OBJECT_MEMORY, nullptr, buf.get (),
			   nullptr, begin, 1, &xfered_len) == TARGET_XFER_OK)
    {
      forward = 1;
      ++current_begin;
    }
  else if (target_xfer_partial (ops, TARGET_OBJECT_MEMORY, nullptr,
				buf.get () + (end - begin) - 1, nullptr,
				end - 1, 1, &xfered_len) == TARGET_XFER_OK)
    {
      forward = 0;
      --current_end;
    }
  else
    return;

  while (current_end - current_begin > 1)
    {
      ULONGEST first_half_begin, first_half_end;
      ULONGEST second_half_begin, second_half_end;
      ULONGEST middle = current_begin + (current_end - current_begin) / 2;

      if (forward)
	{
	  first_half_begin = current_begin;
	  first_half_end = middle;
	  second_half_begin = middle;
	  second_half_end = current_end;
	}
      else
	{
	  first_half_begin = middle;
	  first_half_end = current_end;
	  second_half_begin = current_begin;
	  second_half_end = middle;
	}

      LONGEST xfer = target_read (ops, TARGET_OBJECT_MEMORY, nullptr,
				  buf.get () + ((first_half_begin - begin)
						* unit_size),
				  first_half_begin,
				  first_half_end - first_half_begin);

      if (xfer == (LONGEST) (first_half_end - first_half_begin))
	{
	  current_begin = second_half_begin;
	  current_end = second_half_end;
	}
      else
	{
	  current_begin = first_half_begin;
	  current_end = first_half_end;
	}
    }

  if (forward)
    result->emplace_back (begin, current_begin, std::move (buf));
  else
    {
      /* The readable part is at the end of the buffer.  */
      LONGEST region_len = end - current_end;
      kiv::unique_xmalloc_ptr<unsigned char> data
	((unsigned char *) xmalloc (region_len * unit_size));
      memcpy (data.get (), buf.get () + (current_end - begin) * unit_size,
	      region_len * unit_size);
      result->emplace_back (current_end, end, std::move (data));
    }
}

std::vector<memory_read_result>
read_memory_robust (target_ops *ops, ULONGEST offset, LONGEST len)
{
  std::vector<memory_read_result> result;
  int unit_size = current_unit_size ();

  LONGEST xfered_total = 0;
  while (xfered_total < len)
    {
      mem_region *region = lookup_mem_region (offset + xfered_total);
      kiv_assert (region != nullptr);

      LONGEST region_len;
      if (region->hi == 0)
	region_len = len - xfered_total;
      else
	region_len = region->hi - (offset + xfered_total);

      if (region->attrib.mode == MEM_NONE || region->attrib.mode == MEM_WO)
	{
	  /* Cannot read this region.  */
	  xfered_total += region_len;
	}
      else
	{
	  LONGEST to_read = std::min (len - xfered_total, region_len);
	  kiv::unique_xmalloc_ptr<unsigned char> buffer
	    ((unsigned char *) xmalloc (to_read * unit_size));

	  LONGEST xfered_partial = target_read (ops, TARGET_OBJECT_MEMORY,
						nullptr, buffer.get (),
						offset + xfered_total,
						to_read);
	  if (xfered_partial <= 0)
	    {
	      /* Find the readable part at one end of the range.  */
	      read_readable_subrange (ops, offset + xfered_total,
				      offset + xfered_total + to_read,
				      unit_size, &result);
	      xfered_total += to_read;
	    }
	  else
	    {
	      result.emplace_back (offset + xfered_total,
				   offset + xfered_total + xfered_partial,
				   std::move (buffer));
	      xfered_total += xfered_partial;
	    }
	  maybe_quit ();
	}
    }

  return result;
}

/* Strings.  */

/* Read LEN bytes at MEMADDR; when that fails, as many bytes from the
   start as can be read one by one.  Returns the error code (0 on
   success) and the count read in *BYTES_READ.  */

static int
read_memory_prefix (CORE_ADDR memaddr, unsigned char *myaddr, int len,
		    int *bytes_read)
{
  if (target_read_memory (memaddr, myaddr, len) == 0)
    {
      *bytes_read = len;
      return 0;
    }

  int i;
  for (i = 0; i < len; i++)
    if (target_read_memory (memaddr + i, myaddr + i, 1) != 0)
      break;
  *bytes_read = i;
  return TARGET_XFER_E_IO;
}

int
target_read_string (CORE_ADDR addr, int len, int width,
		    unsigned int fetchlimit,
		    kiv::unique_xmalloc_ptr<unsigned char> *buffer,
		    int *bytes_read)
{
  int errcode = 0;
  unsigned char *bufptr;

  if (len > 0)
    {
      unsigned int fetchlen = std::min ((unsigned) len, fetchlimit);

      /* One spare character keeps the result terminated.  */
      buffer->reset ((unsigned char *) xmalloc ((fetchlen + 1) * width));
      bufptr = buffer->get ();

      int nread;
      errcode = read_memory_prefix (addr, bufptr, fetchlen * width, &nread);
      addr += nread;
      bufptr += nread - nread % width;
      memset (bufptr, 0, width);
    }
  else if (len == -1)
    {
      unsigned long bufsize = 0;
      unsigned int chunksize = std::min (8u, fetchlimit);
      bool found_nul = false;
      unsigned char *limit;

      bufptr = nullptr;
      do
	{
	  unsigned long nfetch = std::min ((unsigned long) chunksize,
					   (unsigned long) (fetchlimit
							    - bufsize));

	  size_t used = buffer->get () == nullptr
	    ? 0 : bufptr - buffer->get ();
	  unsigned char *newbuf
	    = (unsigned char *) xrealloc (buffer->release (),
					  (bufsize + nfetch + 1) * width);
	  buffer->reset (newbuf);
	  bufptr = newbuf + used;

	  int nread;
	  errcode = read_memory_prefix (addr, bufptr, nfetch * width,
					&nread);
	  limit = bufptr + nread - nread % width;

	  while (bufptr < limit)
	    {
	      bool all_zero = true;
	      for (int i = 0; i < width; i++)
		if (bufptr[i] != 0)
		  all_zero = false;
	      bufptr += width;
	      addr += width;
	      if (all_zero)
		{
		  /* The terminator ends the string; an error on later
		     bytes does not matter.  */
		  found_nul = true;
		  errcode = 0;
		  break;
		}
	    }

	  bufsize += nfetch;
	}
      while (errcode == 0 && !found_nul && bufsize < fetchlimit);

      /* Keep the result terminated for text callers.  */
      memset (bufptr, 0, width);
    }
  else
    {
      buffer->reset ((unsigned char *) xmalloc (1));
      buffer->get ()[0] = 0;
      bufptr = buffer->get ();
    }

  *bytes_read = bufptr - buffer->get ();
  return errcode;
}

kiv::unique_xmalloc_ptr<char>
target_read_string (CORE_ADDR memaddr, int len, int *bytes_read)
{
  kiv::unique_xmalloc_ptr<unsigned char> buffer;
  int ignore;

  if (bytes_read == nullptr)
    bytes_read = &ignore;

  int errcode = target_read_string (memaddr, -1, 1, len, &buffer,
				    bytes_read);
  if (errcode != 0)
    return {};

  return kiv::unique_xmalloc_ptr<char> ((char *) buffer.release ());
}

/* Searching and verifying.  */

int
target_search_memory (CORE_ADDR start_addr, ULONGEST search_space_len,
		      const unsigned char *pattern, ULONGEST pattern_len,
		      CORE_ADDR *found_addrp)
{
  return current_inferior ()->top_target ()->search_memory
    (start_addr, search_space_len, pattern, pattern_len, found_addrp);
}

bool
target_verify_memory (const unsigned char *data, CORE_ADDR memaddr,
		      ULONGEST size)
{
  return current_inferior ()->top_target ()->verify_memory (data, memaddr,
							    size);
}

bool
simple_verify_memory (target_ops *ops, const unsigned char *data,
		      CORE_ADDR lma, ULONGEST size)
{
  LONGEST total_xfered = 0;
  unsigned char buf[1024];
  int unit_size = current_unit_size ();
  ULONGEST max_units = sizeof (buf) / unit_size;

  while (total_xfered < (LONGEST) size)
    {
      ULONGEST xfered_len;
      ULONGEST howmuch = std::min (max_units, size - total_xfered);

      enum target_xfer_status status
	= target_xfer_partial (ops, TARGET_OBJECT_MEMORY, nullptr, buf,
			       nullptr, lma + total_xfered, howmuch,
			       &xfered_len);
      if (status != TARGET_XFER_OK)
	return false;
      if (memcmp (data + total_xfered * unit_size, buf,
		  xfered_len * unit_size) != 0)
	return false;

      total_xfered += xfered_len;
      maybe_quit ();
    }
  return true;
}

std::vector<mem_region>
target_memory_map ()
{
  std::vector<mem_region> result
    = current_inferior ()->top_target ()->memory_map ();
  if (result.empty ())
    return result;

  std::sort (result.begin (), result.end ());

  mem_region *last_one = nullptr;
  for (size_t ix = 0; ix < result.size (); ix++)
    {
      mem_region *this_one = &result[ix];
      this_one->number = ix;

      if (last_one != nullptr && last_one->hi > this_one->lo)
	{
	  warning (("Overlapping regions in memory map: ignoring"));
	  return std::vector<mem_region> ();
	}
      last_one = this_one;
    }

  return result;
}

const target_section_table *
target_get_section_table (target_ops *ops)
{
  return ops->get_section_table ();
}

const target_section *
target_section_by_addr (target_ops *ops, CORE_ADDR addr)
{
  const target_section_table *table = target_get_section_table (ops);
  if (table == nullptr)
    return nullptr;

  for (const target_section &secp : *table)
    if (addr >= secp.start_addr && addr < secp.end_addr)
      return &secp;
  return nullptr;
}
