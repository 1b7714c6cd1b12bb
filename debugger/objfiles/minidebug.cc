/* Reading the embedded compressed symbol table.

   Only the XZ index, at the end of the stream, is decoded when the
   section is opened; each read decodes the one block that holds its
   offset, and the last block decoded is kept for the next read.  Every
   size read from the section is checked before it is used.  */

#include "debugger/objfiles/minidebug.h"
#include "debugger/objfiles/objfiles.h"

#include <lzma.h>

#include <cstring>

#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"

static void *
alloc_lzma (void *opaque, size_t nmemb, size_t size)
{
  return xmalloc (nmemb * size);
}

static void
free_lzma (void *opaque, void *ptr)
{
  free (ptr);
}

static const lzma_allocator kiv_lzma_allocator = { alloc_lzma, free_lzma,
						   nullptr };

/* The largest decompressed block accepted.  */
static const uint64_t max_block_size = 256 * 1024 * 1024;

/* The decompressed view of one ".gnu_debugdata" section.  */
class kiv_lzma_stream : public kiv_mirt_iovec_base
{
public:
  kiv_lzma_stream (asection *section, lzma_index *index)
    : m_section (section), m_index (index)
  {
  }

  ~kiv_lzma_stream () override
  {
    lzma_index_end (m_index, &kiv_lzma_allocator);
  }

  kiv_lzma_stream (const kiv_lzma_stream &) = delete;
  kiv_lzma_stream &operator= (const kiv_lzma_stream &) = delete;

  int64_t read (mirt *abfd, void *buffer, int64_t nbytes,
		int64_t offset) override;
  int stat (mirt *abfd, struct stat *sb) override;

  /* A stream over SECTION, or null (with the wrong-format error) when
     its contents are not an XZ stream.  */
  static kiv_lzma_stream *open (asection *section);

private:
  /* Decode the block that holds OFFSET into m_block_data.  */
  bool load_block (uint64_t offset);

  asection *m_section;
  lzma_index *m_index;
  uint64_t m_block_start = 0;
  uint64_t m_block_end = 0;
  std::vector<uint8_t> m_block_data;
};

/* Read SIZE bytes at POS of the file holding SECTION.  */
static bool
read_section_bytes (asection *section, uint64_t pos, void *buf, size_t size)
{
  mirt *abfd = section->owner;
  return (mirt_seek (abfd, pos, SEEK_SET) == 0
	  && mirt_read (buf, size, abfd) == (int64_t) size);
}

kiv_lzma_stream *
kiv_lzma_stream::open (asection *section)
{
  uint64_t size = section->size;
  if (size < LZMA_STREAM_HEADER_SIZE)
    {
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }

  uint64_t footer_pos = section->filepos + size - LZMA_STREAM_HEADER_SIZE;
  uint8_t footer[LZMA_STREAM_HEADER_SIZE];
  lzma_stream_flags options;
  if (!read_section_bytes (section, footer_pos, footer, sizeof (footer))
      || lzma_stream_footer_decode (&options, footer) != LZMA_OK)
    {
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }

  uint64_t index_size = options.backward_size;
  if (footer_pos < index_size
      || footer_pos - index_size < (uint64_t) section->filepos)
    {
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }

  std::vector<uint8_t> indexdata (index_size);
  lzma_index *index = nullptr;
  /* Each record takes at least two bytes of the encoded index: an
     index that asks for more memory than that many records need is
     malformed, and is refused rather than allocated.  */
  uint64_t memlimit = lzma_index_memusage (1, index_size / 2 + 1);
  size_t pos = 0;
  if (!read_section_bytes (section, footer_pos - index_size,
			   indexdata.data (), index_size)
      || lzma_index_buffer_decode (&index, &memlimit, &kiv_lzma_allocator,
				   indexdata.data (), &pos,
				   index_size) != LZMA_OK)
    {
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }

  if (lzma_index_size (index) != index_size)
    {
      lzma_index_end (index, &kiv_lzma_allocator);
      mirt_set_error (mirt_error_wrong_format);
      return nullptr;
    }

  return new kiv_lzma_stream (section, index);
}

