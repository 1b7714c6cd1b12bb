/* Numbers of the ELF format: identification bytes, file and section
   types, flags, symbol bindings, segment types, dynamic tags, version
   records and note types.  Written from the format's published numbers.

   Section indexes come in two forms.  In the file the reserved indexes
   are 16-bit values 0xff00..0xffff (FILE_SHN_*); in the host records they
   are moved up by 0xffff0000 (SHN_*), so that real indexes of 0xff00 and
   above, which only an extended-index table can hold, stay distinct.  */

#ifndef MIRT_ELF_COMMON_H
#define MIRT_ELF_COMMON_H

#include <cstdint>

/* e_ident.  */
#define EI_MAG0		0
#define EI_MAG1		1
#define EI_MAG2		2
#define EI_MAG3		3
#define EI_CLASS	4
#define EI_DATA		5
#define EI_VERSION	6
#define EI_OSABI	7
#define EI_ABIVERSION	8
#define EI_PAD		9
#define EI_NIDENT	16

#define ELFMAG0		0x7f
#define ELFMAG1		'E'
#define ELFMAG2		'L'
#define ELFMAG3		'F'

#define ELFCLASSNONE	0
#define ELFCLASS32	1
#define ELFCLASS64	2

#define ELFDATANONE	0
#define ELFDATA2LSB	1
#define ELFDATA2MSB	2

#define EV_NONE		0
#define EV_CURRENT	1

#define ELFOSABI_NONE		0
#define ELFOSABI_HPUX		1
#define ELFOSABI_NETBSD		2
#define ELFOSABI_GNU		3
#define ELFOSABI_LINUX		ELFOSABI_GNU
#define ELFOSABI_SOLARIS	6
#define ELFOSABI_AIX		7
#define ELFOSABI_IRIX		8
#define ELFOSABI_FREEBSD	9
#define ELFOSABI_TRU64		10
#define ELFOSABI_MODESTO	11
#define ELFOSABI_OPENBSD	12
#define ELFOSABI_OPENVMS	13
#define ELFOSABI_NSK		14
#define ELFOSABI_AROS		15
#define ELFOSABI_FENIXOS	16
#define ELFOSABI_CLOUDABI	17
#define ELFOSABI_STANDALONE	255

/* e_type.  */
#define ET_NONE		0
#define ET_REL		1
#define ET_EXEC		2
#define ET_DYN		3
#define ET_CORE		4
#define ET_LOOS		0xfe00
#define ET_HIOS		0xfeff
#define ET_LOPROC	0xff00
#define ET_HIPROC	0xffff

/* e_machine values the generic code tests.  */
#define EM_NONE		0
#define EM_M32		1
#define EM_SPARC	2
#define EM_386		3
#define EM_68K		4
#define EM_88K		5
#define EM_IAMCU	6
#define EM_860		7
#define EM_MIPS		8
#define EM_S370		9
#define EM_MIPS_RS3_LE	10
#define EM_OLD_SPARCV9	11
#define EM_PARISC	15
#define EM_SPARC32PLUS	18
#define EM_PPC		20
#define EM_PPC64	21
#define EM_S390		22
#define EM_ARM		40
#define EM_SH		42
#define EM_SPARCV9	43
#define EM_IA_64	50
#define EM_X86_64	62
#define EM_AARCH64	183
#define EM_RISCV	243
#define EM_LOONGARCH	258
#define EM_ALPHA	0x9026
#define EM_S390_OLD	0xa390

/* Reserved section indexes as the file stores them.  */
#define FILE_SHN_UNDEF		0
#define FILE_SHN_LORESERVE	0xff00
#define FILE_SHN_BEFORE		0xff00
#define FILE_SHN_AFTER		0xff01
#define FILE_SHN_ABS		0xfff1
#define FILE_SHN_COMMON		0xfff2
#define FILE_SHN_XINDEX		0xffff

/* The same in host records.  */
#define SHN_UNDEF	0u
#define SHN_LORESERVE	0xffffff00u
#define SHN_LOPROC	0xffffff00u
#define SHN_BEFORE	0xffffff00u
#define SHN_AFTER	0xffffff01u
#define SHN_HIPROC	0xffffff1fu
#define SHN_LOOS	0xffffff20u
#define SHN_HIOS	0xffffff3fu
#define SHN_ABS		0xfffffff1u
#define SHN_COMMON	0xfffffff2u
#define SHN_XINDEX	0xffffffffu
#define SHN_HIRESERVE	0xffffffffu
/* A host index no section can have: the answer for unmapped sections.  */
#define SHN_BAD		0xfffffeffu
/* x86-64 large common symbols.  */
#define SHN_X86_64_LCOMMON 0xffffff02u

/* Extended numbering in the ELF header.  */
#define PN_XNUM		0xffff

