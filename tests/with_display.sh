#!/bin/sh
# Runs a command that needs a display: on the one there is, else on a virtual one made with xvfb-run, with
# Mesa's software OpenGL. Without either it says so and exits 77, which CTest counts as skipped.
export LIBGL_ALWAYS_SOFTWARE=1
# The GL driver, D-Bus and fontconfig keep allocations to the end, some in a driver already unloaded by then,
# so the leak check can't tell them from ours: it stays on for the headless tests, which run all our code.
export LSAN_OPTIONS="detect_leaks=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then exec "$@"; fi
if command -v xvfb-run >/dev/null 2>&1; then
  # Without -noreset the server resets each time its last client leaves, and a window opened during the reset
  # finds no display: the second window of a run would often fail.
  exec xvfb-run -a -s "-screen 0 1280x720x24 -noreset" "$@"
fi
echo "skipping: no display, and xvfb-run is not installed to make one (scripts/install-deps.sh installs it)"
exit 77
