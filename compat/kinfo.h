// The kernel's process-information records as the debugger's native
// target reads them: the amd64 BSD layouts, whose offsets also go
// unchanged into core-file notes.

#ifndef COMPAT_KINFO_H
#define COMPAT_KINFO_H

#include <stddef.h>
#include <stdint.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/types.h>

#define KI_NGROUPS 16
#define COMMLEN 19
#define KI_TDNAMLEN 16
#define KF_PATH_MAX 1024

// ki_stat values.
#define SIDL 1
#define SRUN 2
#define SSLEEP 3
#define SSTOP 4
#define SZOMB 5
#define SWAIT 6
#define SLOCK 7

struct kinfo_proc
{
  int ki_structsize;
  int ki_layout;
  uint64_t __ki_kernel_pointers[8];
  pid_t ki_pid;
  pid_t ki_ppid;
  pid_t ki_pgid;
  pid_t ki_tpgid;
  pid_t ki_sid;
  pid_t ki_tsid;
  short ki_jobc;
  short __ki_spare_short1;
  uint32_t ki_tdev_freebsd11;
  uint32_t ki_siglist[4];
  uint32_t ki_sigmask[4];
  uint32_t ki_sigignore[4];
  uint32_t ki_sigcatch[4];
  uint32_t ki_uid;
  uint32_t ki_ruid;
  uint32_t ki_svuid;
  uint32_t ki_rgid;
  uint32_t ki_svgid;
  short ki_ngroups;
  short __ki_spare_short2;
  uint32_t ki_groups[KI_NGROUPS];
  uint64_t ki_size;       // bytes
  int64_t ki_rssize;      // pages
  int64_t ki_swrss;
  int64_t ki_tsize;       // pages
  int64_t ki_dsize;       // pages
  int64_t ki_ssize;       // pages
  uint16_t ki_xstat;
  uint16_t ki_acflag;
  uint32_t ki_pctcpu;
  uint32_t ki_estcpu;
  uint32_t ki_slptime;
  uint32_t ki_swtime;
  uint32_t ki_cow;
  uint64_t ki_runtime;    // microseconds
  struct timeval ki_start;
  struct timeval ki_childtime;
  long ki_flag;
  long ki_kiflag;
  int ki_traceflag;
  char ki_stat;
  signed char ki_nice;
  char ki_lock;
  char ki_rqindex;
  unsigned char __ki_oncpu_old;
  unsigned char __ki_lastcpu_old;
  char ki_tdname[KI_TDNAMLEN + 1];
  char ki_wmesg[9];
  char ki_login[18];
  char ki_lockname[9];
  char ki_comm[COMMLEN + 1];
  char ki_emul[17];
  char ki_loginclass[18];
  char ki_moretdname[4];
  char __ki_sparestrings[46];
  int __ki_spareints[2];
  uint64_t ki_tdev;
  int ki_oncpu;
  int ki_lastcpu;
  int ki_tracer;
  int ki_flag2;
  int ki_fibnum;
  unsigned ki_cr_flags;
  int ki_jid;
  int ki_numthreads;
  int32_t ki_tid;
  unsigned char ki_pri[4];
  struct rusage ki_rusage;
  struct rusage ki_rusage_ch;
  char __ki_spare_tail[1088 - 896];
};

// Memory-map entries.
#define KVME_TYPE_NONE 0
#define KVME_TYPE_DEFAULT 1
#define KVME_TYPE_VNODE 2
#define KVME_TYPE_SWAP 3
#define KVME_TYPE_DEVICE 4
#define KVME_TYPE_PHYS 5
#define KVME_TYPE_DEAD 6
#define KVME_TYPE_GUARD 9
#define KVME_TYPE_UNKNOWN 255

#define KVME_PROT_READ 0x1
#define KVME_PROT_WRITE 0x2
#define KVME_PROT_EXEC 0x4

#define KVME_FLAG_COW 0x1
#define KVME_FLAG_NEEDS_COPY 0x2
#define KVME_FLAG_NOCOREDUMP 0x4
#define KVME_FLAG_SUPER 0x8
#define KVME_FLAG_GROWS_UP 0x10
#define KVME_FLAG_GROWS_DOWN 0x20

struct kinfo_vmentry
{
  int kve_structsize;
  int kve_type;
  uint64_t kve_start;
  uint64_t kve_end;
  uint64_t kve_offset;
  uint64_t kve_vn_fileid;
  uint32_t kve_vn_fsid_freebsd11;
  int kve_flags;
  int kve_resident;
  int kve_private_resident;
  int kve_protection;
  int kve_ref_count;
  int kve_shadow_count;
  int kve_vn_type;
  uint64_t kve_vn_size;
  uint32_t kve_vn_rdev_freebsd11;
  uint16_t kve_vn_mode;
  uint16_t kve_status;
  uint64_t kve_vn_fsid;
  uint64_t kve_vn_rdev;
  int __kve_ispare[8];
  char kve_path[KF_PATH_MAX];
};

