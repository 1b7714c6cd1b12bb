/* scoped_fd: an owned file descriptor, closed when the holder goes.  */

#ifndef KIVSUPPORT_SCOPED_FD_H
#define KIVSUPPORT_SCOPED_FD_H

#include <unistd.h>

class scoped_fd
{
public:
  scoped_fd () noexcept = default;
  explicit scoped_fd (int fd) noexcept : m_fd (fd) {}

  scoped_fd (scoped_fd &&other) noexcept : m_fd (other.m_fd)
  {
    other.m_fd = -1;
  }

  ~scoped_fd ()
  {
    if (m_fd >= 0)
      ::close (m_fd);
  }

  scoped_fd &operator= (scoped_fd &&other) noexcept
  {
    if (m_fd != other.m_fd)
      {
	if (m_fd >= 0)
	  ::close (m_fd);
	m_fd = other.m_fd;
	other.m_fd = -1;
      }
    return *this;
  }

  scoped_fd (const scoped_fd &) = delete;
  scoped_fd &operator= (const scoped_fd &) = delete;

  /* Give up ownership without closing.  */
  [[nodiscard]] int release () noexcept
  {
    int fd = m_fd;
    m_fd = -1;
    return fd;
  }

  /* Close now; returns close's result, 0 when nothing was held.  */
  int close () noexcept
  {
    int result = 0;
    if (m_fd >= 0)
      {
	result = ::close (m_fd);
	m_fd = -1;
      }
    return result;
  }

  int get () const noexcept { return m_fd; }

private:
  int m_fd = -1;
};

#endif /* KIVSUPPORT_SCOPED_FD_H */
