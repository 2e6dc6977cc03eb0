#pragma once
// Inside the text code: the calling thread's pango font map (pango keeps one per thread), with the
// font configuration loaded first on the caller's thread. Left to itself, pango's first font map
// loads the configuration on a thread of its own and hands it over through glib's own locks,
// which the thread sanitizer cannot see; loaded here, under a guard every thread passes, it is
// ordered before any thread's use.
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;

namespace platform::gui {

PangoFontMap* ThreadFontMap();
// A new context of the thread's font map with the window system's text options (grey
// anti-aliasing, slight hinting, whole-pixel metrics, 96 dots per inch); the caller owns it.
PangoContext* NewTextContext();

} // namespace platform::gui
