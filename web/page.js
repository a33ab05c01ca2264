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

// The load screen: the downloads of the program and of the packed scenes as a bar, then the files still being
// set up; it goes at the game's first frame.
(function () {
  var screen = document.getElementById("loading");
  if (!screen) return;
  var fill = screen.querySelector(".loading-fill");
  var percent = screen.querySelector(".loading-percent");
  // Bytes on the wire of each download, by name: what a slow network makes the player wait for.
  var downloads = {};
  var mostWaiting = 0, waiting = 0;
  function downloaded() {
    var loaded = 0, total = 0;
    for (var name in downloads) {
      loaded += downloads[name].loaded;
      total += downloads[name].total;
    }
    return total > 0 ? Math.min(1, loaded / total) : 0;
  }
  function show() {
    // The downloads are most of the wait; setting up what arrived is the rest.
    var setUp = mostWaiting ? (mostWaiting - waiting) / mostWaiting : 0;
    var p = Math.floor(90 * downloaded() + 10 * setUp);
    fill.style.width = p + "%";
    percent.textContent = p + "%";
    screen.setAttribute("aria-valuenow", String(p));
  }
  function progress(name, loaded, total) {
    if (total > 0) downloads[name] = { loaded: loaded, total: total };
    show();
  }
  Module["setStatus"] = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) progress("data", +m[1], +m[2]);
  };
  Module["monitorRunDependencies"] = function (left) {
    mostWaiting = Math.max(mostWaiting, left);
    waiting = left;
    show();
  };

  // The program itself, fetched here so that its download shows on the bar: the browser's own fetch says
  // nothing while it runs. Its size is written in here once it is built (cmake/program_size.cmake), so that
  // a download that does not say its length (compressed on the fly) still shows. Failing, it stops the page
  // with the reason (web/messages.js).
  var programBytes = Number("@EH_PROGRAM_BYTES@");
  Module["instantiateWasm"] = function (imports, receive) {
    fetch("index.wasm", { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      var total = programBytes || Number(response.headers.get("content-length")) || 0;
      var loaded = 0;
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (stream) {
          return reader.read().then(function (part) {
            if (part.done) {
              stream.close();
              return;
            }
            loaded += part.value.length;
            progress("program", loaded, total);
            stream.enqueue(part.value);
          });
        },
      });
      var program = new Response(counted, { headers: { "Content-Type": "application/wasm" } });
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(program, imports);
      return program.arrayBuffer().then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      });
    }).then(function (made) {
      // A program of another build may even instantiate, and fail only as its exports are taken up.
      receive(made.instance, made.module);
    }).catch(function (e) {
      abort("index.wasm: " + e);
    });
    return {};
  };

  (function untilFirstFrame() {
    if (Module["calledRun"] && Module["_eh_frames"] && Module["_eh_frames"]() > 0) {
      screen.classList.add("gone");
      return;
    }
    requestAnimationFrame(untilFirstFrame);
  })();
})();

// The edges of the screen a notch, a rounded corner or the home bar cover, in CSS pixels: top, right, bottom,
// left, as page.css's --safe-* give them. Read again when the page changes size (a phone turned round).
(function () {
  var insets = [0, 0, 0, 0];
  function read() {
    var probe = document.getElementById("safe-area");
    if (!probe) return;
    var style = getComputedStyle(probe);
    insets = ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft"].map(function (side) {
      return parseFloat(style[side]) || 0;
    });
  }
  addEventListener("resize", read);
  addEventListener("orientationchange", read);
  read();
  Module["ehSafeArea"] = function () {
    return insets;
  };
})();

// What the first touch unlocks: browsers give full screen and sound only to a player's gesture.
(function () {
  var asked = false;
  // WebKit also holds the sound "interrupted" after a call or a spell in the background, and an older one
  // unlocks it only for a sound started inside the gesture: a sample of silence serves.
  function resumeSound() {
    if (typeof AL === "undefined") return;
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (!ctx || ctx.state === "running" || ctx.state === "closed") continue;
      if (ctx.resume) ctx.resume();
      var silence = ctx.createBufferSource();
      silence.buffer = ctx.createBuffer(1, 1, ctx.sampleRate);
      silence.connect(ctx.destination);
      silence.start(0);
    }
  }
  function askFullScreen() {
    if (asked) return;
    asked = true;
    var page = document.documentElement;
    var ask = page.requestFullscreen || page.webkitRequestFullscreen;
    if (!ask || document.fullscreenElement || document.webkitFullscreenElement) return;
    // Missing or refused on some phones (an iPhone's Safari); the game plays as well in the browser's frame.
    try {
      var answer = ask.call(page, { navigationUI: "hide" });
      if (answer && answer.catch) answer.catch(function () {});
    } catch (e) {}
  }
  document.addEventListener("touchend", function () {
    askFullScreen();
    resumeSound();
  }, true);
  ["pointerup", "mousedown", "keydown"].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });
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
