// What a phone does to the page beyond a desktop browser, in headless Chromium: it takes the WebGL context
// away and gives it back, covers the screen's edges with a notch, rounded corners and a home bar, and may have
// no full screen nor orientation lock (an iPhone's Safari has neither).
// Usage: node tests/web/phone_edges.test.mjs CASE BUILD_DIR [SHOTS_DIR]   (CASE: one of the names in `cases`)
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchChromium, phonePage, serveFolder } from "../../tools/web/browsers.mjs";
import { fail, until } from "../../tools/web/condition.mjs";
import { framesPass, query, run, touches } from "../../tools/web/game_page.mjs";

const [name, build, shots] = process.argv.slice(2);

async function shot(page, what) {
  if (shots) await page.screenshot({ path: join(shots, `phone-edges-${what}.png`) });
}

// How bright the page looks, 0 to 255: a screenshot read back through an image in the page.
async function brightness(page) {
  const png = await page.screenshot({ encoding: "base64" });
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const { data } = context.getImageData(0, 0, image.width, image.height);
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) sum += 0.3 * data[i] + 0.59 * data[i + 1] + 0.11 * data[i + 2];
    return sum / (data.length / 4);
  }, png);
}

// Into the house, its hold skipped and nobody about: the player where the test puts him.
async function inTheHouse(page) {
  await run(page, "load mainscene");
  await run(page, "set doktor.active false");
  await run(page, "set pohimangija.active true");
  await run(page, "set pohicanvas.active true");
}

