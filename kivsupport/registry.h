/* Per-object extension slots.

   A subsystem that wants to hang its own data off objects of some kind
   T (objfiles, object-file handles, architecture vectors, inferiors,
   program spaces, address spaces) makes a key once at start-up.  Every
   object of kind T carries a registry<T> with one slot per key; the slot
   starts empty, `get' reads it, `set' or `emplace' fills it, and the
   key's deleter runs on the datum when the slot is cleared or the owner
   is destroyed.  Slots are cleared in key order.

   Two ways of making keys:

     static const registry<objfile>::key<my_data> my_key;
       my_data *d = my_key.get (objf);
       if (d == nullptr)
         d = my_key.emplace (objf, args...);

   or, for callers that manage untyped data with a clean-up function:

     static unsigned my_key = registry<kivarch>::new_key (my_free);
       void *p = registry_accessor<kivarch>::get (arch)->get (my_key);

   The registry of an object is found through registry_accessor<T>.  By
   default it is the member `registry_fields' (or, failing that, the
   member `registry_data') of T; a kind whose registry lives elsewhere
   (object-file handles keep theirs in a side record) specialises
   registry_accessor.

   Keys are made during start-up, on the main thread, before objects
   that use them exist; a key made later still works: older objects
   simply grow their slot vector when first written through it.  */

#ifndef KIVSUPPORT_REGISTRY_H
#define KIVSUPPORT_REGISTRY_H

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template<typename T> class registry;

namespace kiv::registry_detail
{

template<typename T, typename = void>
struct has_registry_fields : std::false_type {};

template<typename T>
struct has_registry_fields<T, std::void_t<decltype (&T::registry_fields)>>
  : std::true_type {};

} /* namespace kiv::registry_detail */

/* How to find the registry of an object of kind T.  Specialise for kinds
   whose registry is not a member named `registry_fields' or
   `registry_data'.  */
template<typename T>
struct registry_accessor
{
  static registry<T> *get (T *obj)
  {
    if constexpr (kiv::registry_detail::has_registry_fields<T>::value)
      return &obj->registry_fields;
    else
      return &obj->registry_data;
  }
};

template<typename T>
class registry
{
public:
  /* A clean-up function for untyped slot data.  */
  typedef void (*registry_data_callback) (void *);

  registry ()
    : m_fields (registrations ().size (), nullptr)
  {
  }

  ~registry ()
  {
    clear_registry ();
  }

  registry (const registry &) = delete;
  registry &operator= (const registry &) = delete;

  /* A typed key.  DATA is the type of the datum; DELETER destroys it.  */
  template<typename DATA, typename DELETER = std::default_delete<DATA>>
  class key
  {
  public:
    key ()
      : m_key (registry<T>::new_key (cleanup))
    {
    }

    key (const key &) = delete;
    key &operator= (const key &) = delete;

    /* The datum attached to OBJ, or null.  */
    DATA *get (T *obj) const
    {
      return static_cast<DATA *> (registry_accessor<T>::get (obj)->get (m_key));
    }

    /* Attach DATA to OBJ.  A datum already there is not freed: callers
       that replace one clear it first.  */
    void set (T *obj, DATA *data) const
    {
      registry_accessor<T>::get (obj)->set (m_key, data);
    }

    /* Construct a datum from ARGS, attach it to OBJ and return it.  */
    template<typename... Args>
    DATA *emplace (T *obj, Args &&...args) const
    {
      DATA *result = new DATA (std::forward<Args> (args)...);
      set (obj, result);
      return result;
    }

    /* Free the datum attached to OBJ, if any, and empty the slot.  */
    void clear (T *obj) const
    {
      registry_accessor<T>::get (obj)->clear (m_key);
    }

    /* The slot index behind this key.  */
    unsigned index () const
    {
      return m_key;
    }

  private:
    static void cleanup (void *arg)
    {
      DELETER d;
      d (static_cast<DATA *> (arg));
    }

    const unsigned m_key;
  };

  /* Reserve a new slot in every registry of kind T, whose data FREE
     releases (FREE may be null: the data is then not owned).  Returns the
     slot index.  */
  static unsigned new_key (registry_data_callback free)
  {
    std::vector<registry_data_callback> &regs = registrations ();
    regs.push_back (free);
    return regs.size () - 1;
  }

  /* The datum in slot INDEX, or null.  */
  void *get (unsigned index) const
  {
    return index < m_fields.size () ? m_fields[index] : nullptr;
  }

  /* Store DATUM in slot INDEX.  */
  void set (unsigned index, void *datum)
  {
    if (index >= m_fields.size ())
      m_fields.resize (registrations ().size (), nullptr);
    m_fields[index] = datum;
  }

  /* Free the datum in slot INDEX with its key's clean-up and empty the
     slot.  */
  void clear (unsigned index)
  {
    if (index >= m_fields.size ())
      return;
    void *datum = m_fields[index];
    m_fields[index] = nullptr;
    registry_data_callback free = registrations ()[index];
    if (datum != nullptr && free != nullptr)
      free (datum);
  }

  /* Free every datum, in key order, and empty all slots.  A clean-up may
     itself read the registry; it sees the slots already emptied.  */
  void clear_registry ()
  {
    for (unsigned i = 0; i < m_fields.size (); ++i)
      clear (i);
  }

private:
  /* The clean-up function of each key, indexed by key.  */
  static std::vector<registry_data_callback> &registrations ()
  {
    static std::vector<registry_data_callback> result;
    return result;
  }

  std::vector<void *> m_fields;
};

#endif /* KIVSUPPORT_REGISTRY_H */