bool
kiv_lzma_stream::load_block (uint64_t offset)
{
  lzma_index_iter iter;
  lzma_index_iter_init (&iter, m_index);
  if (lzma_index_iter_locate (&iter, offset))
    return false;

  uint64_t compressed_size = iter.block.total_size;
  uint64_t uncompressed_size = iter.block.uncompressed_size;
  /* The sizes come from the file: a block too large to be a symbol
     table's is refused rather than allocated.  */
  if (uncompressed_size > max_block_size
      || compressed_size == 0
      || iter.block.compressed_file_offset > m_section->size
      || compressed_size > m_section->size - iter.block.compressed_file_offset)
    return false;

  std::vector<uint8_t> compressed (compressed_size);
  if (!read_section_bytes (m_section,
			   m_section->filepos
			   + iter.block.compressed_file_offset,
			   compressed.data (), compressed_size))
    return false;

  lzma_filter filters[LZMA_FILTERS_MAX + 1];
  lzma_block block;
  memset (&block, 0, sizeof (block));
  block.filters = filters;
  block.header_size = lzma_block_header_size_decode (compressed[0]);
  if (block.header_size > compressed_size
      || lzma_block_header_decode (&block, &kiv_lzma_allocator,
				   compressed.data ()) != LZMA_OK)
    return false;

  std::vector<uint8_t> uncompressed (uncompressed_size);
  size_t compressed_pos = block.header_size;
  size_t uncompressed_pos = 0;
  lzma_ret ret = lzma_block_buffer_decode (&block, &kiv_lzma_allocator,
					   compressed.data (),
					   &compressed_pos, compressed_size,
					   uncompressed.data (),
					   &uncompressed_pos,
					   uncompressed_size);
  for (int i = 0; filters[i].id != LZMA_VLI_UNKNOWN; i++)
    kiv_lzma_allocator.free (nullptr, filters[i].options);
  if (ret != LZMA_OK || uncompressed_pos != uncompressed_size)
    return false;

  m_block_data = std::move (uncompressed);
  m_block_start = iter.block.uncompressed_file_offset;
  m_block_end = m_block_start + uncompressed_size;
  return true;
}

int64_t
kiv_lzma_stream::read (mirt *abfd, void *buffer, int64_t nbytes,
		       int64_t offset)
{
  if (nbytes <= 0 || offset < 0)
    return 0;

  int64_t done = 0;
  uint8_t *out = static_cast<uint8_t *> (buffer);
  while (done < nbytes)
    {
      uint64_t here = offset + done;
      if (m_block_data.empty () || here < m_block_start
	  || here >= m_block_end)
	{
	  if (!load_block (here))
	    break;
	  /* A block that does not hold the offset after all (an empty
	     block) cannot advance the read.  */
	  if (here < m_block_start || here >= m_block_end)
	    break;
	}

      uint64_t count = std::min<uint64_t> (nbytes - done, m_block_end - here);
      memcpy (out + done, m_block_data.data () + (here - m_block_start),
	      count);
      done += count;
    }
  return done;
}

int
kiv_lzma_stream::stat (mirt *abfd, struct stat *sb)
{
  memset (sb, 0, sizeof (*sb));
  sb->st_size = lzma_index_uncompressed_size (m_index);
  return 0;
}

/* The decompressed handle of each containing handle.  */
static const registry<mirt>::key<kiv_mirt_ref_ptr> gnu_debugdata_key;

kiv_mirt_ref_ptr
find_separate_debug_file_in_mirt (mirt *abfd, const char *name)
{
  asection *section = mirt_get_section_by_name (abfd, ".gnu_debugdata");
  if (section == nullptr)
    return nullptr;

  kiv_mirt_ref_ptr *cached = gnu_debugdata_key.get (abfd);
  if (cached != nullptr)
    return *cached;

  std::string filename = string_printf (".gnu_debugdata for %s", name);
  kiv_mirt_ref_ptr result
    = kiv_mirt_openr_iovec (filename.c_str (), nullptr,
			    [=] (mirt *) -> kiv_mirt_iovec_base *
			    {
			      return kiv_lzma_stream::open (section);
			    });
  if (result == nullptr)
    return nullptr;

  if (!mirt_check_format (result.get (), mirt_object))
    {
      warning ("Cannot parse .gnu_debugdata section; not a MIRT object");
      return nullptr;
    }

  gnu_debugdata_key.emplace (abfd, result);
  return result;
}

kiv_mirt_ref_ptr
find_separate_debug_file_in_section (struct objfile *objfile)
{
  if (objfile->obfd == nullptr)
    return nullptr;
  return find_separate_debug_file_in_mirt (objfile->obfd.get (),
					   objfile_name (objfile));
}