const cases = {
  // The context taken away in the middle of the house and given back: the game stood still meanwhile, and
  // plays on from where it was, drawn again.
  async context_lost({ page, url }) {
    await page.goto(url);
    await until(page, "the game", "escapeHouse.frames() > 0");
    await inTheHouse(page);
    await run(page, "place pohimangija 437.5 319.14 1019.0 90");
    await framesPass(page, 5);
    const lit = await brightness(page);
    await page.evaluate("window.lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context')");
    await page.evaluate("lose.loseContext()");
    await until(page, "the game to stand still", "escapeHouse.query('paused') === 'true'");
    const [time, where] = [await query(page, "time"), await query(page, "pohimangija.position")];
    // Back under the pause overlay, which is drawn once, and then nothing until the player touches the screen.
    const frames = await page.evaluate("escapeHouse.frames()");
    await page.evaluate("lose.restoreContext()");
    await until(page, "a frame with the context back", `escapeHouse.frames() > ${frames}`);
    await shot(page, "restored");
    if ((await query(page, "time")) !== time) fail("the game ran on while it could not be drawn");
    if ((await query(page, "pohimangija.position")) !== where) fail("the player moved while it could not be drawn");
    if ((await query(page, "scene")) !== "mainscene") fail("the house was left");
    // Escape resumes, as from any pause.
    await run(page, "key escape down");
    await run(page, "key escape up");
    await until(page, "the game to play on", `Number(escapeHouse.query('time')) > ${time}`);
    await framesPass(page, 3);
    await shot(page, "played-on");
    const relit = await brightness(page);
    if (!(relit > lit * 0.8 && relit > 10)) fail(`drawn again at ${relit.toFixed(1)} of brightness, ${lit.toFixed(1)} before`);
  },

  // A phone held sideways with a notch on the left, rounded corners and a home bar, faked through the
  // page's --safe-* properties.
  async safe_area({ page, url }) {
    const safe = { top: 12, right: 47, bottom: 21, left: 47 };
    await page.goto(url);
    await until(page, "the game", "escapeHouse.frames() > 0");
    await page.evaluate((safe) => {
      for (const side in safe) document.documentElement.style.setProperty(`--safe-${side}`, `${safe[side]}px`);
      dispatchEvent(new Event("resize"));
    }, safe);
    const { width, height } = page.viewport();
    async function inside(where, atLeast) {
      const said = await query(page, "widgets");
      const rects = said === "none" ? [] : said.split(" / ").map((r) => r.split(" ").map(Number));
      if (rects.length < atLeast) fail(`${where}: ${rects.length} widgets shown, not ${atLeast}`);
      for (const [x0, y0, x1, y1] of rects)
        if (x0 < safe.left || y0 < safe.top || x1 > width - safe.right || y1 > height - safe.bottom)
          fail(`${where}: a widget at ${x0} ${y0} ${x1} ${y1} lies under the covered edges`);
    }
    await run(page, "load avastseeen");
    await framesPass(page, 3);
    await inside("the menu", 2);
    // At a door: its button, a thumb landed under the notch on the stick, the pause button.
    await inTheHouse(page);
    await run(page, "place pohimangija 431.6 319.14 1015.45 0");
    await run(page, "look 0 5");
    await touches(page, "touchStart", [{ id: 1, x: 4, y: Math.round(height * 0.7) }]);
    await framesPass(page, 3);
    await shot(page, "safe-area");
    await inside("at a door", 3);
    await touches(page, "touchEnd", []);
  },

  // What the game plays on without (saving, say) shows as a quiet notice over it: each text once, put away
  // by a tap, the game running on beneath.
  async notice({ page, url }) {
    await page.goto(url);
    await until(page, "the game", "escapeHouse.frames() > 0");
    await page.evaluate(() => {
      for (const text of ["Escapes cannot be saved here.", "Escapes cannot be saved here.", "Another thing."])
        Module.ehNotice(text);
    });
    const shown = () => page.evaluate(() => [...document.querySelectorAll("#notices .notice")].map((n) => n.textContent));
    const first = await shown();
    if (JSON.stringify(first) !== JSON.stringify(["Escapes cannot be saved here.", "Another thing."]))
      fail(`the notices read ${JSON.stringify(first)}`);
    await shot(page, "notice");
    const box = await page.evaluate(() => {
      const r = document.querySelector("#notices .notice").getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await page.touchscreen.tap(Math.round(box.x), Math.round(box.y));
    await until(page, "the tapped notice to go", "document.querySelectorAll('#notices .notice').length === 1");
    if (await page.evaluate("!!document.getElementById('fatal')")) fail("a notice stopped the game");
    await framesPass(page, 3);
  },

  // Without full screen, orientation lock, wake lock or vibration the first touch still starts the sound and
  // the game plays on, with no error on the page.
  async missing_apis({ page, url }) {
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.evaluateOnNewDocument(() => {
      for (const name of ["requestFullscreen", "webkitRequestFullscreen"]) delete Element.prototype[name];
      Object.defineProperty(screen, "orientation", { value: undefined });
      Object.defineProperty(navigator, "wakeLock", { value: undefined });
      Object.defineProperty(navigator, "vibrate", { value: undefined });
    });
    await page.goto(url);
    await until(page, "the game", "escapeHouse.frames() > 0");
    // Added to an iPhone's home screen it starts full screen, with its icon.
    const head = await page.evaluate(() => ({
      capable: document.querySelector("meta[name=apple-mobile-web-app-capable]")?.content,
      icon: document.querySelector("link[rel=apple-touch-icon]")?.href,
    }));
    if (head.capable !== "yes") fail("no apple-mobile-web-app-capable meta");
    const icon = await page.evaluate(async (href) => {
      const image = new Image();
      image.src = href;
      await image.decode();
      return image.width;
    }, head.icon);
    if (!(icon >= 180)) fail(`the home screen icon is ${icon} pixels wide`);
    const { width, height } = page.viewport();
    await page.touchscreen.tap(Math.round(width / 2), Math.round(height / 2));
    await until(page, "the sound to start", "/^(running ?)+$/.test(escapeHouse.soundState())", 10000);
    const frames = await page.evaluate("escapeHouse.frames()");
    await until(page, "frames after the touch", `escapeHouse.frames() > ${frames + 3}`);
    if (errors.length) fail(`errors on the page: ${errors.join("; ")}`);
  },
};

if (!cases[name] || !build) {
  console.error(`usage: node tests/web/phone_edges.test.mjs (${Object.keys(cases).join("|")}) BUILD_DIR [SHOTS_DIR]`);
  process.exit(2);
}
if (shots) mkdirSync(shots, { recursive: true });
const profile = mkdtempSync(join(tmpdir(), "eh-edges-profile-"));
const site = await serveFolder(build);
let browser = null;
let status = 0;
try {
  browser = await launchChromium(profile, ["--autoplay-policy=no-user-gesture-required"]);
  await cases[name]({ page: await phonePage(browser), url: site.url });
  console.log(`web.phone_edges.${name}: passed`);
} catch (e) {
  console.error(`web.phone_edges.${name}: ${e.message}`);
  status = 1;
} finally {
  await browser?.close();
  site.stop();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
