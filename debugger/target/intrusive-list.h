/* An intrusive doubly-linked list: the links live in the elements, so
   linking and unlinking never allocate and membership is a field test.
   An element type derives from intrusive_list_node<T> (list through the
   base) or holds intrusive_list_node<T> members (one list per member,
   selected with intrusive_member_node).  The list does not own its
   elements.  */

#ifndef DEBUGGER_TARGET_INTRUSIVE_LIST_H
#define DEBUGGER_TARGET_INTRUSIVE_LIST_H

#include <cstddef>
#include <iterator>

#include "kivsupport/errors.h"

namespace kiv
{

template<typename T>
struct intrusive_list_node
{
  bool is_linked () const { return next != unlinked (); }

  /* A sentinel distinct from null, which marks the ends of a list.  */
  static T *unlinked () { return reinterpret_cast<T *> (-1); }

  T *next = unlinked ();
  T *prev = unlinked ();
};

/* Reach the links through the base class.  */
template<typename T>
struct intrusive_base_node
{
  static intrusive_list_node<T> *as_node (T *elem)
  { return static_cast<intrusive_list_node<T> *> (elem); }
};

/* Reach the links through the member MEMBER.  */
template<typename T, intrusive_list_node<T> T::*MEMBER>
struct intrusive_member_node
{
  static intrusive_list_node<T> *as_node (T *elem)
  { return &(elem->*MEMBER); }
};

template<typename T, typename AsNode = intrusive_base_node<T>>
class intrusive_list
{
public:
  class iterator
  {
  public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T *;
    using reference = T &;

    iterator () = default;
    iterator (const intrusive_list *list, T *elem)
      : m_list (list), m_elem (elem)
    {}

    T &operator* () const { return *m_elem; }
    T *operator-> () const { return m_elem; }

    iterator &operator++ ()
    {
      m_elem = AsNode::as_node (m_elem)->next;
      return *this;
    }
    iterator operator++ (int)
    {
      iterator old = *this;
      ++*this;
      return old;
    }
    iterator &operator-- ()
    {
      m_elem = (m_elem == nullptr ? m_list->m_back
		: AsNode::as_node (m_elem)->prev);
      return *this;
    }

    bool operator== (const iterator &o) const { return m_elem == o.m_elem; }
    bool operator!= (const iterator &o) const { return m_elem != o.m_elem; }

  private:
    friend class intrusive_list;
    const intrusive_list *m_list = nullptr;
    T *m_elem = nullptr;
  };

  intrusive_list () = default;
  intrusive_list (const intrusive_list &) = delete;
  intrusive_list &operator= (const intrusive_list &) = delete;

  intrusive_list (intrusive_list &&other) noexcept
    : m_front (other.m_front), m_back (other.m_back)
  {
    other.m_front = other.m_back = nullptr;
  }

  intrusive_list &operator= (intrusive_list &&other) noexcept
  {
    clear ();
    m_front = other.m_front;
    m_back = other.m_back;
    other.m_front = other.m_back = nullptr;
    return *this;
  }

  /* Elements still linked are unlinked, not freed.  */
  ~intrusive_list () { clear (); }

  bool empty () const { return m_front == nullptr; }

  std::size_t size () const
  {
    std::size_t n = 0;
    for (T *e = m_front; e != nullptr; e = AsNode::as_node (e)->next)
      ++n;
    return n;
  }

  T &front () const { return *m_front; }
  T &back () const { return *m_back; }

  iterator begin () const { return iterator (this, m_front); }
  iterator end () const { return iterator (this, nullptr); }

  iterator iterator_to (T &elem) const { return iterator (this, &elem); }

  void push_back (T &elem)
  {
    intrusive_list_node<T> *n = AsNode::as_node (&elem);
    kiv_assert (!n->is_linked ());
    n->next = nullptr;
    n->prev = m_back;
    if (m_back != nullptr)
      AsNode::as_node (m_back)->next = &elem;
    else
      m_front = &elem;
    m_back = &elem;
  }

  void push_front (T &elem)
  {
    intrusive_list_node<T> *n = AsNode::as_node (&elem);
    kiv_assert (!n->is_linked ());
    n->prev = nullptr;
    n->next = m_front;
    if (m_front != nullptr)
      AsNode::as_node (m_front)->prev = &elem;
    else
      m_back = &elem;
    m_front = &elem;
  }

  /* Unlink ELEM, which must be in this list.  */
  void erase (T &elem)
  {
    intrusive_list_node<T> *n = AsNode::as_node (&elem);
    kiv_assert (n->is_linked ());
    if (n->prev != nullptr)
      AsNode::as_node (n->prev)->next = n->next;
    else
      m_front = n->next;
    if (n->next != nullptr)
      AsNode::as_node (n->next)->prev = n->prev;
    else
      m_back = n->prev;
    n->next = n->prev = intrusive_list_node<T>::unlinked ();
  }

  /* Unlink the element at IT; the iterator after it.  */
  iterator erase (iterator it)
  {
    T *next = AsNode::as_node (it.m_elem)->next;
    erase (*it);
    return iterator (this, next);
  }

  void pop_front () { erase (*m_front); }

  /* Move every element of OTHER to the end of this list.  */
  void splice (intrusive_list &&other)
  {
    while (!other.empty ())
      {
	T &e = other.front ();
	other.erase (e);
	push_back (e);
      }
  }

  void clear ()
  {
    while (!empty ())
      erase (*m_front);
  }

private:
  T *m_front = nullptr;
  T *m_back = nullptr;
};

} /* namespace kiv */


/* The same names outside the namespace, as the rest of the debugger
   spells them.  */
template<typename T>
using intrusive_list_node = kiv::intrusive_list_node<T>;
template<typename T>
using intrusive_base_node = kiv::intrusive_base_node<T>;
template<typename T, kiv::intrusive_list_node<T> T::*MEMBER>
using intrusive_member_node = kiv::intrusive_member_node<T, MEMBER>;
template<typename T, typename AsNode = kiv::intrusive_base_node<T>>
using intrusive_list = kiv::intrusive_list<T, AsNode>;

#endif /* DEBUGGER_TARGET_INTRUSIVE_LIST_H */
