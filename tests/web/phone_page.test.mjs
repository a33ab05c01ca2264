// The web page in the machine's own headless chromium, held as a phone: landscape or portrait (the first
// argument), touch only, three pixels to the point. Usage: node phone_page.test.mjs landscape|portrait
// BUILD_DIR SHOTS_DIR. Chromium is found on PATH or named by CHROMIUM; without one the run is skipped (77).
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serveFolder } from "../../tools/web/headless_chromium.mjs";

const [orientation = "landscape", buildArg, shotsArg] = process.argv.slice(2);
const here = path.dirname(new URL(import.meta.url).pathname);
const build = path.resolve(buildArg ?? path.join(here, "../../build/web"));
const shots = path.resolve(shotsArg ?? path.join(build, "../web-test-shots"));
const landscape = { width: 844, height: 390 };
const portrait = { width: 390, height: 844 };
// Where the action button shows, as fractions of the screen: at its right edge, below the middle.
const actionButton = orientation === "portrait" ? [0.83, 0.83] : [0.92, 0.635];
const phone = { ...(orientation === "portrait" ? portrait : landscape), isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  return null;
}

const chromium = findChromium();
if (!chromium) {
  console.log("no chromium on PATH and no CHROMIUM: skipped");
  process.exit(77);
}

let server, browser, page, address, profile;
const problems = [];

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await serveFolder(build);
  address = server.url;
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "eh-chromium-"));
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  page = await browser.newPage();
  await page.setViewport(phone);
  page.on("console", (m) => m.type() === "error" && problems.push(`console: ${m.text()}`));
  page.on("pageerror", (e) => problems.push(`page: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request: ${r.url()} ${r.failure()?.errorText}`));
  page.on("response", (r) => r.status() >= 400 && problems.push(`response: ${r.url()} ${r.status()}`));
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

const shot = (name) => page.screenshot({ path: path.join(shots, `${orientation}-${name}.png`) });
const query = (q) => page.evaluate((q) => window.escapeHouse.query(q), q);
const numbers = async (q) => (await query(q)).split(" ").map(Number);
// One scenario line through the hook; a failed one says where.
async function run(line) {
  const said = await page.evaluate((l) => window.escapeHouse.run(l), line);
  assert.doesNotMatch(said, /^hook:\d+:/, `${line}: ${said}`);
  return said;
}
// Under a software renderer on a small machine a frame can take seconds: the waits allow for that.
const frameWait = 60000;
async function until(q, value, timeout = frameWait) {
  await page.waitForFunction((q, v) => { try { return window.escapeHouse.query(q) === v; } catch { return false; } },
    { timeout, polling: 100 }, q, value);
}
// Real frames of the page, not the hook's stepped ones: input goes through the browser's own events.
async function framesPass(count) {
  const from = await page.evaluate(() => window.escapeHouse.frames());
  await page.waitForFunction((n) => window.escapeHouse.frames() >= n, { polling: "raf", timeout: frameWait }, from + count);
}
const at = (fx, fy) => ({ x: Math.round(fx * phone.width), y: Math.round(fy * phone.height) });
async function tap(fx, fy) {
  const p = at(fx, fy);
  await page.touchscreen.tap(p.x, p.y);
}
async function canvasSize() {
  return page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height, cssWidth: c.clientWidth, cssHeight: c.clientHeight,
      innerWidth, innerHeight, ratio: devicePixelRatio };
  });
}
// The draw scale gives a slow device fewer pixels; held at full, the canvas must have every one of the
// display's.
async function atFullResolution(check) {
  await page.evaluate(() => window.escapeHouse.holdDrawScale(true));
  try {
    await check();
  } finally {
    await page.evaluate(() => window.escapeHouse.holdDrawScale(false));
  }
}
function assertFillsScreen(size, viewport) {
  assert.equal(size.cssWidth, viewport.width);
  assert.equal(size.cssHeight, viewport.height);
  assert.equal(size.width, viewport.width * 3);
  assert.equal(size.height, viewport.height * 3);
}
// Several fingers at once, as a phone sends them: every finger still down in each event.
let cdp;
async function touches(type, points) {
  cdp ??= await page.createCDPSession();
  await cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(({ id, fx, fy }) => ({ id, ...at(fx, fy), radiusX: 10, radiusY: 10, force: 1 })) });
}

