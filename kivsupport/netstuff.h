/* Connection specifications such as "tcp:host:port", "[::1]:2345" or
   ":2345", and ownership of resolved address lists.  */

#ifndef KIVSUPPORT_NETSTUFF_H
#define KIVSUPPORT_NETSTUFF_H

#include <netdb.h>
#include <string>

/* The host and port of a connection specification; the port may be
   empty.  */
struct parsed_connection_spec
{
  std::string host_text;
  std::string port_text;
};

/* Split SPEC into host and port.  A transport prefix ("tcp:", "udp6:"
   ...) sets the family, socket type and protocol of HINTS; an IPv6
   address may be written in brackets.  Raises an error for unbalanced
   brackets or text after the closing one.  */
extern parsed_connection_spec parse_connection_spec (const char *spec,
						     struct addrinfo *hint);

/* Frees a getaddrinfo result when it goes.  */
class scoped_free_addrinfo
{
public:
  explicit scoped_free_addrinfo (struct addrinfo *ainfo) : m_res (ainfo) {}
  ~scoped_free_addrinfo ();

  scoped_free_addrinfo (const scoped_free_addrinfo &) = delete;
  scoped_free_addrinfo &operator= (const scoped_free_addrinfo &) = delete;

private:
  struct addrinfo *m_res;
};

#endif /* KIVSUPPORT_NETSTUFF_H */
