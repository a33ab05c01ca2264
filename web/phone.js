// The game as an app on a phone: it starts offline (sw.js), keeps the screen on while it is played, buzzes
// at the catch, takes the back gesture as "pause" rather than leaving, and keeps to landscape in full
// screen. Each of these only where the browser has it.
(function () {
  "use strict";

  // Once the game's first frame shows: the worker fetches and checks every file of the build, which would
  // take from the start's own downloading and compiling.
  if ("serviceWorker" in navigator) {
    (function onceShown() {
      if (!(window.escapeHouse && escapeHouse.frames() > 0)) {
        requestAnimationFrame(onceShown);
        return;
      }
      navigator.serviceWorker.register("sw.js").catch(function (e) {
        console.error("escape-house: cannot keep the game for playing offline: " + e);
      });
    })();
  }

  // The game's own calls, there once the program runs.
  function game(name) {
    return Module.calledRun && Module["_eh_web_" + name];
  }

  // The browser lets the screen go dark again whenever the page is hidden: ask anew on coming back.
  var wakeLock = null;
  function keepScreenOn() {
    if (!navigator.wakeLock || wakeLock || document.visibilityState !== "visible") return;
    navigator.wakeLock.request("screen").then(function (lock) {
      wakeLock = lock;
      lock.addEventListener("release", function () {
        wakeLock = null;
      });
    }, function () {});
  }
  document.addEventListener("visibilitychange", keepScreenOn);

  // Back leaves the page once the entry pushed here is used up. The browser skips entries pushed without a
  // touch, so one is pushed at the player's touch, and again at the next touch after each back.
  var backArmed = false;
  function armBack() {
    if (backArmed) return;
    history.pushState({ escapeHouse: "playing" }, "");
    backArmed = true;
  }
  addEventListener("popstate", function () {
    backArmed = false;
    var pause = game("pause");
    if (pause) pause();
  });

  function onTouch() {
    keepScreenOn();
    armBack();
  }
  addEventListener("pointerdown", onTouch, true);
  addEventListener("keydown", onTouch, true);

  // Where the lock is missing or refused (an iPhone's Safari has neither it nor full screen), the game
  // turns with the phone.
  function keepLandscape() {
    if (!(document.fullscreenElement || document.webkitFullscreenElement)) return;
    if (!screen.orientation || !screen.orientation.lock) return;
    try {
      var answer = screen.orientation.lock("landscape");
      if (answer && answer.catch) answer.catch(function () {});
    } catch (e) {}
  }
  document.addEventListener("fullscreenchange", keepLandscape);
  document.addEventListener("webkitfullscreenchange", keepLandscape);

  // The catch: one short buzz as the doctor takes hold, unless the player turned vibration off. Polled, as
  // the page has no other word of it.
  var caught = false;
  setInterval(function () {
    var query = game("player_caught");
    if (!query || document.visibilityState !== "visible") return;
    var now = query() !== 0;
    if (now && !caught && navigator.vibrate && Module.buzzAllowed !== false) navigator.vibrate(200);
    caught = now;
  }, 100);
})();