test("the load screen shows progress and goes at the first frame", async () => {
  await page.goto(address, { waitUntil: "domcontentloaded" });
  assert.equal(await page.$eval("#loading .loading-title", (e) => e.textContent), "Escape House");
  await page.waitForFunction(() => window.escapeHouse && window.escapeHouse.frames() > 0, { timeout: 60000 });
  await page.waitForSelector("#loading.gone", { hidden: true });
  assert.equal(await page.$eval("#loading .loading-percent", (e) => e.textContent), "100%");
});

test("the canvas fills the screen at the device's pixels", async () => {
  await atFullResolution(async () => {
    await framesPass(2);
    assertFillsScreen(await canvasSize(), phone);
  });
  assert.ok(await page.evaluate(() => getComputedStyle(document.body).touchAction === "none"));
  assert.ok(await page.evaluate(() => getComputedStyle(document.documentElement).overscrollBehaviorY === "none"));
  assert.ok(await page.evaluate(() => getComputedStyle(document.body).userSelect === "none"));
  assert.match(await page.$eval("meta[name=viewport]", (m) => m.content), /user-scalable=no/);
  // A finger's move is the game's alone: the browser scrolls nothing for it.
  const kept = await page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const touch = new Touch({ identifier: 9, target: canvas, clientX: 100, clientY: 100 });
    const move = new TouchEvent("touchmove", { cancelable: true, bubbles: true, touches: [touch], changedTouches: [touch] });
    canvas.dispatchEvent(move);
    return move.defaultPrevented;
  });
  assert.equal(kept, true);
});

test("the splash, then the menu, whose button is tapped twice to the day card", async () => {
  assert.equal(await query("scene"), "splash");
  await shot("splash");
  await until("scene", "avastseeen");
  await framesPass(3);
  assert.equal(await query("mangu.caption"), "START");
  await shot("menu");
  await tap(0.5, 0.58);
  await until("mangu.caption", "PLAY");
  await tap(0.5, 0.58);
  await until("scene", "surnud");
  await framesPass(3);
  assert.equal(await query("paevatext.text"), "Day  1");
  await shot("day-card");
});

test("the first tap asked for full screen and woke the sound", async () => {
  assert.equal(await page.evaluate(() => document.fullscreenElement === document.documentElement), true);
  assert.match(await page.evaluate(() => window.escapeHouse.soundState()), /^(running ?)+$/);
});

test("turning the phone resizes the drawing buffer", async () => {
  const turned = { ...phone, width: phone.height, height: phone.width };
  await atFullResolution(async () => {
    await page.setViewport(turned);
    await framesPass(3);
    assertFillsScreen(await canvasSize(), turned);
    await page.setViewport(phone);
    await framesPass(3);
    assertFillsScreen(await canvasSize(), phone);
  });
});

test("in the house, a thumb on the left walks and a finger on the right turns", async () => {
  await until("scene", "mainscene");
  // Nobody comes to catch the player while the test plays.
  await run("set doktor.active false");
  await until("pohicanvas.active", "true");
  await framesPass(2);

  const [x0, , z0] = await numbers("pohimangija.position");
  await touches("touchStart", [{ id: 1, fx: 0.2, fy: 0.7 }]);
  await touches("touchMove", [{ id: 1, fx: 0.2, fy: 0.5 }]);
  await framesPass(20);
  await shot("walk-stick");
  await touches("touchEnd", []);
  await framesPass(3);
  const [x1, , z1] = await numbers("pohimangija.position");
  assert.ok(Math.hypot(x1 - x0, z1 - z0) > 0.1, `walked from ${x0} ${z0} to ${x1} ${z1}`);

  const yaw0 = Number(await query("pohimangija.yaw"));
  await touches("touchStart", [{ id: 2, fx: 0.7, fy: 0.4 }]);
  await framesPass(1);
  for (const fx of [0.74, 0.78, 0.82]) {
    await touches("touchMove", [{ id: 2, fx, fy: 0.4 }]);
    await framesPass(1);
  }
  await touches("touchEnd", []);
  await framesPass(3);
  const yaw1 = Number(await query("pohimangija.yaw"));
  assert.ok(Math.abs(yaw1 - yaw0) > 3, `turned from ${yaw0} to ${yaw1}`);
});

