#pragma once
// Whether a page of the Animations screen can send a UDP datagram by WebRTC:
// the check holds a UDP socket on the loopback address, loads a page that
// asks a STUN server on that socket's port for its address (by a peer
// connection of its own and by one taken from a frame), and counts what
// arrives. Behind the wall nothing does.
//
//   const WebRtcFinding found = webrtc_datagrams(*port);
//   found.datagrams                                       0

namespace app::checks {

class AnimationsPort;

struct WebRtcFinding {
    /// The socket could be bound and the page loaded; without both the
    /// count means nothing.
    bool ran = false;
    int datagrams = 0;
};

/// Loads the page in the screen and counts the datagrams that reach the
/// socket within `limit_ms` of its load.
WebRtcFinding webrtc_datagrams(AnimationsPort& port, int limit_ms = 5000);

}  // namespace app::checks
