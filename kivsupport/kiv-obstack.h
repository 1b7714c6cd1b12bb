/* Obstack helpers of the support library: hash tables whose storage
   lives on an obstack, and string concatenation onto an obstack.  */

#ifndef KIVSUPPORT_KIV_OBSTACK_H
#define KIVSUPPORT_KIV_OBSTACK_H

#include "libtorv/obstack.h"

#include <cstddef>

/* Allocation function for htab_create_alloc_ex with the obstack as its
   data argument: zeroed room for COUNT elements of SIZE bytes.  */
void *hashtab_obstack_allocate (void *data, size_t count, size_t size);

/* The matching release: does nothing, the memory goes with the
   obstack.  */
void dummy_obstack_deallocate (void *data, void *object);

/* Concatenate the strings that follow OBSTACK up to a null pointer into
   one NUL-terminated object on OBSTACK; returns its first character.  */
char *obconcat (struct obstack *obstack, ...);


/* C++ helpers over obstacks, for the debugger's long-lived records.  */

#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

/* Room for one object of type T, zeroed; T must be trivially
   constructible, since no constructor runs.  */
template<typename T>
inline T *
obstack_zalloc (struct obstack *ob)
{
  static_assert (std::is_trivially_default_constructible<T>::value,
		 "obstack_zalloc runs no constructor");
  void *p = obstack_new_object (ob, sizeof (T));
  std::memset (p, 0, sizeof (T));
  return static_cast<T *> (p);
}

/* Zeroed room for NUMBER objects of type T.  */
template<typename T>
inline T *
obstack_calloc (struct obstack *ob, size_t number)
{
  static_assert (std::is_trivially_default_constructible<T>::value,
		 "obstack_calloc runs no constructor");
  void *p = obstack_new_object (ob, number * sizeof (T));
  std::memset (p, 0, number * sizeof (T));
  return static_cast<T *> (p);
}

/* Construct a T on the obstack.  Its destructor never runs, so T must be
   trivially destructible.  */
template<typename T, typename... Args>
inline T *
obstack_new (struct obstack *ob, Args &&...args)
{
  static_assert (std::is_trivially_destructible<T>::value,
		 "objects on an obstack are never destroyed");
  void *p = obstack_new_object (ob, sizeof (T));
  return new (p) T (std::forward<Args> (args)...);
}

/* A copy of STR on the obstack.  */
inline char *
obstack_strdup (struct obstack *ob, const char *str)
{
  return obstack_copy_string (ob, str, std::strlen (str));
}

inline char *
obstack_strdup (struct obstack *ob, std::string_view str)
{
  return obstack_copy_string (ob, str.data (), str.size ());
}

/* The first N bytes of STR, terminated, on the obstack.  */
inline char *
obstack_strndup (struct obstack *ob, const char *str, size_t n)
{
  return obstack_copy_string (ob, str, strnlen (str, n));
}

/* Base of records that live on an obstack: "new (&obstack) T (...)"
   allocates there, and deleting one is an error.  */
template<typename T>
struct allocate_on_obstack
{
  allocate_on_obstack () = default;

  void *operator new (size_t size, struct obstack *ob)
  {
    return obstack_new_object (ob, size);
  }

  void *operator new[] (size_t size, struct obstack *ob)
  {
    return obstack_new_object (ob, size);
  }

  void operator delete (void *) = delete;
  void operator delete[] (void *) = delete;
  /* The placement form, used only when a constructor throws; the memory
     goes with the obstack.  */
  void operator delete (void *, struct obstack *) {}
};

/* An obstack that is set up on construction and freed on destruction.  */
struct auto_obstack : obstack
{
  auto_obstack () { obstack_setup (this); }
  ~auto_obstack () { _obstack_free (this, nullptr); }

  auto_obstack (const auto_obstack &) = delete;
  auto_obstack &operator= (const auto_obstack &) = delete;

  /* Free every object, keeping the obstack usable.  */
  void clear () { _obstack_free (this, nullptr); obstack_setup (this); }
};

#endif /* KIVSUPPORT_KIV_OBSTACK_H */
