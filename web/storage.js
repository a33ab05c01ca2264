// The saved escapes in the browser: the data folder kept in IndexedDB, one tab of the game at a time, and
// what the player is told when the browser keeps nothing (no IndexedDB, refused as a private window or a
// privacy setting does, or full). The game plays on either way.

(function () {
  var reason = "";  // why escapes are not being kept, once that is known
  var told = false;
  var readBack = false;  // the saved escapes were read: only then may this tab write over them

  // One line for the player, said once: the page's message area when it has one, else the console.
  function tell(text) {
    if (Module["ehNotice"]) Module["ehNotice"](text);
    else console.warn(text);
  }
  function notKept(why) {
    reason = why;
    if (told) return;
    told = true;
    tell("Escapes are not being kept: " + why + ". The game plays on.");
  }
  // The browser's own words for a failed read or write, turned into the player's. A read fails when the
  // browser will not open its storage for the page; emscripten often loses the browser's reason on the way.
  function because(error, reading) {
    var name = error && error.name;
    if (name === "QuotaExceededError") return "the browser's storage for this site is full";
    if (reading) return "the browser refuses this page its storage, as a private window or a privacy setting does";
    return "the browser could not write its storage (" + ((error && error.message) || error || "no reason given") + ")";
  }
  function indexedDBOf() {
    try {
      return typeof indexedDB !== "undefined" ? indexedDB : null;
    } catch (e) {
      return null;  // some browsers throw on the very look in a sandboxed frame
    }
  }

  // Each tab keeps its own copy of the saved escapes in memory and writes it back whole, so two tabs of the
  // game would overwrite each other's escapes: it runs in one tab at a time. A second one says why and starts
  // once the first is closed.
  function waitNote(shown) {
    var screen = document.getElementById("loading");
    var note = screen && screen.querySelector(".loading-note");
    if (shown && screen && !note) {
      note = document.createElement("div");
      note.className = "loading-note";
      note.textContent = "Escape House is open in another tab. It starts here when that one is closed.";
      screen.appendChild(note);
    }
    if (!shown && note) note.remove();
  }

  // A secure page (https, or 127.0.0.1) has the browser's locks, held until the tab closes.
  function withLock(start) {
    navigator.locks.request("escape-house", { ifAvailable: true }, function (lock) {
      var held = function () {
        waitNote(false);
        start();
        return new Promise(function () {});
      };
      if (lock) return held();
      waitNote(true);
      navigator.locks.request("escape-house", held);
      return undefined;
    });
  }

  // Plain http (a phone on the LAN) has no locks, but tabs of one site can still talk and share a note. The
  // tab that runs the game leaves a note and answers every tab that asks. A starting tab asks: with no note,
  // a short silence means nobody holds the game (two tabs asking together settle it by who asked first);
  // with one, it allows a busy holder longer, as a slow frame can hold up the answer. A waiting tab asks
  // again when the holder says it is gone, and now and then in case it went without a word (a crash).
  function withChannel(start) {
    var channel = new BroadcastChannel("escape-house");
    var me = { at: Date.now(), id: Math.random() };
    var state = "asking";
    var askAgain = 3000;
    var note = {
      key: "escape-house-tab",
      left: function () {
        try {
          return localStorage.getItem(this.key) !== null;
        } catch (e) {
          return true;  // no note can be read: allow every tab the longer wait
        }
      },
      leave: function (on) {
        try {
          if (on) localStorage.setItem(this.key, "open");
          else localStorage.removeItem(this.key);
        } catch (e) {}
      },
    };
    var first = function (other) {
      return other.at < me.at || (other.at === me.at && other.id < me.id);
    };
    var timer = 0;
    var wait = function () {
      clearTimeout(timer);
      state = "waiting";
      waitNote(true);
      timer = setTimeout(ask, askAgain);
    };
    // `shortly`: the holder said it is gone, though its note may not have reached this tab yet.
    var ask = function (shortly) {
      state = "asking";
      channel.postMessage({ kind: "ask", who: me });
      timer = setTimeout(function () {
        state = "holding";
        note.leave(true);
        waitNote(false);
        start();
      }, shortly !== true && note.left() ? 5000 : 300);
    };
    channel.onmessage = function (event) {
      var m = event.data || {};
      if (m.kind === "ask" && state === "holding") channel.postMessage({ kind: "held" });
      else if (m.kind === "ask" && state === "asking" && !first(m.who)) channel.postMessage({ kind: "ask", who: me });
      else if ((m.kind === "ask" || m.kind === "held") && state === "asking") wait();
      else if (m.kind === "gone" && state === "waiting") {
        clearTimeout(timer);
        ask(true);
      }
    };
    addEventListener("pagehide", function () {
      if (state !== "holding") return;
      note.leave(false);
      channel.postMessage({ kind: "gone" });
    });
    ask();
  }

  function oneTabAtATime(start) {
    if (navigator.locks) withLock(start);
    else if (typeof BroadcastChannel !== "undefined") withChannel(start);
    else start();
  }

  // The escape count lives under /data, the game's XDG_DATA_HOME, mounted over IndexedDB when the browser
  // has one. It is read before the program starts, once this tab has the game to itself.
  var mount = null;
  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    ENV["XDG_DATA_HOME"] = "/data";
    FS.mkdir("/data");
    if (!indexedDBOf()) {
      notKept("this browser gives the page no storage");
      return;
    }
    mount = FS.mount(IDBFS, {}, "/data").mount;
    addRunDependency("saved-data");
    oneTabAtATime(function () {
      IDBFS.syncfs(mount, true, function (e) {
        // Writing after a failed read would put a fresh store over the escapes the browser may still hold.
        readBack = !e && !!IDBFS.dbs[mount.mountpoint];
        if (!readBack) notKept(because(e, true));
        removeRunDependency("saved-data");
      });
    });
  });

  // One write at a time; a save asked for meanwhile follows it. Emscripten's write never answers when the
  // browser ends it (a full quota aborts the transaction), so the connection's own error and abort events,
  // which every request and transaction on it passes up, end the write too.
  var writing = null;  // the write under way: { done, failed: the first error seen }
  var again = false;
  var lastFailure = "";
  var watched = null;
  function finish(write, error) {
    if (write.done) return;
    write.done = true;
    writing = null;
    lastFailure = error ? because(error, false) : "";
    if (error) notKept(lastFailure);
    if (again) {
      again = false;
      save();
    }
  }
  function watch(connection) {
    if (!connection || connection === watched) return;
    watched = connection;
    var failed = function (event) {
      if (!writing) return;
      writing.failed = writing.failed || (event.target && event.target.error) || new Error(event.type);
      // An abort names its own cause; the requests it cut short only say they were aborted.
      if (event.type === "abort") finish(writing, (event.target && event.target.error) || writing.failed);
    };
    connection.addEventListener("error", failed);
    connection.addEventListener("abort", failed);
    // The browser closed it (its data was cleared): the next write opens it anew.
    connection.addEventListener("close", function () {
      if (IDBFS.dbs[mount.mountpoint] === connection) delete IDBFS.dbs[mount.mountpoint];
      if (writing) finish(writing, new Error("the browser closed its storage"));
    });
  }
  function save() {
    if (writing) {
      again = true;
      return;
    }
    var write = (writing = { done: false, failed: null });
    watch(IDBFS.dbs[mount.mountpoint]);
    try {
      IDBFS.syncfs(mount, false, function (e) {
        watch(IDBFS.dbs[mount.mountpoint]);
        finish(write, e || write.failed);
      });
    } catch (e) {
      finish(write, e);
    }
  }

  // Called after each save of the game's store: starts the write, and answers why the last write that ended
  // failed ("" when it did not, or none has ended yet), so that the store tries again.
  Module["ehSaveData"] = function () {
    if (!readBack) return reason;
    save();
    return lastFailure;
  };
  // Whether a write to IndexedDB is still under way.
  Module["ehSaving"] = function () {
    return writing !== null;
  };
})();
