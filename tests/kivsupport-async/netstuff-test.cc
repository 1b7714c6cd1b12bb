/* Connection specifications.  */

#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/netstuff.h"

namespace {

struct spec_case
{
  const char *spec;
  int family_before;
  const char *host;
  const char *port;
  int family, socktype, protocol;
};

} // namespace

TEST (ConnectionSpecTest, PrefixesHostsAndPorts)
{
  const spec_case cases[] = {
    { "tcp:example:1234", AF_UNSPEC, "example", "1234", AF_UNSPEC,
      SOCK_STREAM, IPPROTO_TCP },
    { "udp6:[::1]:53", AF_UNSPEC, "::1", "53", AF_INET6, SOCK_DGRAM,
      IPPROTO_UDP },
    { "udp:host:7", AF_UNSPEC, "host", "7", AF_UNSPEC, SOCK_DGRAM,
      IPPROTO_UDP },
    { "tcp6:h:1", AF_UNSPEC, "h", "1", AF_INET6, SOCK_STREAM, IPPROTO_TCP },
    { "udp4:h:2", AF_UNSPEC, "h", "2", AF_INET, SOCK_DGRAM, IPPROTO_UDP },
    { "[::1]", AF_UNSPEC, "::1", "", AF_INET6, 0, 0 },
    { "[::1]:", AF_UNSPEC, "::1", "", AF_INET6, 0, 0 },
    { ":2345", AF_UNSPEC, "localhost", "2345", AF_UNSPEC, 0, 0 },
    { "", AF_UNSPEC, "localhost", "", AF_UNSPEC, 0, 0 },
    { "justhost", AF_UNSPEC, "justhost", "", AF_UNSPEC, 0, 0 },
    /* IPv4 forced: two colons do not make an IPv6 form.  */
    { "tcp4:fe80::1", AF_UNSPEC, "fe80:", "1", AF_INET, SOCK_STREAM,
      IPPROTO_TCP },
    { "fe80::1", AF_UNSPEC, "fe80:", "1", AF_UNSPEC, 0, 0 },
    /* The caller's hints stay when there is no prefix.  */
    { "h:9", AF_INET, "h", "9", AF_INET, 0, 0 },
  };

  for (const spec_case &c : cases)
    {
      struct addrinfo hint;
      memset (&hint, 0, sizeof hint);
      hint.ai_family = c.family_before;
      parsed_connection_spec p = parse_connection_spec (c.spec, &hint);
      EXPECT_EQ (p.host_text, c.host) << c.spec;
      EXPECT_EQ (p.port_text, c.port) << c.spec;
      EXPECT_EQ (hint.ai_family, c.family) << c.spec;
      EXPECT_EQ (hint.ai_socktype, c.socktype) << c.spec;
      EXPECT_EQ (hint.ai_protocol, c.protocol) << c.spec;
    }
}

TEST (ConnectionSpecTest, BracketErrorsShowTheTextAfterThePrefix)
{
  const struct
  {
    const char *spec, *message;
  } cases[] = {
    { "[::1]x", "Invalid cruft after close bracket in '[::1]x'" },
    { "::1]", "Missing open bracket in hostname '::1]'" },
    { "[::1", "Missing close bracket in hostname '[::1'" },
    { "tcp:[::1", "Missing close bracket in hostname '[::1'" },
  };
  for (const auto &c : cases)
    {
      struct addrinfo hint;
      memset (&hint, 0, sizeof hint);
      try
	{
	  parse_connection_spec (c.spec, &hint);
	  ADD_FAILURE () << "no error for " << c.spec;
	}
      catch (const kiv_exception_error &e)
	{
	  EXPECT_STREQ (e.what (), c.message);
	}
    }
}

TEST (ConnectionSpecTest, ResolvedListIsFreed)
{
  struct addrinfo hint;
  memset (&hint, 0, sizeof hint);
  parsed_connection_spec p = parse_connection_spec ("tcp:127.0.0.1:1234",
						    &hint);
  struct addrinfo *res = nullptr;
  ASSERT_EQ (getaddrinfo (p.host_text.c_str (), p.port_text.c_str (), &hint,
			  &res), 0);
  scoped_free_addrinfo owner (res);
  ASSERT_NE (res, nullptr);
  EXPECT_EQ (res->ai_socktype, SOCK_STREAM);
}
