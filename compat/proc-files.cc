// The open files of a process as packed struct kinfo_file records, from
// /proc/PID/fd, /proc/PID/fdinfo and the socket tables.

#include "compat/proc-records.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace compat {

namespace {

struct socket_info
{
  int domain = 0, type = 0, protocol = 0;
  struct fbsd_sockaddr_storage local {}, peer {};
};

// "0100007F:1F90" (IPv4) or 32 hex digits and a port (IPv6), as the
// socket tables print addresses: 32-bit words in host order.
void
parse_inet (const std::string &text, bool v6, struct fbsd_sockaddr_storage *sa)
{
  size_t colon = text.find (':');
  if (colon == std::string::npos)
    return;
  std::string addr = text.substr (0, colon);
  uint16_t port = htons ((uint16_t) strtoul (text.c_str () + colon + 1, nullptr, 16));
  memset (sa, 0, sizeof *sa);
  sa->ss_family = v6 ? FBSD_AF_INET6 : FBSD_AF_INET;
  sa->ss_len = v6 ? 28 : 16;
  memcpy (sa->__ss_data, &port, 2);
  for (size_t w = 0; w < (v6 ? 4u : 1u) && (w + 1) * 8 <= addr.size (); w++)
    {
      uint32_t word = (uint32_t) strtoul (addr.substr (w * 8, 8).c_str (), nullptr, 16);
      memcpy (sa->__ss_data + (v6 ? 6 : 2) + w * 4, &word, 4);
    }
}

void
read_inet_table (pid_t pid, const char *name, bool v6, int type, int protocol,
                 std::map<unsigned long, socket_info> *sockets)
{
  std::string text;
  if (!read_text ("/proc/" + std::to_string (pid) + "/net/" + name, &text))
    return;
  std::istringstream lines (text);
  std::string line;
  std::getline (lines, line);   // heading
  while (std::getline (lines, line))
    {
      std::istringstream f (line);
      std::string sl, local, remote, st, queues, timer, retr, uid, timeout;
      unsigned long inode = 0;
      if (!(f >> sl >> local >> remote >> st >> queues >> timer >> retr >> uid
              >> timeout >> inode))
        continue;
      socket_info &s = (*sockets)[inode];
      s.domain = v6 ? FBSD_AF_INET6 : FBSD_AF_INET;
      s.type = type;
      s.protocol = protocol;
      parse_inet (local, v6, &s.local);
      parse_inet (remote, v6, &s.peer);
    }
}

void
read_unix_table (pid_t pid, std::map<unsigned long, socket_info> *sockets)
{
  std::string text;
  if (!read_text ("/proc/" + std::to_string (pid) + "/net/unix", &text))
    return;
  std::istringstream lines (text);
  std::string line;
  std::getline (lines, line);
  while (std::getline (lines, line))
    {
      std::istringstream f (line);
      std::string num, refs, protocol, flags, type, state;
      unsigned long inode = 0;
      if (!(f >> num >> refs >> protocol >> flags >> type >> state >> inode))
        continue;
      std::string path;
      f >> path;
      socket_info &s = (*sockets)[inode];
      s.domain = FBSD_AF_UNIX;
      s.type = (int) strtol (type.c_str (), nullptr, 16);
      memset (&s.local, 0, sizeof s.local);
      s.local.ss_family = FBSD_AF_UNIX;
      s.local.ss_len = 106;
      strncpy (s.local.__ss_data, path.c_str (), 103);
    }
}

int
vnode_type (mode_t mode)
{
  if (S_ISREG (mode)) return KF_VTYPE_VREG;
  if (S_ISDIR (mode)) return KF_VTYPE_VDIR;
  if (S_ISBLK (mode)) return KF_VTYPE_VBLK;
  if (S_ISCHR (mode)) return KF_VTYPE_VCHR;
  if (S_ISLNK (mode)) return KF_VTYPE_VLNK;
  if (S_ISSOCK (mode)) return KF_VTYPE_VSOCK;
  if (S_ISFIFO (mode)) return KF_VTYPE_VFIFO;
  return KF_VTYPE_VNON;
}

int
open_flags (int linux_flags)
{
  int f = 0;
  switch (linux_flags & O_ACCMODE)
    {
    case O_RDONLY: f |= KF_FLAG_READ; break;
    case O_WRONLY: f |= KF_FLAG_WRITE; break;
    case O_RDWR: f |= KF_FLAG_READ | KF_FLAG_WRITE; break;
    }
  if (linux_flags & O_APPEND) f |= KF_FLAG_APPEND;
  if (linux_flags & O_ASYNC) f |= KF_FLAG_ASYNC;
  if (linux_flags & O_SYNC) f |= KF_FLAG_FSYNC;
  if (linux_flags & O_NONBLOCK) f |= KF_FLAG_NONBLOCK;
  if (linux_flags & O_DIRECT) f |= KF_FLAG_DIRECT;
  return f;
}

void
append_file (std::vector<char> *out, struct kinfo_file *kf)
{
  size_t size = packed_size (offsetof (struct kinfo_file, kf_path), kf->kf_path);
  kf->kf_structsize = (int) size;
  size_t at = out->size ();
  out->resize (at + size, '\0');
  memcpy (out->data () + at, kf, size);
}

} // namespace

