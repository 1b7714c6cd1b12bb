/* Set a variable for the rest of a scope and put its old value back when
   the scope is left, normally or by an exception.

     scoped_restore save_depth = make_scoped_restore (&depth, depth + 1);  */

#ifndef KIVSUPPORT_SCOPED_RESTORE_H
#define KIVSUPPORT_SCOPED_RESTORE_H

#include <utility>

/* The common type of every scoped_restore_tmpl, so that a caller can
   write "scoped_restore x = make_scoped_restore (...)" without naming the
   variable's type.  Binding the returned temporary to a const reference
   keeps it alive for the scope.  */
class scoped_restore_base
{
public:
  /* Keep the new value: nothing is restored at the end of the scope.  */
  void release () const { m_saved_var = nullptr; }

protected:
  explicit scoped_restore_base (void *saved_var) : m_saved_var (saved_var)
  {}

  mutable void *m_saved_var;
};

typedef const scoped_restore_base &scoped_restore;

template<typename T>
class scoped_restore_tmpl : public scoped_restore_base
{
public:
  explicit scoped_restore_tmpl (T *var)
    : scoped_restore_base (var), m_saved_value (*var)
  {}

  template<typename T2>
  scoped_restore_tmpl (T *var, T2 &&value)
    : scoped_restore_base (var), m_saved_value (*var)
  {
    *var = std::forward<T2> (value);
  }

  scoped_restore_tmpl (scoped_restore_tmpl &&other)
    : scoped_restore_base (other.m_saved_var),
      m_saved_value (std::move (other.m_saved_value))
  {
    other.m_saved_var = nullptr;
  }

  ~scoped_restore_tmpl ()
  {
    if (m_saved_var != nullptr)
      *static_cast<T *> (m_saved_var) = std::move (m_saved_value);
  }

  scoped_restore_tmpl &operator= (const scoped_restore_tmpl &) = delete;
  scoped_restore_tmpl &operator= (scoped_restore_tmpl &&) = delete;

private:
  T m_saved_value;
};

/* Remember *VAR; restore it at the end of the scope.  */
template<typename T>
scoped_restore_tmpl<T>
make_scoped_restore (T *var)
{
  return scoped_restore_tmpl<T> (var);
}

/* Remember *VAR, set it to VALUE; restore it at the end of the scope.  */
template<typename T, typename T2>
scoped_restore_tmpl<T>
make_scoped_restore (T *var, T2 &&value)
{
  return scoped_restore_tmpl<T> (var, std::forward<T2> (value));
}

#endif /* KIVSUPPORT_SCOPED_RESTORE_H */
