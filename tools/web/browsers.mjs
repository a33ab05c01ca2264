// The page's three browser engines behind one small page: Chromium (headless, through puppeteer-core's CDP),
// Firefox (puppeteer-core's WebDriver BiDi) and WebKit (webkit_driver.mjs); the last two draw only on a
// display, so each run starts a virtual one of its own. puppeteer-core is the one tests/web's lock file
// pins; it drives the machine's own browsers and never fetches one.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { conditionExpression } from "./condition.mjs";
import { startVirtualDisplay } from "./virtual_display.mjs";
import { launchWebKit, miniBrowser } from "./webkit_driver.mjs";

export { serveFolder } from "./static_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const puppeteer = createRequire(join(here, "..", "..", "tests", "web", "package.json"))("puppeteer-core");

export const engines = ["chromium", "firefox", "webkit"];
// Whether the engine's driver reaches the page's touch handlers; WebKitGTK, a desktop browser, has no touch
// events: its touch actions arrive as the mouse.
export const hasTouch = (engine) => engine !== "webkit";

function onPath(...names) {
  for (const name of names) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  return null;
}

// What each engine needs on this machine: its programs, and a display maker for the two that draw on one.
const needs = {
  chromium: () => [process.env.CHROMIUM || onPath("chromium", "chromium-browser")],
  firefox: () => [process.env.FIREFOX || onPath("firefox-esr", "firefox"), onPath("Xvfb")],
  webkit: () => [onPath("WebKitWebDriver"), existsSync(miniBrowser) ? miniBrowser : null, onPath("Xvfb")],
};
const packages = { chromium: "chromium", firefox: "firefox-esr and xvfb", webkit: "webkit2gtk-driver and xvfb" };

// Why `engine` cannot run here, or null when it can.
export function missing(engine) {
  if (!needs[engine]) return `no engine "${engine}" (${engines.join(", ")})`;
  if (needs[engine]().every(Boolean)) return null;
  return `${engine} is not installed (scripts/install-web-deps.sh installs ${packages[engine]})`;
}

// A browser with the profile folder given, drawing WebGL2 through SwiftShader.
export async function launchChromium(profile, extraArgs = []) {
  const args = [...extraArgs, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: needs.chromium()[0], args, defaultViewport: null, headless: true });
}

// Headless Firefox has no WebGL2 context: it draws on the virtual display, with Mesa. A desktop window's
// full screen is the display's size, not the phone's, so the page's request for it is refused.
async function launchFirefox(profile, display, unboundFrames) {
  const prefs = { "full-screen-api.enabled": false };
  // ASAP: frames as fast as they are made, not at the display's 60 Hz.
  if (unboundFrames) prefs["layout.frame_rate"] = 0;
  return puppeteer.launch({ browser: "firefox", executablePath: needs.firefox()[0], headless: false,
    defaultViewport: null, userDataDir: profile, extraPrefsFirefox: prefs, env: { ...process.env, DISPLAY: display } });
}

// The page's interface over a puppeteer page: what the tests and benchmarks use in every engine.
function puppeteerPage(engine, page, ratio) {
  const problems = [];
  page.on("console", (m) => m.type() === "error" && problems.push(`console: ${m.text()}`));
  page.on("pageerror", (e) => problems.push(`page: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request: ${r.url()} ${r.failure()?.errorText}`));
  let cdp = null;
  const handles = new Map();
  let down = new Map();
  return {
    goto: (url) => page.goto(url, { waitUntil: "load" }),
    reload: () => page.reload({ waitUntil: "load" }),
    evaluate: (what, ...args) => page.evaluate(what, ...args),
    async waitFor(what, args = [], timeout = 60000) {
      await page.waitForFunction(conditionExpression(what, args), { timeout, polling: 100 }).catch(() => {
        throw new Error(`waited ${timeout / 1000} s for ${what}`);
      });
    },
    screenshot: (path) => page.screenshot({ path }),
    setViewport: ({ width, height }) =>
      page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true }),
    // The fingers on the screen now, each {id, x, y}: ones new to it touch down, ones gone lift. Chromium
    // gets every finger still down in each event, as a phone sends them; Firefox one pointer per finger.
    async fingers(points) {
      const now = new Map(points.map((p) => [p.id, { x: Math.round(p.x), y: Math.round(p.y) }]));
      if (engine === "chromium") {
        const type = [...now.keys()].some((id) => !down.has(id)) ? "touchStart"
          : [...down.keys()].some((id) => !now.has(id)) ? "touchEnd" : "touchMove";
        cdp ??= await page.createCDPSession();
        await cdp.send("Input.dispatchTouchEvent", {
          type, touchPoints: [...now].map(([id, p]) => ({ id, ...p, radiusX: 10, radiusY: 10, force: 1 })) });
      } else {
        for (const [id, p] of now) {
          if (!handles.has(id)) handles.set(id, await page.touchscreen.touchStart(p.x, p.y));
          else await handles.get(id).move(p.x, p.y);
        }
        for (const [id, handle] of handles) {
          if (now.has(id)) continue;
          await handle.end();
          handles.delete(id);
        }
      }
      down = now;
    },
    press: async (x, y, isDown) => {
      await page.mouse.move(x, y);
      await (isDown ? page.mouse.down() : page.mouse.up());
    },
    key: (key, isDown) => (isDown ? page.keyboard.down(key) : page.keyboard.up(key)),
    mouseMove: (x, y) => page.mouse.move(x, y),
    problems: async () => [...problems],
  };
}

// `engine` started on a fresh profile of its own, `ratio` device pixels to the CSS pixel; `unboundFrames`
// lets frames come as fast as they are made (WebKitGTK has no such switch). `newPage(size)` gives the page
// above at `size` CSS pixels.
export async function launch(engine, { ratio = 2, unboundFrames = false } = {}) {
  const why = missing(engine);
  if (why) throw new Error(why);
  const profile = mkdtempSync(join(tmpdir(), `eh-${engine}-`));
  const display = engine === "chromium" ? null : await startVirtualDisplay();
  const tidy = () => {
    display?.stop();
    rmSync(profile, { recursive: true, force: true });
  };
  try {
    if (engine === "webkit") {
      const browser = await launchWebKit({ display: display.display, profile, ratio });
      return { ...browser, close: async () => (await browser.close(), tidy()) };
    }
    const browser = engine === "chromium"
      ? await launchChromium(profile, unboundFrames ? ["--disable-gpu-vsync", "--disable-frame-rate-limit"] : [])
      : await launchFirefox(profile, display.display, unboundFrames);
    return {
      async newPage(size) {
        const page = puppeteerPage(engine, await browser.newPage(), ratio);
        await page.setViewport(size);
        return page;
      },
      close: async () => (await browser.close(), tidy()),
    };
  } catch (e) {
    tidy();
    throw e;
  }
}

// A phone held sideways, two pixels to the point.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page.on("pageerror", (e) => console.error("page error:", e.message));
  return page;
}
