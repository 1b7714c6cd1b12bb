/* A type-safe set of flag bits over an enumeration.

     enum some_flag { SF_A = 1 << 0, SF_B = 1 << 1 };
     DEF_ENUM_FLAGS_TYPE (enum some_flag, some_flags);

   Combining two enumerators gives a some_flags; a some_flags does not mix
   with flags of another enumeration or with plain integers.  */

#ifndef KIVSUPPORT_ENUM_FLAGS_H
#define KIVSUPPORT_ENUM_FLAGS_H

#include <cstddef>
#include <type_traits>

template<typename E>
class enum_flags
{
public:
  using enum_type = E;
  using underlying_type = typename std::underlying_type<E>::type;

  constexpr enum_flags () noexcept : m_value (0) {}
  constexpr enum_flags (E value) noexcept : m_value (value) {}

  /* Only the literal 0 converts, so that "flags = 0" clears.  */
  constexpr enum_flags (std::nullptr_t) noexcept : m_value (0) {}

  enum_flags &operator&= (enum_flags e) noexcept
  {
    m_value &= e.m_value;
    return *this;
  }
  enum_flags &operator|= (enum_flags e) noexcept
  {
    m_value |= e.m_value;
    return *this;
  }
  enum_flags &operator^= (enum_flags e) noexcept
  {
    m_value ^= e.m_value;
    return *this;
  }

  constexpr explicit operator bool () const noexcept { return m_value != 0; }

  constexpr underlying_type raw () const noexcept { return m_value; }

  constexpr enum_flags operator~ () const noexcept
  {
    return from_raw (~m_value);
  }

  constexpr bool operator== (enum_flags other) const noexcept
  {
    return m_value == other.m_value;
  }
  constexpr bool operator!= (enum_flags other) const noexcept
  {
    return m_value != other.m_value;
  }

  friend constexpr enum_flags operator& (enum_flags a, enum_flags b) noexcept
  {
    return from_raw (a.m_value & b.m_value);
  }
  friend constexpr enum_flags operator| (enum_flags a, enum_flags b) noexcept
  {
    return from_raw (a.m_value | b.m_value);
  }
  friend constexpr enum_flags operator^ (enum_flags a, enum_flags b) noexcept
  {
    return from_raw (a.m_value ^ b.m_value);
  }

private:
  /* Complements and other combinations need not be values of E (an
     enumeration without a fixed type cannot even hold them), so the set
     is kept as a plain integer.  */
  static constexpr enum_flags from_raw (underlying_type value) noexcept
  {
    enum_flags result;
    result.m_value = value;
    return result;
  }

  underlying_type m_value;
};

/* Operators on the bare enumerators, so that A | B is already a set.  */
#define DEF_ENUM_FLAGS_TYPE(enum_type, flags_type)			\
  typedef enum_flags<enum_type> flags_type;				\
  inline constexpr flags_type operator| (enum_type a, enum_type b)	\
  { return flags_type (a) | flags_type (b); }				\
  inline constexpr flags_type operator& (enum_type a, enum_type b)	\
  { return flags_type (a) & flags_type (b); }				\
  inline constexpr flags_type operator^ (enum_type a, enum_type b)	\
  { return flags_type (a) ^ flags_type (b); }				\
  inline constexpr flags_type operator~ (enum_type a)			\
  { return ~flags_type (a); }

#endif /* KIVSUPPORT_ENUM_FLAGS_H */
