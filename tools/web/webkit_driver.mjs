// WebKit, the engine of Safari and of every iPhone browser, as WebKitGTK's MiniBrowser driven by
// WebKitWebDriver: W3C WebDriver spoken with plain fetch. It has no touch events (a desktop browser: touch
// pointer actions reach the page as the mouse) and no console log, so a hook put into each page after it
// loads collects console errors, uncaught errors and refused promises.
import { writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { conditionExpression } from "./condition.mjs";
import { spawnTied } from "./tied_process.mjs";

// Where Debian puts the browser the driver starts.
export const miniBrowser = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

async function freePort() {
  const probe = createServer();
  await new Promise((done) => probe.listen(0, "127.0.0.1", done));
  const { port } = probe.address();
  await new Promise((done) => probe.close(done));
  return port;
}

function collectProblems() {
  if (window.ehProblems) return;
  window.ehProblems = [];
  const error = console.error.bind(console);
  console.error = (...args) => {
    window.ehProblems.push(`console: ${args.join(" ")}`);
    error(...args);
  };
  addEventListener("error", (e) => window.ehProblems.push(`page: ${e.message}`));
  addEventListener("unhandledrejection", (e) => window.ehProblems.push(`page: ${e.reason}`));
}

// The driver and one session of MiniBrowser on `display`, its data in `profile`, `ratio` device pixels to
// the CSS pixel.
export async function launchWebKit({ display, profile, ratio }) {
  const port = await freePort();
  const env = { ...process.env, DISPLAY: display, GDK_SCALE: String(ratio), XDG_DATA_HOME: `${profile}/data`,
    XDG_CACHE_HOME: `${profile}/cache`, XDG_CONFIG_HOME: `${profile}/config` };
  const driver = spawnTied("WebKitWebDriver", [`--port=${port}`], { env });
  const base = `http://127.0.0.1:${port}`;
  async function call(method, path, body) {
    const answer = await fetch(base + path, { method, headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body) });
    const { value } = await answer.json();
    const command = path.replace(/^\/session\/[^/]+/, "");
    if (value?.error) throw new Error(`WebKitWebDriver ${command}: ${value.message || value.error}`);
    return value;
  }
  let session = null;
  for (let tries = 0; !session; ++tries) {
    try {
      session = await call("POST", "/session", { capabilities: { alwaysMatch: {
        "webkitgtk:browserOptions": { binary: miniBrowser, args: ["--automation"] } } } });
    } catch (e) {
      // The driver takes a moment to listen.
      if (tries === 50 || !/fetch failed/.test(e.message)) {
        driver.stop();
        throw e;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
  const at = (path) => `/session/${session.sessionId}${path}`;
  const run = (script, args = []) => call("POST", at("/execute/sync"), { script, args });
  const evaluate = (what, ...args) =>
    typeof what === "function" ? run(`return (${what}).apply(null, arguments)`, args) : run(`return (${what})`);
  const earlier = [];
  const collected = () => run("return window.ehProblems || []").catch(() => []);
  const loaded = () => run(`(${collectProblems})()`);
  const pointer = (id, type, actions) => ({ type: "pointer", id, parameters: { pointerType: type }, actions });
  return {
    async newPage({ width, height }) {
      const page = {
        async goto(url) {
          earlier.push(...(await collected()));
          await call("POST", at("/url"), { url });
          await loaded();
        },
        async reload() {
          earlier.push(...(await collected()));
          await call("POST", at("/refresh"), {});
          await loaded();
        },
        evaluate,
        async waitFor(what, args = [], timeout = 60000) {
          const end = Date.now() + timeout;
          for (;;) {
            const ok = await run(`return ${conditionExpression(what, args)}`);
            if (ok) return;
            if (Date.now() > end) throw new Error(`waited ${timeout / 1000} s for ${what}`);
            await new Promise((r) => setTimeout(r, 100));
          }
        },
        async screenshot(path) {
          writeFileSync(path, Buffer.from(await call("GET", at("/screenshot")), "base64"));
        },
        // The window's size for a page of `width` × `height` CSS pixels: the browser's own bar is added.
        async setViewport(size) {
          await call("POST", at("/window/rect"), size);
          const [innerWidth, innerHeight] = await run("return [innerWidth, innerHeight]");
          await call("POST", at("/window/rect"),
            { width: 2 * size.width - innerWidth, height: 2 * size.height - innerHeight });
        },
        async fingers() {
          throw new Error("WebKitGTK has no touch events");
        },
        // A press where the mouse is, held until let go: WebDriver keeps the pointer down between calls.
        async press(x, y, down) {
          const action = down ? [{ type: "pointerMove", x, y, origin: "viewport" }, { type: "pointerDown", button: 0 }]
            : [{ type: "pointerUp", button: 0 }];
          await call("POST", at("/actions"), { actions: [pointer("mouse", "mouse", action)] });
        },
        async key(key, down) {
          await call("POST", at("/actions"), { actions: [{ type: "key", id: "keyboard",
            actions: [{ type: down ? "keyDown" : "keyUp", value: key }] }] });
        },
        async mouseMove(x, y) {
          const move = { type: "pointerMove", x, y, origin: "viewport" };
          await call("POST", at("/actions"), { actions: [pointer("mouse", "mouse", [move])] });
        },
        async problems() {
          return [...earlier, ...(await collected())];
        },
      };
      await page.setViewport({ width, height });
      return page;
    },
    async close() {
      await call("DELETE", at("")).catch(() => {});
      driver.stop();
    },
  };
}
