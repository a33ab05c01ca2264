// The page's own part of the game: the saved escapes in IndexedDB, the load screen, what the first touch
// unlocks (full screen, sound), fingers kept from the browser, and window.escapeHouse, the hook the page's
// other scripts and its tests use.

// Each tab keeps its own copy of the saved escapes in memory and writes it back whole, so two tabs of the game
// would overwrite each other's escapes: it runs in one tab at a time. A second one says why and starts once
// the first is closed. Only a secure page (https, or 127.0.0.1) has locks; elsewhere each tab just starts.
function oneTabAtATime(start) {
  if (!navigator.locks) {
    start();
    return;
  }
  var name = "escape-house";
  var held = function () {
    var note = document.querySelector("#loading .loading-note");
    if (note) note.remove();
    start();
    // Held until the tab closes.
    return new Promise(function () {});
  };
  navigator.locks.request(name, { ifAvailable: true }, function (lock) {
    if (lock) return held();
    var screen = document.getElementById("loading");
    if (screen) {
      var note = document.createElement("div");
      note.className = "loading-note";
      note.textContent = "Escape House is open in another tab. It starts here when that one is closed.";
      screen.appendChild(note);
    }
    navigator.locks.request(name, held);
    return undefined;
  });
}

// The escape count lives in IndexedDB, mounted at /data, which the game takes as its XDG_DATA_HOME. It is
// read before the program starts, once this tab has the game to itself, and written back after every save.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  ENV["XDG_DATA_HOME"] = "/data";
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("saved-data");
  oneTabAtATime(function () {
    FS.syncfs(true, function (e) {
      if (e) err("escape-house: cannot read the saved escapes: " + e);
      removeRunDependency("saved-data");
    });
  });
});

(function () {
  var saving = false, again = false;
  // Whether a write to IndexedDB is still under way.
  Module["ehSaving"] = function () {
    return saving;
  };
  // One write at a time; a save asked for meanwhile follows it.
  Module["ehSaveData"] = function save() {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (e) {
      saving = false;
      if (e) err("escape-house: cannot keep the escapes: " + e);
      if (again) {
        again = false;
        save();
      }
    });
  };
})();

// The load screen: the packed scenes' download as a bar, then the files still being set up; it goes at the
// game's first frame.
(function () {
  var screen = document.getElementById("loading");
  if (!screen) return;
  var fill = screen.querySelector(".loading-fill");
  var percent = screen.querySelector(".loading-percent");
  var downloaded = 0, mostWaiting = 0, waiting = 0;
  function show() {
    // The download is most of the wait; setting up what arrived is the rest.
    var setUp = mostWaiting ? (mostWaiting - waiting) / mostWaiting : 0;
    var p = Math.floor(90 * downloaded + 10 * setUp);
    fill.style.width = p + "%";
    percent.textContent = p + "%";
    screen.setAttribute("aria-valuenow", String(p));
  }
  Module["setStatus"] = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m && +m[2] > 0) downloaded = Math.min(1, m[1] / m[2]);
    show();
  };
  Module["monitorRunDependencies"] = function (left) {
    mostWaiting = Math.max(mostWaiting, left);
    waiting = left;
    if (left === 0) downloaded = 1;
    show();
  };
  (function untilFirstFrame() {
    if (Module["calledRun"] && Module["_eh_frames"] && Module["_eh_frames"]() > 0) {
      screen.classList.add("gone");
      return;
    }
    requestAnimationFrame(untilFirstFrame);
  })();
})();

// What the first touch unlocks: browsers give full screen and sound only to a player's gesture.
(function () {
  var asked = false;
  function resumeSound() {
    if (typeof AL === "undefined") return;
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id];
      if (ctx && ctx.audioCtx && ctx.audioCtx.state === "suspended") ctx.audioCtx.resume();
    }
  }
  function askFullScreen() {
    if (asked) return;
    asked = true;
    var page = document.documentElement;
    var ask = page.requestFullscreen || page.webkitRequestFullscreen;
    if (!ask || document.fullscreenElement) return;
    // Refused on some phones (an iPhone's Safari); the game plays as well in the browser's frame.
    var answer = ask.call(page, { navigationUI: "hide" });
    if (answer && answer.catch) answer.catch(function () {});
  }
  document.addEventListener("touchend", function () {
    askFullScreen();
    resumeSound();
  }, true);
  ["pointerup", "mousedown", "keydown"].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });
})();

// Looking with the mouse holds the pointer, which a browser may refuse (a window out of focus, no full
// screen, a touch rather than a click). The game looks as well without it, but emscripten leaves the
// refusal unhandled, an error on the page.
(function () {
  var lock = Element.prototype.requestPointerLock;
  if (!lock) return;
  Element.prototype.requestPointerLock = function () {
    var answer = lock.apply(this, arguments);
    if (answer && answer.catch) answer.catch(function () {});
    return answer;
  };
})();

// The browser's own gestures would take a finger from the sticks: scrolling, zooming, the long-press menu.
(function () {
  function refuse(e) {
    if (e.cancelable) e.preventDefault();
  }
  document.addEventListener("touchmove", refuse, { passive: false });
  document.addEventListener("contextmenu", refuse);
  document.addEventListener("gesturestart", refuse);
  document.addEventListener("dblclick", refuse);
})();

// The hook: `run` takes one line of a scenario (docs/scenarios.md) and gives back what it printed;
// `query` a query's value; `frames` the frames shown so far; `setAway` pauses the page as if hidden;
// `holdDrawScale` keeps the drawing at the display's full resolution however slow the frames (until let go);
// `saving` whether the saved escapes are still being written.
window.escapeHouse = {
  run: function (line) {
    return Module["ccall"]("eh_run", "string", ["string"], [line]);
  },
  query: function (q) {
    var said = window.escapeHouse.run("print " + q).replace(/\n$/, "");
    var at = said.indexOf(" = ");
    if (at < 0 || said.slice(0, at) !== q) throw new Error(said);
    return said.slice(at + 3);
  },
  // Emscripten names its exports before the program has loaded, and they throw until it runs.
  frames: function () {
    return Module["calledRun"] ? Module["_eh_frames"]() : 0;
  },
  setAway: function (away) {
    Module["_eh_set_away"](away ? 1 : 0);
  },
  holdDrawScale: function (held) {
    Module["_eh_web_hold_draw_scale"](held ? 1 : 0);
  },
  saving: function () {
    return Module["ehSaving"]();
  },
  soundState: function () {
    if (typeof AL === "undefined") return "none";
    var states = [];
    for (var id in AL.contexts) if (AL.contexts[id]) states.push(AL.contexts[id].audioCtx.state);
    return states.join(" ") || "none";
  },
};
