// What the page tells the player when something goes wrong, in plain words: what happened and what to do.
// Module.ehFatal(text): the game cannot go on; the load screen, or the stopped game, gives way to the message.
// Module.ehNotice(text): the game plays on; a quiet line over it that a tap puts away, each text shown once.
// The C++ side reaches both through platform/app/page_message.h.
(function () {
  "use strict";

  // Whatever stops the program without a word of its own: a download cut short, or a file of another version.
  var kDamaged = "The game did not arrive whole: one of its files is damaged or belongs to another version. " +
    "Reload the page to fetch it again.";

  var fatal = null;
  Module["ehFatal"] = function (text) {
    // The first reason is the one that says what happened; an abort often follows it.
    if (fatal) return;
    var loading = document.getElementById("loading");
    if (loading) loading.classList.add("gone");
    fatal = document.createElement("div");
    fatal.id = "fatal";
    fatal.setAttribute("role", "alert");
    var title = document.createElement("div");
    title.className = "loading-title";
    title.textContent = "Escape House";
    var words = document.createElement("p");
    words.className = "fatal-text";
    words.textContent = text;
    fatal.appendChild(title);
    fatal.appendChild(words);
    document.body.appendChild(fatal);
  };
  var told = {};
  Module["ehNotice"] = function (text) {
    if (told[text]) return;
    told[text] = true;
    var list = document.getElementById("notices");
    if (!list) {
      list = document.createElement("div");
      list.id = "notices";
      document.body.appendChild(list);
    }
    var notice = document.createElement("div");
    notice.className = "notice";
    notice.setAttribute("role", "status");
    notice.textContent = text;
    notice.addEventListener("click", function () {
      notice.remove();
    });
    list.appendChild(notice);
  };

  Module["onAbort"] = function () {
    Module["ehFatal"](kDamaged);
  };
})();
