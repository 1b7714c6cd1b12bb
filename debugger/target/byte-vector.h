/* A growable array of bytes whose new elements are left uninitialised,
   for buffers that are filled right after they grow.  */

#ifndef DEBUGGER_TARGET_BYTE_VECTOR_H
#define DEBUGGER_TARGET_BYTE_VECTOR_H

#include <memory>
#include <vector>

namespace kiv
{

/* An allocator whose value-initialisation of a new element does
   nothing.  */
template<typename T, typename A = std::allocator<T>>
class default_init_allocator : public A
{
public:
  template<typename U>
  struct rebind
  {
    using other = default_init_allocator<
      U, typename std::allocator_traits<A>::template rebind_alloc<U>>;
  };

  using A::A;

  template<typename U>
  void construct (U *ptr) noexcept
  {
    ::new ((void *) ptr) U;
  }

  template<typename U, typename... Args>
  void construct (U *ptr, Args &&...args)
  {
    std::allocator_traits<A>::construct (static_cast<A &> (*this), ptr,
					 std::forward<Args> (args)...);
  }
};

using byte_vector
  = std::vector<unsigned char, default_init_allocator<unsigned char>>;
using char_vector = std::vector<char, default_init_allocator<char>>;

} /* namespace kiv */

#endif /* DEBUGGER_TARGET_BYTE_VECTOR_H */
