// Tests of obstacks: alignment, growth across chunks, freeing back.

#include "libtorv/obstack.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace
{

/* Chunk functions that keep track of the chunks alive.  */
std::set<void *> live_chunks;

void *
tracked_alloc (size_t size)
{
  void *p = std::malloc (size);
  live_chunks.insert (p);
  return p;
}

void
tracked_free (void *p)
{
  ASSERT_EQ (live_chunks.erase (p), 1u) << "freed a chunk twice";
  std::free (p);
}

class ObstackTest : public ::testing::Test
{
protected:
  struct obstack ob;

  void SetUp () override
  {
    live_chunks.clear ();
    _obstack_begin (&ob, 0, 0, tracked_alloc, tracked_free);
  }

  void TearDown () override
  {
    if (ob.current_chunk != nullptr)
      _obstack_free (&ob, nullptr);
    EXPECT_TRUE (live_chunks.empty ());
  }

  size_t chunk_count ()
  {
    size_t n = 0;
    for (auto *c = ob.current_chunk; c != nullptr; c = c->previous)
      n++;
    return n;
  }
};

TEST_F (ObstackTest, DefaultsAndAlignment)
{
  EXPECT_EQ (ob.chunk_bytes, 4064u);
  EXPECT_EQ (ob.align_mask, 15u);
  EXPECT_EQ (_obstack_memory_used (&ob), 4064u);
  for (size_t n : { 1, 3, 16, 17, 5 })
    {
      void *p = obstack_new_object (&ob, n);
      EXPECT_EQ ((uintptr_t) p % 16, 0u) << n;
    }

  struct obstack unaligned;
  _obstack_begin (&unaligned, 0, 1, tracked_alloc, tracked_free);
  char *a = (char *) obstack_new_object (&unaligned, 3);
  char *b = (char *) obstack_new_object (&unaligned, 5);
  EXPECT_EQ (b, a + 3);
  _obstack_free (&unaligned, nullptr);
}

TEST_F (ObstackTest, GrowingObjectMovesWholeAndFreesEmptiedChunk)
{
  void *first_chunk = ob.current_chunk;
  std::string expected;
  for (int i = 0; i < 10000; i++)
    {
      char c = (char) ('a' + i % 26);
      obstack_append_byte (&ob, c);
      expected += c;
    }
  EXPECT_EQ (obstack_current_size (&ob), expected.size ());
  char *s = obstack_copy_string (&ob, "", 0);
  EXPECT_EQ (std::string (s), expected);
  /* The object began its chunk, so every chunk it left was freed.  */
  EXPECT_EQ (live_chunks.count (first_chunk), 0u);
  EXPECT_EQ (chunk_count (), 1u);
  EXPECT_GE (_obstack_memory_used (&ob), 10001u);
}

TEST_F (ObstackTest, ChunkHoldingFinishedObjectsIsKept)
{
  char *kept = obstack_copy_string (&ob, "keep me", 7);
  obstack_extend (&ob, 5000);
  void *big = obstack_close_object (&ob);
  EXPECT_EQ (chunk_count (), 2u);
  EXPECT_STREQ (kept, "keep me");
  EXPECT_TRUE (_obstack_allocated_p (&ob, big));
  /* A request bigger than a chunk gets a chunk big enough.  */
  EXPECT_GE ((size_t) (ob.current_chunk->end_ptr - (char *) big), 5000u);
}

TEST_F (ObstackTest, EmptyObjectPinsItsChunk)
{
  void *empty = obstack_close_object (&ob);
  EXPECT_TRUE (ob.may_hold_empty_object);
  /* The next object starts where the empty one was handed out.  */
  EXPECT_EQ ((void *) ob.object_start, empty);

  void *first_chunk = ob.current_chunk;
  obstack_extend (&ob, 5000);
  obstack_close_object (&ob);
  /* The caller may still hold the empty object's address: the old chunk
     stays although the growing object began it.  */
  EXPECT_EQ (live_chunks.count (first_chunk), 1u);
  EXPECT_EQ (chunk_count (), 2u);
  EXPECT_FALSE (ob.may_hold_empty_object);
}

TEST_F (ObstackTest, FreeingBackToAnObject)
{
  char *a = obstack_copy_string (&ob, "a", 1);
  char *b = (char *) obstack_new_object (&ob, 3000);
  char *c = (char *) obstack_new_object (&ob, 3000);	/* second chunk */
  (void) obstack_new_object (&ob, 3000);		/* third chunk */
  ASSERT_EQ (chunk_count (), 3u);

  /* Within the current chunk, a pointer bump.  */
  char *d = (char *) obstack_new_object (&ob, 16);
  obstack_release_to (&ob, d);
  EXPECT_EQ (ob.free_ptr, d);
  EXPECT_EQ (chunk_count (), 3u);

  /* In an older chunk: every newer chunk goes.  */
  obstack_release_to (&ob, c);
  EXPECT_EQ (chunk_count (), 2u);
  EXPECT_EQ (ob.object_start, c);

  _obstack_free (&ob, b);
  EXPECT_EQ (chunk_count (), 1u);
  EXPECT_STREQ (a, "a");
  EXPECT_EQ (ob.free_ptr, b);

  _obstack_free (&ob, nullptr);
  EXPECT_EQ (ob.current_chunk, nullptr);
  EXPECT_TRUE (live_chunks.empty ());
}

TEST_F (ObstackTest, AllocatedPBoundaries)
{
  auto *chunk = ob.current_chunk;
  EXPECT_EQ (_obstack_allocated_p (&ob, chunk), 0);
  EXPECT_EQ (_obstack_allocated_p (&ob, (char *) chunk + 1), 1);
  EXPECT_EQ (_obstack_allocated_p (&ob, chunk->end_ptr), 1);
  EXPECT_EQ (_obstack_allocated_p (&ob, chunk->end_ptr + 1), 0);
  /* An object pointer at the chunk's end belongs to that chunk.  */
  obstack_new_object (&ob, 16);
  char *end = chunk->end_ptr;
  _obstack_free (&ob, end);
  EXPECT_EQ (ob.current_chunk, chunk);
  EXPECT_EQ (ob.free_ptr, end);
  EXPECT_EQ (obstack_room_left (&ob), 0u);
}

TEST_F (ObstackTest, CloseObjectNeverPassesChunkEnd)
{
  struct obstack small;
  _obstack_begin (&small, 64, 32, tracked_alloc, tracked_free);
  size_t room = obstack_room_left (&small);
  obstack_extend (&small, room - 1);
  obstack_close_object (&small);
  EXPECT_EQ (small.free_ptr, small.chunk_end);
  EXPECT_EQ (obstack_room_left (&small), 0u);
  _obstack_free (&small, nullptr);
}

TEST_F (ObstackTest, TinyChunkSizeStillHoldsHeaderAndObjects)
{
  struct obstack tiny;
  _obstack_begin (&tiny, 8, 8, tracked_alloc, tracked_free);
  EXPECT_GE (tiny.chunk_bytes, sizeof (obstack_chunk_header) + 8);
  EXPECT_LE (tiny.free_ptr, tiny.chunk_end);
  for (int i = 0; i < 100; i++)
    {
      char *s = obstack_copy_string (&tiny, "0123456789", 10);
      ASSERT_STREQ (s, "0123456789");
      ASSERT_TRUE (_obstack_allocated_p (&tiny, s + 10));
    }
  _obstack_free (&tiny, nullptr);
}

int data_cookie;
int data_allocs;

void *
data_alloc (void *data, size_t size)
{
  EXPECT_EQ (data, &data_cookie);
  data_allocs++;
  return std::malloc (size);
}

void
data_free (void *data, void *p)
{
  EXPECT_EQ (data, &data_cookie);
  std::free (p);
}

TEST (Obstack, ChunkFunctionsWithData)
{
  struct obstack ob;
  data_allocs = 0;
  EXPECT_EQ (_obstack_begin_1 (&ob, 256, 8, data_alloc, data_free,
			       &data_cookie), 1);
  EXPECT_TRUE (ob.uses_alloc_data);
  EXPECT_EQ (ob.chunk_bytes, 256u);
  for (int i = 0; i < 20; i++)
    obstack_copy_object (&ob, "0123456789abcdef0123456789abcdef", 32);
  EXPECT_GT (data_allocs, 1);
  _obstack_free (&ob, nullptr);
}

void *
no_memory (size_t)
{
  return nullptr;
}

TEST (ObstackDeathTest, ExhaustionAndMisuse)
{
  struct obstack ob;
  EXPECT_EXIT (_obstack_begin (&ob, 0, 0, no_memory, std::free),
	       ::testing::ExitedWithCode (1), "memory exhausted");

  obstack_setup (&ob);
  EXPECT_EXIT (obstack_extend (&ob, SIZE_MAX - 8),
	       ::testing::ExitedWithCode (1), "memory exhausted");

  struct obstack other;
  obstack_setup (&other);
  void *foreign = obstack_new_object (&other, 8);
  EXPECT_DEATH (_obstack_free (&ob, foreign), "");
  _obstack_free (&other, nullptr);
  _obstack_free (&ob, nullptr);
}

} // namespace