bool
pack_files (pid_t pid, std::vector<char> *out)
{
  std::string base = "/proc/" + std::to_string (pid);
  DIR *d = opendir ((base + "/fd").c_str ());
  if (d == nullptr)
    {
      errno = errno == ENOENT ? ESRCH : errno;
      return false;
    }
  out->clear ();

  // The working directory, root and executable first, as the BSD kernel
  // lists them.
  static const struct { const char *link; int fd; } specials[] = {
    {"/cwd", KF_FD_TYPE_CWD}, {"/root", KF_FD_TYPE_ROOT}, {"/exe", KF_FD_TYPE_TEXT},
  };
  for (auto &sp : specials)
    {
      std::string target;
      if (!read_link (base + sp.link, &target))
        continue;
      struct kinfo_file kf;
      memset (&kf, 0, sizeof kf);
      kf.kf_type = KF_TYPE_VNODE;
      kf.kf_fd = sp.fd;
      kf.kf_offset = -1;
      kf.kf_flags = sp.fd == KF_FD_TYPE_TEXT ? KF_FLAG_READ : 0;
      kf.kf_ref_count = 1;
      struct stat st;
      if (stat ((base + sp.link).c_str (), &st) == 0)
        kf.kf_vnode_type = vnode_type (st.st_mode);
      strncpy (kf.kf_path, target.c_str (), KF_PATH_MAX - 1);
      append_file (out, &kf);
    }

  std::map<unsigned long, socket_info> sockets;
  bool sockets_read = false;

  std::vector<int> fds;
  while (struct dirent *e = readdir (d))
    if (e->d_name[0] >= '0' && e->d_name[0] <= '9')
      fds.push_back (atoi (e->d_name));
  closedir (d);
  std::sort (fds.begin (), fds.end ());

  for (int fd : fds)
    {
      std::string link = base + "/fd/" + std::to_string (fd);
      std::string target;
      if (!read_link (link, &target))
        continue;   // closed meanwhile
      struct kinfo_file kf;
      memset (&kf, 0, sizeof kf);
      kf.kf_fd = fd;
      kf.kf_ref_count = 1;
      kf.kf_offset = -1;

      std::string info;
      if (read_text (base + "/fdinfo/" + std::to_string (fd), &info))
        {
          std::istringstream lines (info);
          for (std::string line; std::getline (lines, line);)
            if (line.compare (0, 4, "pos:") == 0)
              kf.kf_offset = strtoll (line.c_str () + 4, nullptr, 10);
            else if (line.compare (0, 6, "flags:") == 0)
              kf.kf_flags = open_flags ((int) strtol (line.c_str () + 6, nullptr, 8));
        }

      unsigned long inode = 0;
      if (sscanf (target.c_str (), "socket:[%lu]", &inode) == 1)
        {
          if (!sockets_read)
            {
              read_inet_table (pid, "tcp", false, 1, 6, &sockets);
              read_inet_table (pid, "tcp6", true, 1, 6, &sockets);
              read_inet_table (pid, "udp", false, 2, 17, &sockets);
              read_inet_table (pid, "udp6", true, 2, 17, &sockets);
              read_unix_table (pid, &sockets);
              sockets_read = true;
            }
          kf.kf_type = KF_TYPE_SOCKET;
          kf.kf_offset = -1;
          auto it = sockets.find (inode);
          if (it != sockets.end ())
            {
              kf.kf_sock_domain = it->second.domain;
              kf.kf_sock_type = it->second.type;
              kf.kf_sock_protocol = it->second.protocol;
              kf.kf_sa_local = it->second.local;
              kf.kf_sa_peer = it->second.peer;
            }
        }
      else if (target.compare (0, 5, "pipe:") == 0)
        {
          kf.kf_type = KF_TYPE_PIPE;
          kf.kf_offset = -1;
        }
      else if (target.compare (0, 11, "anon_inode:") == 0)
        {
          if (target.find ("eventfd") != std::string::npos)
            kf.kf_type = KF_TYPE_EVENTFD;
          else if (target.find ("timerfd") != std::string::npos)
            kf.kf_type = KF_TYPE_TIMERFD;
          else if (target.find ("eventpoll") != std::string::npos)
            kf.kf_type = KF_TYPE_KQUEUE;
          else
            kf.kf_type = KF_TYPE_UNKNOWN;
          kf.kf_offset = -1;
        }
      else
        {
          kf.kf_type = KF_TYPE_VNODE;
          struct stat st;
          if (stat (link.c_str (), &st) == 0)
            {
              kf.kf_vnode_type = vnode_type (st.st_mode);
              if (S_ISFIFO (st.st_mode))
                {
                  // A named pipe: a descriptor of its own kind, no offset.
                  kf.kf_type = KF_TYPE_FIFO;
                  kf.kf_offset = -1;
                }
            }
          if (target.compare (0, 9, "/dev/pts/") == 0)
            kf.kf_type = KF_TYPE_PTS;
          strncpy (kf.kf_path, target.c_str (), KF_PATH_MAX - 1);
        }
      append_file (out, &kf);
    }
  return true;
}

} // namespace compat