test("two fingers at once walk and turn together", async () => {
  // In the study: the controls under two thumbs at once.
  await run("place pohimangija 433.5 319.14 1023.3 -60");
  await run("look -60 5");
  await framesPass(2);
  const [x0, , z0] = await numbers("pohimangija.position");
  const yaw0 = Number(await query("pohimangija.yaw"));
  await touches("touchStart", [{ id: 3, fx: 0.2, fy: 0.7 }]);
  await touches("touchStart", [{ id: 3, fx: 0.2, fy: 0.7 }, { id: 4, fx: 0.7, fy: 0.4 }]);
  await framesPass(1);
  for (const step of [1, 2, 3, 4]) {
    await touches("touchMove", [{ id: 3, fx: 0.2, fy: 0.55 }, { id: 4, fx: 0.7 + 0.03 * step, fy: 0.4 }]);
    await framesPass(4);
  }
  await shot("two-fingers");
  await touches("touchEnd", []);
  await framesPass(3);
  const [x1, , z1] = await numbers("pohimangija.position");
  const yaw1 = Number(await query("pohimangija.yaw"));
  assert.ok(Math.hypot(x1 - x0, z1 - z0) > 0.1, `walked from ${x0} ${z0} to ${x1} ${z1}`);
  assert.ok(Math.abs(yaw1 - yaw0) > 3, `turned from ${yaw0} to ${yaw1}`);
});

test("the action button tapped at a door opens it", async () => {
  // In front of the treatment room's door, facing it.
  await run("place pohimangija 434.55 319.14 1015.45 0");
  await run("look 0 5");
  await framesPass(3);
  assert.equal(await query("koikasjad.active"), "true");
  // The door the button acts on, by the prompt that showed it: doors 1 to 4.
  const door = { 2: 1, 3: 2, 5: 3, 6: 4 }[await query("pohimangija.puutetundlikkus.misasi")];
  assert.ok(door, `the button is for a door, not for ${await query("pohimangija.puutetundlikkus.misasi")}`);
  assert.equal(await query(`puutetundlikkus.uks${door}kinni`), "true");
  // The controls as a player sees them: a thumb resting on the stick, the action button beside.
  await touches("touchStart", [{ id: 5, fx: 0.2, fy: 0.7 }]);
  await framesPass(2);
  await shot("at-the-door");
  await touches("touchEnd", []);
  await framesPass(2);
  await tap(...actionButton);
  await until(`puutetundlikkus.uks${door}kinni`, "false");
});

test("a hidden page stands still and comes back paused", async () => {
  const hide = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await hide(true);
  const frames = await page.evaluate(() => window.escapeHouse.frames());
  const time = await query("time");
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(await page.evaluate(() => window.escapeHouse.frames()), frames);
  assert.equal(await query("time"), time);
  await hide(false);
  // Back, the pause overlay is drawn, then nothing more until the player touches the screen.
  await page.waitForFunction((n) => window.escapeHouse.frames() > n, { timeout: frameWait }, frames);
  assert.equal(await query("paused"), "true");
  assert.equal(await query("time"), time);
  await shot("back-paused");
});

test("the escape count survives a reload", async () => {
  await run("store mitmespogenemine 3");
  await page.waitForFunction(() => !window.escapeHouse.saving(), { timeout: 10000 });
  await page.reload({ waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => window.escapeHouse && window.escapeHouse.frames() > 0, { timeout: 60000 });
  assert.equal(await query("store mitmespogenemine"), "3");
});

test("no errors on the page", () => {
  assert.deepEqual(problems, []);
});
