#pragma once
// Whether the program runs in a remote session, and whether such a session
// may use the graphics hardware; both read the process's environment and
// the session records only, and answer false when they cannot tell.

namespace kelbro::native {

// True when the X display is reached over the network or forwarded
// (DISPLAY names a host: "localhost:10.0", "host:0"; not ":0" or "unix:0"),
// when the session is an xrdp one (XRDP_SESSION set), or when the login
// manager marks the session remote (REMOTE=1 in
// /run/systemd/sessions/$XDG_SESSION_ID).
bool isUnderRemoteControl();

// True when the program runs under VirtualGL (vglrun sets VGL_ISACTIVE=1),
// which renders a remote session's OpenGL on the server's graphics
// hardware.
bool isGPUSupportEnabledWithRDP();

} // namespace kelbro::native