/* sh_type.  */
#define SHT_NULL		0
#define SHT_PROGBITS		1
#define SHT_SYMTAB		2
#define SHT_STRTAB		3
#define SHT_RELA		4
#define SHT_HASH		5
#define SHT_DYNAMIC		6
#define SHT_NOTE		7
#define SHT_NOBITS		8
#define SHT_REL			9
#define SHT_SHLIB		10
#define SHT_DYNSYM		11
#define SHT_INIT_ARRAY		14
#define SHT_FINI_ARRAY		15
#define SHT_PREINIT_ARRAY	16
#define SHT_GROUP		17
#define SHT_SYMTAB_SHNDX	18
#define SHT_RELR		19
#define SHT_LOOS		0x60000000u
#define SHT_GNU_ATTRIBUTES	0x6ffffff5u
#define SHT_GNU_HASH		0x6ffffff6u
#define SHT_GNU_LIBLIST		0x6ffffff7u
#define SHT_CHECKSUM		0x6ffffff8u
#define SHT_GNU_verdef		0x6ffffffdu
#define SHT_GNU_verneed		0x6ffffffeu
#define SHT_GNU_versym		0x6fffffffu
#define SHT_HIOS		0x6fffffffu
#define SHT_LOPROC		0x70000000u
#define SHT_X86_64_UNWIND	0x70000001u
#define SHT_HIPROC		0x7fffffffu
#define SHT_LOUSER		0x80000000u
#define SHT_HIUSER		0xffffffffu

/* sh_flags.  */
#define SHF_WRITE		0x1u
#define SHF_ALLOC		0x2u
#define SHF_EXECINSTR		0x4u
#define SHF_MERGE		0x10u
#define SHF_STRINGS		0x20u
#define SHF_INFO_LINK		0x40u
#define SHF_LINK_ORDER		0x80u
#define SHF_OS_NONCONFORMING	0x100u
#define SHF_GROUP		0x200u
#define SHF_TLS			0x400u
#define SHF_COMPRESSED		0x800u
#define SHF_GNU_RETAIN		0x200000u
#define SHF_MASKOS		0x0ff00000u
#define SHF_GNU_MBIND		0x01000000u
#define SHF_X86_64_LARGE	0x10000000u
#define SHF_MASKPROC		0xf0000000u
#define SHF_EXCLUDE		0x80000000u

/* Section groups.  */
#define GRP_COMDAT		0x1

/* Compression headers.  */
#define ELFCOMPRESS_ZLIB	1
#define ELFCOMPRESS_ZSTD	2

/* Symbols.  */
#define STN_UNDEF		0

#define STB_LOCAL		0
#define STB_GLOBAL		1
#define STB_WEAK		2
#define STB_LOOS		10
#define STB_GNU_UNIQUE		10
#define STB_HIOS		12
#define STB_LOPROC		13
#define STB_HIPROC		15

#define STT_NOTYPE		0
#define STT_OBJECT		1
#define STT_FUNC		2
#define STT_SECTION		3
#define STT_FILE		4
#define STT_COMMON		5
#define STT_TLS			6
#define STT_RELC		8
#define STT_SRELC		9
#define STT_LOOS		10
#define STT_GNU_IFUNC		10
#define STT_HIOS		12
#define STT_LOPROC		13
#define STT_HIPROC		15

#define STV_DEFAULT		0
#define STV_INTERNAL		1
#define STV_HIDDEN		2
#define STV_PROTECTED		3

#define ELF_ST_BIND(info)	((unsigned int) (info) >> 4)
#define ELF_ST_TYPE(info)	((unsigned int) (info) & 0xf)
#define ELF_ST_INFO(bind, type)	(((bind) << 4) + ((type) & 0xf))
#define ELF_ST_VISIBILITY(other) ((unsigned int) (other) & 0x3)

/* Relocation info words.  */
#define ELF32_R_SYM(info)	((uint32_t) (info) >> 8)
#define ELF32_R_TYPE(info)	((uint32_t) (info) & 0xff)
#define ELF32_R_INFO(sym, type)	(((uint64_t) (sym) << 8) + ((type) & 0xff))
#define ELF64_R_SYM(info)	((uint64_t) (info) >> 32)
#define ELF64_R_TYPE(info)	((uint64_t) (info) & 0xffffffff)
#define ELF64_R_INFO(sym, type)	(((uint64_t) (sym) << 32) + (uint64_t) (type))

/* Program headers.  */
#define PT_NULL			0
#define PT_LOAD			1
#define PT_DYNAMIC		2
#define PT_INTERP		3
#define PT_NOTE			4
#define PT_SHLIB		5
#define PT_PHDR			6
#define PT_TLS			7
#define PT_LOOS			0x60000000u
#define PT_GNU_EH_FRAME		0x6474e550u
#define PT_GNU_STACK		0x6474e551u
#define PT_GNU_RELRO		0x6474e552u
#define PT_GNU_PROPERTY		0x6474e553u
#define PT_GNU_SFRAME		0x6474e554u
#define PT_OPENBSD_MUTABLE	0x65a3dbe5u
#define PT_OPENBSD_RANDOMIZE	0x65a3dbe6u
#define PT_OPENBSD_WXNEEDED	0x65a3dbe7u
#define PT_OPENBSD_NOBTCFI	0x65a3dbe8u
#define PT_OPENBSD_SYSCALLS	0x65a3dbe9u
#define PT_OPENBSD_BOOTDATA	0x65a41be6u
#define PT_HIOS			0x6fffffffu
#define PT_LOPROC		0x70000000u
#define PT_HIPROC		0x7fffffffu

