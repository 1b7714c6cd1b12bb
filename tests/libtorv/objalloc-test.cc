// Tests of object pools.

#include "libtorv/objalloc.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace
{

std::vector<objalloc_chunk_header *>
chunks_of (struct objalloc *pool)
{
  std::vector<objalloc_chunk_header *> list;
  for (auto *c = (objalloc_chunk_header *) pool->chunk_list; c != nullptr;
       c = c->next_chunk)
    list.push_back (c);
  return list;
}

const uint32_t usable = OBJALLOC_CHUNK_SIZE - sizeof (objalloc_chunk_header);

TEST (Objalloc, FreshPoolAndRounding)
{
  struct objalloc *pool = objalloc_create ();
  ASSERT_NE (pool, nullptr);
  EXPECT_EQ (pool->bytes_left, 4048u);
  EXPECT_EQ (chunks_of (pool).size (), 1u);

  struct { size_t length, consumed; } cases[] = {
    { 0, 8 }, { 1, 8 }, { 8, 8 }, { 9, 16 }, { 505, 512 },
  };
  for (auto c : cases)
    {
      uint32_t before = pool->bytes_left;
      char *p = (char *) _objalloc_alloc (pool, c.length);
      ASSERT_NE (p, nullptr);
      EXPECT_EQ ((uintptr_t) p % 8, 0u);
      EXPECT_EQ (before - pool->bytes_left, c.consumed) << c.length;
      EXPECT_EQ (pool->next_byte, p + c.consumed);
    }
  /* A big request that still fits is served from the small chunk.  */
  EXPECT_EQ (chunks_of (pool).size (), 1u);
  objalloc_free (pool);
}

TEST (Objalloc, BigBlocksGetChunksOfTheirOwn)
{
  struct objalloc *pool = objalloc_create ();
  uint32_t left = pool->bytes_left;
  char *next = pool->next_byte;
  void *big = _objalloc_alloc (pool, 4049);
  ASSERT_NE (big, nullptr);
  EXPECT_EQ (pool->bytes_left, left);
  EXPECT_EQ (pool->next_byte, next);
  auto list = chunks_of (pool);
  ASSERT_EQ (list.size (), 2u);
  EXPECT_EQ (list[0]->saved_next_byte, next);
  EXPECT_EQ ((char *) big, (char *) list[0] + sizeof (objalloc_chunk_header));

  /* A small request that does not fit abandons the rest of the chunk.  */
  _objalloc_alloc (pool, usable - 16);
  _objalloc_alloc (pool, 100);
  EXPECT_EQ (chunks_of (pool).size (), 3u);
  EXPECT_EQ (pool->bytes_left, usable - 104);
  objalloc_free (pool);
}

TEST (Objalloc, OverflowingRequestsFail)
{
  struct objalloc *pool = objalloc_create ();
  EXPECT_EQ (_objalloc_alloc (pool, SIZE_MAX), nullptr);
  EXPECT_EQ (_objalloc_alloc (pool, SIZE_MAX - 12), nullptr);
  EXPECT_EQ (objalloc_alloc (pool, SIZE_MAX - 3), nullptr);
  objalloc_free (pool);
}

TEST (Objalloc, FreeBackToFirstBlockOfSmallChunk)
{
  struct objalloc *pool = objalloc_create ();
  _objalloc_alloc (pool, 4000);
  void *first_of_second = _objalloc_alloc (pool, 100);
  auto *second = chunks_of (pool)[0];
  _objalloc_alloc (pool, 3000);
  _objalloc_alloc (pool, 1000);		/* third small chunk */
  _objalloc_alloc (pool, 8000);		/* a big chunk on top */
  ASSERT_EQ (chunks_of (pool).size (), 4u);

  objalloc_free_block (pool, first_of_second);
  auto list = chunks_of (pool);
  ASSERT_EQ (list.size (), 2u);
  EXPECT_EQ (list[0], second);
  EXPECT_EQ (pool->next_byte, (char *) first_of_second);
  EXPECT_EQ (pool->bytes_left, usable);

  /* The pool goes on from there.  */
  EXPECT_EQ (_objalloc_alloc (pool, 24), first_of_second);
  objalloc_free (pool);
}

TEST (Objalloc, FreeBackKeepsOlderBigChunksOfSameSmallChunk)
{
  struct objalloc *pool = objalloc_create ();
  _objalloc_alloc (pool, 16);
  void *older_big = _objalloc_alloc (pool, 5000);
  char *block = (char *) _objalloc_alloc (pool, 16);
  _objalloc_alloc (pool, 6000);			/* made after BLOCK */
  _objalloc_alloc (pool, 16);
  ASSERT_EQ (chunks_of (pool).size (), 3u);

  objalloc_free_block (pool, block);
  auto list = chunks_of (pool);
  ASSERT_EQ (list.size (), 2u);
  EXPECT_EQ ((char *) older_big,
	     (char *) list[0] + sizeof (objalloc_chunk_header));
  EXPECT_EQ (pool->next_byte, block);
  EXPECT_EQ (pool->bytes_left,
	     (uint32_t) ((char *) list[1] + OBJALLOC_CHUNK_SIZE - block));
  objalloc_free (pool);
}

TEST (Objalloc, FreeBackToBigBlock)
{
  struct objalloc *pool = objalloc_create ();
  _objalloc_alloc (pool, 40);
  char *next = pool->next_byte;
  uint32_t left = pool->bytes_left;
  void *big = _objalloc_alloc (pool, 5000);
  _objalloc_alloc (pool, 4040);		/* a new small chunk */
  _objalloc_alloc (pool, 5000);		/* another big chunk */
  ASSERT_EQ (chunks_of (pool).size (), 4u);

  objalloc_free_block (pool, big);
  EXPECT_EQ (chunks_of (pool).size (), 1u);
  EXPECT_EQ (pool->next_byte, next);
  EXPECT_EQ (pool->bytes_left, left);
  objalloc_free (pool);
}

TEST (ObjallocDeathTest, FreeingForeignBlockAborts)
{
  struct objalloc *pool = objalloc_create ();
  int local;
  EXPECT_DEATH (objalloc_free_block (pool, &local), "");
  objalloc_free (pool);
}

} // namespace
