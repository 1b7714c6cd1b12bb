/* Intrusive reference counting: a base class holding the count, and
   kiv::ref_ptr, the smart pointer that takes and drops references.  */

#ifndef KIVSUPPORT_REFCOUNTED_OBJECT_H
#define KIVSUPPORT_REFCOUNTED_OBJECT_H

#include "kivsupport/errors.h"
#include "kivsupport/ref-ptr.h"

/* A base for objects whose lifetime is decided by an owner policy that
   watches the count (the policy may delete at zero, or leave the object
   to a registry).  */
class refcounted_object
{
public:
  refcounted_object () = default;
  refcounted_object (const refcounted_object &) = delete;
  refcounted_object &operator= (const refcounted_object &) = delete;

  void incref () { ++m_refcount; }

  /* Dropping a reference that was never taken is a bug.  */
  void decref ()
  {
    kiv_assert (m_refcount > 0);
    --m_refcount;
  }

  int refcount () const { return m_refcount; }

protected:
  ~refcounted_object () = default;

private:
  int m_refcount = 0;
};

/* Policy that only counts: the object is owned elsewhere.  */
struct refcounted_object_ref_policy
{
  static void incref (refcounted_object *obj) { obj->incref (); }
  static void decref (refcounted_object *obj) { obj->decref (); }
};

/* Policy that deletes T when its last reference goes.  */
template<typename T>
struct refcounted_object_delete_ref_policy
{
  static void incref (T *obj) { obj->incref (); }
  static void decref (T *obj)
  {
    obj->decref ();
    if (obj->refcount () == 0)
      delete obj;
  }
};

#endif /* KIVSUPPORT_REFCOUNTED_OBJECT_H */
