/* A non-owning reference to any callable, for callback parameters.  The
   referenced callable must outlive the view; a view never allocates.  */

#ifndef KIVSUPPORT_FUNCTION_VIEW_H
#define KIVSUPPORT_FUNCTION_VIEW_H

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace kiv
{

template<typename Signature>
class function_view;

template<typename Res, typename... Args>
class function_view<Res (Args...)>
{
  template<typename From, typename To>
  using convertible_result
    = std::integral_constant<bool, std::is_void<To>::value
			     || std::is_convertible<From, To>::value>;

  template<typename Callable,
	   typename R = decltype (std::declval<Callable &> ()
				  (std::declval<Args> ()...))>
  using compatible = typename std::enable_if<
    !std::is_same<typename std::decay<Callable>::type,
		  function_view>::value
    && convertible_result<R, Res>::value>::type;

public:
  /* A null view, only for comparing with nullptr; calling it is a bug.  */
  constexpr function_view (std::nullptr_t) noexcept
    : m_erased {}, m_invoker (nullptr)
  {}

  template<typename Callable, typename = compatible<Callable>>
  function_view (Callable &&callable) noexcept
  {
    bind (callable);
  }

  function_view (const function_view &) = default;
  function_view &operator= (const function_view &) = default;

  Res operator() (Args... args) const
  {
    return m_invoker (m_erased, std::forward<Args> (args)...);
  }

  explicit operator bool () const noexcept { return m_invoker != nullptr; }

  friend bool operator== (const function_view &v, std::nullptr_t) noexcept
  { return !v; }
  friend bool operator!= (const function_view &v, std::nullptr_t) noexcept
  { return static_cast<bool> (v); }

private:
  union erased_callable
  {
    void *data;
    void (*fn) ();
  };

  template<typename Callable>
  void bind (Callable &callable) noexcept
  {
    m_erased.data = (void *) std::addressof (callable);
    m_invoker = [] (erased_callable ecall, Args... args) -> Res
      {
	auto &restored = *static_cast<Callable *> (ecall.data);
	if constexpr (std::is_void<Res>::value)
	  restored (std::forward<Args> (args)...);
	else
	  return restored (std::forward<Args> (args)...);
      };
  }

  template<typename Res2, typename... Args2>
  void bind (Res2 (*fn) (Args2...)) noexcept
  {
    typedef Res2 (*fn_ptr) (Args2...);
    m_erased.fn = reinterpret_cast<void (*) ()> (fn);
    m_invoker = [] (erased_callable ecall, Args... args) -> Res
      {
	auto restored = reinterpret_cast<fn_ptr> (ecall.fn);
	if constexpr (std::is_void<Res>::value)
	  restored (std::forward<Args> (args)...);
	else
	  return restored (std::forward<Args> (args)...);
      };
  }

  erased_callable m_erased;
  Res (*m_invoker) (erased_callable, Args...);
};

/* A view of a callable that need not name its signature at the call.  */
template<typename Signature>
constexpr function_view<Signature>
make_function_view (function_view<Signature> f)
{
  return f;
}

}

#endif /* KIVSUPPORT_FUNCTION_VIEW_H */
