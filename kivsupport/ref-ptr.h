/* kiv::ref_ptr: a smart pointer over an intrusive reference count.  The
   Policy's static incref and decref take and drop one reference.  */

#ifndef KIVSUPPORT_REF_PTR_H
#define KIVSUPPORT_REF_PTR_H

#include <cstddef>
#include <utility>

namespace kiv
{

template<typename T, typename Policy>
class ref_ptr
{
public:
  constexpr ref_ptr () noexcept : m_obj (nullptr) {}
  constexpr ref_ptr (std::nullptr_t) noexcept : m_obj (nullptr) {}

  /* Takes a new reference to OBJ.  */
  explicit ref_ptr (T *obj) : m_obj (obj)
  {
    if (m_obj != nullptr)
      Policy::incref (m_obj);
  }

  ref_ptr (const ref_ptr &other) : m_obj (other.m_obj)
  {
    if (m_obj != nullptr)
      Policy::incref (m_obj);
  }

  ref_ptr (ref_ptr &&other) noexcept : m_obj (other.m_obj)
  {
    other.m_obj = nullptr;
  }

  ~ref_ptr ()
  {
    if (m_obj != nullptr)
      Policy::decref (m_obj);
  }

  ref_ptr &operator= (const ref_ptr &other)
  {
    if (this != &other)
      reset (other.m_obj);
    return *this;
  }

  ref_ptr &operator= (ref_ptr &&other)
  {
    if (this != &other)
      {
	reset (nullptr);
	m_obj = other.m_obj;
	other.m_obj = nullptr;
      }
    return *this;
  }

  /* Drop the current reference and take one to OBJ.  */
  void reset (T *obj)
  {
    if (obj != nullptr)
      Policy::incref (obj);
    T *old = m_obj;
    m_obj = obj;
    if (old != nullptr)
      Policy::decref (old);
  }

  /* Give up the reference without dropping it.  */
  T *release () noexcept
  {
    T *result = m_obj;
    m_obj = nullptr;
    return result;
  }

  /* Adopt OBJ's reference without taking a new one.  */
  static ref_ptr new_reference (T *obj)
  {
    ref_ptr result;
    result.m_obj = obj;
    return result;
  }

  T *get () const noexcept { return m_obj; }
  T *operator-> () const noexcept { return m_obj; }
  T &operator* () const noexcept { return *m_obj; }
  explicit operator bool () const noexcept { return m_obj != nullptr; }

  friend bool operator== (const ref_ptr &a, const ref_ptr &b)
  { return a.m_obj == b.m_obj; }
  friend bool operator!= (const ref_ptr &a, const ref_ptr &b)
  { return a.m_obj != b.m_obj; }
  friend bool operator== (const ref_ptr &a, const T *b)
  { return a.m_obj == b; }
  friend bool operator!= (const ref_ptr &a, const T *b)
  { return a.m_obj != b; }
  friend bool operator== (const ref_ptr &a, std::nullptr_t)
  { return a.m_obj == nullptr; }
  friend bool operator!= (const ref_ptr &a, std::nullptr_t)
  { return a.m_obj != nullptr; }

private:
  T *m_obj;
};

template<typename T, typename Policy>
ref_ptr<T, Policy>
make_ref_ptr (T *obj)
{
  return ref_ptr<T, Policy> (obj);
}

}

#endif /* KIVSUPPORT_REF_PTR_H */
