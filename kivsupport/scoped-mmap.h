/* scoped_mmap: an owned memory mapping, unmapped when the holder goes;
   and mmap_file, the read-only mapping of a whole file.  */

#ifndef KIVSUPPORT_SCOPED_MMAP_H
#define KIVSUPPORT_SCOPED_MMAP_H

#include <cstddef>
#include <sys/mman.h>
#include <sys/types.h>

class scoped_mmap
{
public:
  scoped_mmap () noexcept = default;

  scoped_mmap (void *addr, size_t length, int prot, int flags, int fd,
	       off_t offset) noexcept
    : m_length (length)
  {
    m_mem = ::mmap (addr, m_length, prot, flags, fd, offset);
  }

  scoped_mmap (scoped_mmap &&other) noexcept
    : m_mem (other.m_mem), m_length (other.m_length)
  {
    other.m_mem = MAP_FAILED;
    other.m_length = 0;
  }

  scoped_mmap &operator= (scoped_mmap &&other) noexcept
  {
    if (this != &other)
      {
	destroy ();
	m_mem = other.m_mem;
	m_length = other.m_length;
	other.m_mem = MAP_FAILED;
	other.m_length = 0;
      }
    return *this;
  }

  scoped_mmap (const scoped_mmap &) = delete;
  scoped_mmap &operator= (const scoped_mmap &) = delete;

  ~scoped_mmap () { destroy (); }

  /* Give up the mapping without unmapping it.  */
  void *release () noexcept
  {
    void *mem = m_mem;
    m_mem = MAP_FAILED;
    m_length = 0;
    return mem;
  }

  void *get () const noexcept { return m_mem; }
  size_t size () const noexcept { return m_length; }

private:
  void destroy () noexcept
  {
    if (m_mem != MAP_FAILED)
      ::munmap (m_mem, m_length);
  }

  void *m_mem = MAP_FAILED;
  size_t m_length = 0;
};

/* Map the whole file at FILENAME read-only and private.  Raises an error
   when it cannot be opened, sized or mapped, or is empty.  */
extern scoped_mmap mmap_file (const char *filename);

#endif /* KIVSUPPORT_SCOPED_MMAP_H */
