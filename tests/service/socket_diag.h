#pragma once
// The system's socket diagnostics, asked about the far end of a loopback connection: what
// its own process cannot see of it. Apart from the other test sources, as the system's
// TCP header cannot sit beside the C library's.

namespace raw_http {

// For a connected TCP socket on IPv4 whose peer is on this machine: the bytes the peer's
// end holds and has not sent yet, and the window this end last offered it. False when the
// system has no such socket or cannot tell.
bool PeerSendState(int fd, long long &notSent, long long &window);

}  // namespace raw_http
