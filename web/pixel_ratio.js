// The game's pixels per CSS pixel: the display's, times the share of it the game draws at to keep its
// frame rate (Module.drawScale, from platform/app/browser_frames.cpp). SDL sizes the canvas's drawing
// buffer by it; every size the game draws at follows from this one place.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    return ((typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0) * (Module["drawScale"] || 1.0);
  },
});
