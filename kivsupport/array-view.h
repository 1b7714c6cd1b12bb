/* A non-owning view of contiguous elements (a pointer and a count).  */

#ifndef KIVSUPPORT_ARRAY_VIEW_H
#define KIVSUPPORT_ARRAY_VIEW_H

#include <cstddef>
#include <type_traits>
#include <vector>

#include "kivsupport/errors.h"

namespace kiv
{

template<typename T>
class array_view
{
  /* The types a view of const T may be made from: T and const T.  */
  template<typename From>
  using is_compatible = std::is_same<typename std::remove_cv<From>::type,
				     typename std::remove_cv<T>::type>;

public:
  using value_type = T;
  using reference = T &;
  using const_reference = const T &;
  using size_type = size_t;
  using iterator = T *;
  using const_iterator = const T *;

  constexpr array_view () noexcept : m_array (nullptr), m_size (0) {}

  constexpr array_view (T *array, size_t size) noexcept
    : m_array (array), m_size (size)
  {}

  constexpr array_view (T *begin, T *end) noexcept
    : m_array (begin), m_size (end - begin)
  {}

  /* A view of one element.  */
  constexpr array_view (T &elem) noexcept : m_array (&elem), m_size (1) {}

  template<typename U,
	   typename = typename std::enable_if<
	     is_compatible<U>::value
	     && (std::is_const<T>::value || !std::is_const<U>::value)>::type>
  constexpr array_view (const array_view<U> &other) noexcept
    : m_array (other.data ()), m_size (other.size ())
  {}

  template<size_t N>
  constexpr array_view (T (&array)[N]) noexcept : m_array (array), m_size (N)
  {}

  template<typename Container,
	   typename = decltype (std::declval<Container &> ().data ()),
	   typename = typename std::enable_if<
	     std::is_convertible<decltype (std::declval<Container &> ()
					   .data ()), T *>::value
	     && !std::is_same<typename std::decay<Container>::type,
			      array_view>::value>::type>
  constexpr array_view (Container &&c) noexcept
    : m_array (c.data ()), m_size (c.size ())
  {}

  constexpr T *data () const noexcept { return m_array; }
  constexpr size_t size () const noexcept { return m_size; }
  constexpr bool empty () const noexcept { return m_size == 0; }

  constexpr T *begin () const noexcept { return m_array; }
  constexpr T *end () const noexcept { return m_array + m_size; }

  T &operator[] (size_t index) const noexcept { return m_array[index]; }

  /* The COUNT elements starting at START; both must lie in the view.  */
  array_view<T> slice (size_t start, size_t count) const
  {
    kiv_assert (start <= m_size && count <= m_size - start);
    return { m_array + start, count };
  }

  /* The elements from START to the end.  */
  array_view<T> slice (size_t start) const
  {
    kiv_assert (start <= m_size);
    return { m_array + start, m_size - start };
  }

private:
  T *m_array;
  size_t m_size;
};

/* Element-wise equality.  */
template<typename T, typename U>
bool
operator== (const array_view<T> &lhs, const array_view<U> &rhs)
{
  if (lhs.size () != rhs.size ())
    return false;
  for (size_t i = 0; i < lhs.size (); i++)
    if (!(lhs[i] == rhs[i]))
      return false;
  return true;
}

template<typename T, typename U>
bool
operator!= (const array_view<T> &lhs, const array_view<U> &rhs)
{
  return !(lhs == rhs);
}

template<typename T>
constexpr array_view<T>
make_array_view (T *array, size_t size) noexcept
{
  return { array, size };
}

}

#endif /* KIVSUPPORT_ARRAY_VIEW_H */