// Open files.
#define KF_TYPE_NONE 0
#define KF_TYPE_VNODE 1
#define KF_TYPE_SOCKET 2
#define KF_TYPE_PIPE 3
#define KF_TYPE_FIFO 4
#define KF_TYPE_KQUEUE 5
#define KF_TYPE_SHM 8
#define KF_TYPE_PTS 10
#define KF_TYPE_EVENTFD 13
#define KF_TYPE_TIMERFD 14
#define KF_TYPE_UNKNOWN 255

#define KF_VTYPE_VNON 0
#define KF_VTYPE_VREG 1
#define KF_VTYPE_VDIR 2
#define KF_VTYPE_VBLK 3
#define KF_VTYPE_VCHR 4
#define KF_VTYPE_VLNK 5
#define KF_VTYPE_VSOCK 6
#define KF_VTYPE_VFIFO 7

#define KF_FD_TYPE_CWD -1
#define KF_FD_TYPE_ROOT -2
#define KF_FD_TYPE_JAIL -3
#define KF_FD_TYPE_TRACE -4
#define KF_FD_TYPE_TEXT -5
#define KF_FD_TYPE_CTTY -6

#define KF_FLAG_READ 0x1
#define KF_FLAG_WRITE 0x2
#define KF_FLAG_APPEND 0x4
#define KF_FLAG_ASYNC 0x8
#define KF_FLAG_FSYNC 0x10
#define KF_FLAG_NONBLOCK 0x20
#define KF_FLAG_DIRECT 0x40
#define KF_FLAG_HASLOCK 0x80
#define KF_FLAG_EXEC 0x4000

// Socket domains as the BSD kernel numbers them.
#define FBSD_AF_UNIX 1
#define FBSD_AF_INET 2
#define FBSD_AF_INET6 28

// A socket address in the BSD layout: a length byte and a family byte,
// then (at offset 2) the port or the local path, the IPv4 address at 4,
// the IPv6 address at 8.
struct fbsd_sockaddr_storage
{
  uint8_t ss_len;
  uint8_t ss_family;
  char __ss_data[126];
};

struct kinfo_file
{
  int kf_structsize;
  int kf_type;
  int kf_fd;
  int kf_ref_count;
  int kf_flags;
  int __kf_pad0;
  int64_t kf_offset;
  int kf_vnode_type;
  int kf_sock_domain;
  int kf_sock_type;
  int kf_sock_protocol;
  struct fbsd_sockaddr_storage kf_sa_local;
  struct fbsd_sockaddr_storage kf_sa_peer;
  char __kf_spare[64];
  char kf_path[KF_PATH_MAX];
};

#ifdef __cplusplus
static_assert (sizeof (struct rusage) == 144, "rusage");
static_assert (offsetof (struct kinfo_proc, ki_pid) == 72, "ki_pid");
static_assert (offsetof (struct kinfo_proc, ki_tdev_freebsd11) == 100, "ki_tdev_freebsd11");
static_assert (offsetof (struct kinfo_proc, ki_sigignore) == 136, "ki_sigignore");
static_assert (offsetof (struct kinfo_proc, ki_sigcatch) == 152, "ki_sigcatch");
static_assert (offsetof (struct kinfo_proc, ki_uid) == 168, "ki_uid");
static_assert (offsetof (struct kinfo_proc, ki_ngroups) == 188, "ki_ngroups");
static_assert (offsetof (struct kinfo_proc, ki_groups) == 192, "ki_groups");
static_assert (offsetof (struct kinfo_proc, ki_size) == 256, "ki_size");
static_assert (offsetof (struct kinfo_proc, ki_tsize) == 280, "ki_tsize");
static_assert (offsetof (struct kinfo_proc, ki_ssize) == 296, "ki_ssize");
static_assert (offsetof (struct kinfo_proc, ki_start) == 336, "ki_start");
static_assert (offsetof (struct kinfo_proc, ki_nice) == 389, "ki_nice");
static_assert (offsetof (struct kinfo_proc, ki_comm) == 447, "ki_comm");
static_assert (offsetof (struct kinfo_proc, ki_tdev) == 560, "ki_tdev");
static_assert (offsetof (struct kinfo_proc, ki_rusage) == 608, "ki_rusage");
static_assert (offsetof (struct kinfo_proc, ki_rusage_ch) == 752, "ki_rusage_ch");
static_assert (sizeof (struct kinfo_proc) == 1088, "kinfo_proc size");
static_assert (offsetof (struct kinfo_vmentry, kve_flags) == 44, "kve_flags");
static_assert (offsetof (struct kinfo_vmentry, kve_protection) == 56, "kve_protection");
static_assert (offsetof (struct kinfo_vmentry, kve_path) == 136, "kve_path");
static_assert (sizeof (struct kinfo_vmentry) == 1160, "kinfo_vmentry size");
static_assert (offsetof (struct kinfo_file, kf_offset) == 24, "kf_offset");
static_assert (offsetof (struct kinfo_file, kf_sock_protocol) == 44, "kf_sock_protocol");
static_assert (offsetof (struct kinfo_file, kf_sa_local) == 48, "kf_sa_local");
static_assert (offsetof (struct kinfo_file, kf_sa_peer) == 176, "kf_sa_peer");
static_assert (offsetof (struct kinfo_file, kf_path) == 368, "kf_path");
static_assert (sizeof (struct kinfo_file) == 1392, "kinfo_file size");
#endif

#endif
