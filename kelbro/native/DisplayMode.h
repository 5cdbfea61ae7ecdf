#pragma once
// Detection of a large display, run once before the application object
// exists (preApplicationInitialize): true when the larger side of the
// primary display's current mode exceeds 2000 pixels (2000 x 1125 is not
// large, 2560 x 1440 and the portrait 1200 x 2048 are).
//
// The mode is asked of the X server through its RandR extension, both
// libraries looked up at run time (libX11.so.6, libXrandr.so.2): the CRTC of
// the primary output, else the CRTC at the origin, else the first lit one;
// without RandR, the size of the default X screen. No X display (none named,
// Wayland only, a library missing) answers false. X11 programs get no
// scaling of their windows from the system, so nothing needs switching on
// for them to draw at the display's own resolution.

namespace kelbro::native {

bool detectLargeResolution();

} // namespace kelbro::native
