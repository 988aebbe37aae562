/*
 * Reads the kernel's TCP state for the far end of an IPv4 loopback connection. The two addresses
 * of the given socket are swapped to name the peer's socket, a one-shot netlink query looks it up,
 * and the reply's attributes are walked to the TCP information. The two outputs are written only
 * just before returning true, so a failed call leaves them untouched.
 */
#include "tests/service/socket_diag.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace raw_http {

bool PeerSendState(int fd, long long &notSent, long long &window) {
  sockaddr_in mine{}, theirs{};
  socklen_t len = sizeof mine;
  if (::getsockname(fd, reinterpret_cast<sockaddr *>(&mine), &len) != 0) return false;
  len = sizeof theirs;
  if (::getpeername(fd, reinterpret_cast<sockaddr *>(&theirs), &len) != 0) return false;
  struct {
    nlmsghdr Head;
    inet_diag_req_v2 Ask;
  } request{};
  request.Head.nlmsg_len = sizeof request;
  request.Head.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  // Without a dump flag the kernel looks up exactly one socket, so a single receive gets the whole
  // answer.
  request.Head.nlmsg_flags = NLM_F_REQUEST;
  request.Ask.sdiag_family = AF_INET;
  request.Ask.sdiag_protocol = IPPROTO_TCP;
  request.Ask.idiag_states = ~0u;
  // Extensions are asked for by a bit mask in which attribute N is bit N - 1.
  request.Ask.idiag_ext = 1 << (INET_DIAG_INFO - 1);
  // The socket whose own end is the peer's.
  request.Ask.id.idiag_sport = theirs.sin_port;
  request.Ask.id.idiag_dport = mine.sin_port;
  request.Ask.id.idiag_src[0] = theirs.sin_addr.s_addr;
  request.Ask.id.idiag_dst[0] = mine.sin_addr.s_addr;
  request.Ask.id.idiag_cookie[0] = request.Ask.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  const int diag = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (diag < 0) return false;
  alignas(nlmsghdr) char answer[8192];
  const bool asked = ::send(diag, &request, sizeof request, 0) == static_cast<ssize_t>(sizeof request);
  const ssize_t n = asked ? ::recv(diag, answer, sizeof answer, 0) : -1;
  ::close(diag);
  const auto *head = reinterpret_cast<const nlmsghdr *>(answer);
  // A failed lookup comes back as an error message, which the type check turns into false.
  if (n <= 0 || !NLMSG_OK(head, static_cast<unsigned>(n)) || head->nlmsg_type != SOCK_DIAG_BY_FAMILY) return false;
  const auto *found = static_cast<const inet_diag_msg *>(NLMSG_DATA(head));
  int left = static_cast<int>(head->nlmsg_len - NLMSG_LENGTH(sizeof *found));
  for (auto *a = reinterpret_cast<const rtattr *>(found + 1); RTA_OK(a, left); a = RTA_NEXT(a, left)) {
    if (a->rta_type != INET_DIAG_INFO) continue;
    // A system too old to tell the window tells nothing.
    if (RTA_PAYLOAD(a) < offsetof(tcp_info, tcpi_snd_wnd) + sizeof(tcp_info::tcpi_snd_wnd)) return false;
    tcp_info info{};
    // The kernel's structure may be longer or shorter than this header's, so only the common part
    // is copied.
    std::memcpy(&info, RTA_DATA(a), std::min<size_t>(RTA_PAYLOAD(a), sizeof info));
    notSent = info.tcpi_notsent_bytes;
    window = info.tcpi_snd_wnd;
    return true;
  }
  return false;
}

}  // namespace raw_http