#define PF_X			0x1u
#define PF_W			0x2u
#define PF_R			0x4u

/* Dynamic tags.  */
#define DT_NULL			0
#define DT_NEEDED		1
#define DT_PLTRELSZ		2
#define DT_PLTGOT		3
#define DT_HASH			4
#define DT_STRTAB		5
#define DT_SYMTAB		6
#define DT_RELA			7
#define DT_RELASZ		8
#define DT_RELAENT		9
#define DT_STRSZ		10
#define DT_SYMENT		11
#define DT_INIT			12
#define DT_FINI			13
#define DT_SONAME		14
#define DT_RPATH		15
#define DT_SYMBOLIC		16
#define DT_REL			17
#define DT_RELSZ		18
#define DT_RELENT		19
#define DT_PLTREL		20
#define DT_DEBUG		21
#define DT_TEXTREL		22
#define DT_JMPREL		23
#define DT_BIND_NOW		24
#define DT_INIT_ARRAY		25
#define DT_FINI_ARRAY		26
#define DT_INIT_ARRAYSZ		27
#define DT_FINI_ARRAYSZ		28
#define DT_RUNPATH		29
#define DT_FLAGS		30
#define DT_ENCODING		32
#define DT_PREINIT_ARRAY	32
#define DT_PREINIT_ARRAYSZ	33
#define DT_SYMTAB_SHNDX		34
#define DT_RELRSZ		35
#define DT_RELR			36
#define DT_RELRENT		37
#define DT_LOOS			0x6000000d
#define DT_HIOS			0x6ffff000
#define DT_GNU_HASH		0x6ffffef5
#define DT_VERSYM		0x6ffffff0
#define DT_RELACOUNT		0x6ffffff9
#define DT_RELCOUNT		0x6ffffffa
#define DT_FLAGS_1		0x6ffffffb
#define DT_VERDEF		0x6ffffffc
#define DT_VERDEFNUM		0x6ffffffd
#define DT_VERNEED		0x6ffffffe
#define DT_VERNEEDNUM		0x6fffffff
#define DT_LOPROC		0x70000000
#define DT_MIPS_XHASH		0x70000036
#define DT_HIPROC		0x7fffffff
#define DT_AUXILIARY		0x7ffffffd
#define DT_FILTER		0x7fffffff

/* Symbol versions.  */
#define VER_DEF_NONE		0
#define VER_DEF_CURRENT		1
#define VER_NEED_NONE		0
#define VER_NEED_CURRENT	1
#define VER_FLG_BASE		0x1
#define VER_FLG_WEAK		0x2
#define VER_FLG_INFO		0x4
#define VER_NDX_LOCAL		0
#define VER_NDX_GLOBAL		1
#define VERSYM_HIDDEN		0x8000
#define VERSYM_VERSION		0x7fff

/* Core-file note types.  */
#define NT_PRSTATUS		1
#define NT_PRFPREG		2
#define NT_FPREGSET		2
#define NT_PRPSINFO		3
#define NT_TASKSTRUCT		4
#define NT_AUXV			6
#define NT_PSTATUS		10
#define NT_FPREGS		12
#define NT_PSINFO		13
#define NT_LWPSTATUS		16
#define NT_LWPSINFO		17
#define NT_WIN32PSTATUS		18
#define NT_X86_XSTATE		0x202
#define NT_X86_SHSTK		0x204
#define NT_PRXFPREG		0x46e62b7f
#define NT_FILE			0x46494c45
#define NT_SIGINFO		0x53494749

/* FreeBSD core-file notes.  */
#define NT_FREEBSD_THRMISC		7
#define NT_FREEBSD_PROCSTAT_PROC	8
#define NT_FREEBSD_PROCSTAT_FILES	9
#define NT_FREEBSD_PROCSTAT_VMMAP	10
#define NT_FREEBSD_PROCSTAT_GROUPS	11
#define NT_FREEBSD_PROCSTAT_UMASK	12
#define NT_FREEBSD_PROCSTAT_RLIMIT	13
#define NT_FREEBSD_PROCSTAT_OSREL	14
#define NT_FREEBSD_PROCSTAT_PSSTRINGS	15
#define NT_FREEBSD_PROCSTAT_AUXV	16
#define NT_FREEBSD_PTLWPINFO		17
#define NT_FREEBSD_X86_SEGBASES		0x200

/* Notes of the "GNU" owner.  */
#define NT_GNU_ABI_TAG		1
#define NT_GNU_HWCAP		2
#define NT_GNU_BUILD_ID		3
#define NT_GNU_GOLD_VERSION	4
#define NT_GNU_PROPERTY_TYPE_0	5

/* Notes of the "FreeBSD" owner in objects.  */
#define NT_FREEBSD_ABI_TAG	1
#define NT_FREEBSD_NOINIT_TAG	2
#define NT_FREEBSD_ARCH_TAG	3
#define NT_FREEBSD_FEATURE_CTL	4

#endif /* MIRT_ELF_COMMON_H */
