// The web page held as a phone, in one of the three browser engines (tools/web/browsers.mjs): landscape or
// portrait, by touch where the engine has touch events, three pixels to the point.
// Usage: node phone_page.test.mjs chromium|firefox|webkit landscape|portrait SITE_DIR SHOTS_DIR
// An engine not installed skips the run (77), except under CI, where scripts/install-web-deps.sh has
// installed every one and a missing one fails.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { hasTouch, launch, missing, serveFolder } from "../../tools/web/browsers.mjs";
import { query as queryOn, run as runOn } from "../../tools/web/game_page.mjs";

const [engine = "chromium", orientation = "landscape", siteArg, shotsArg] = process.argv.slice(2);
const here = path.dirname(new URL(import.meta.url).pathname);
const site = path.resolve(siteArg ?? path.join(here, "../../build/web/site"));
const shots = path.resolve(shotsArg ?? path.join(here, "../../build/web-test-shots"));
const phone = orientation === "portrait" ? { width: 390, height: 844 } : { width: 844, height: 390 };
// Where the action button shows, as fractions of the screen: at its right edge, below the middle.
const actionButton = orientation === "portrait" ? [0.83, 0.83] : [0.92, 0.635];

const why = missing(engine);
if (why) {
  console.log(process.env.CI ? `${why}: CI needs every engine` : `${why}: skipped`);
  process.exit(process.env.CI ? 1 : 77);
}

let server, browser, page;

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await serveFolder(site);
  browser = await launch(engine, { ratio: 3 });
  page = await browser.newPage(phone);
});

after(async () => {
  await browser?.close();
  server?.stop();
});

// What an engine's driver cannot do here.
const noTouch = !hasTouch(engine) && `${engine} has no touch events here; the mouse and keys play there`;
const noTouchEvent = { firefox: "a desktop Firefox has no TouchEvent to make one with",
  webkit: "WebKitGTK's Touch cannot be made by a script" }[engine];
// MiniBrowser's window is no narrower than its tool bar, wider than a phone held upright.
const noTurning = engine === "webkit" && "MiniBrowser's window is wider than a phone upright";
// Firefox's full screen is turned off (tools/web/browsers.mjs); the page asks for it at a touch's end.
const noFullScreen = engine === "firefox" ? "a desktop window's full screen is not the phone's" : noTouch;

const shot = (name) => page.screenshot(path.join(shots, `${engine}-${orientation}-${name}.png`));
// The hook's helpers need only the page's evaluate, which every engine's page has.
const query = (q) => queryOn(page, q);
const run = (line) => runOn(page, line);
const numbers = async (q) => (await query(q)).split(" ").map(Number);
// Under a software renderer on a small machine a frame can take seconds: the waits allow for that.
const frameWait = 60000;
const until = (q, value, timeout = frameWait) =>
  page.waitFor((q, v) => window.escapeHouse.query(q) === v, [q, value], timeout);
// Real frames of the page, not the hook's stepped ones: input goes through the browser's own events.
async function framesPass(count) {
  const from = await page.evaluate(() => window.escapeHouse.frames());
  await page.waitFor((n) => window.escapeHouse.frames() >= n, [from + count]);
}
const started = () => page.waitFor(() => window.escapeHouse && window.escapeHouse.frames() > 0);
const at = (fx, fy) => ({ x: Math.round(fx * phone.width), y: Math.round(fy * phone.height) });
const touches = (points) => page.fingers(points.map(({ id, fx, fy }) => ({ id, ...at(fx, fy) })));
// A finger down for two frames, as a tap lasts; the mouse where the engine has no touch.
async function tap(fx, fy) {
  const { x, y } = at(fx, fy);
  if (noTouch) await page.press(x, y, true);
  else await page.fingers([{ id: 0, x, y }]);
  await framesPass(2);
  if (noTouch) await page.press(x, y, false);
  else await page.fingers([]);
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
const walked = (from, to) => Math.hypot(to[0] - from[0], to[2] - from[2]);

test("the load screen shows progress and goes at the first frame", async () => {
  await page.goto(server.url);
  assert.equal(await page.evaluate(() => document.querySelector("#loading .loading-title").textContent), "Escape House");
  await started();
  await page.waitFor(() => getComputedStyle(document.getElementById("loading")).display === "none");
  assert.equal(await page.evaluate(() => document.querySelector("#loading .loading-percent").textContent), "100%");
});

test("the canvas fills the screen at the device's pixels", async () => {
  await atFullResolution(async () => {
    await framesPass(2);
    assertFillsScreen(await canvasSize(), phone);
  });
  assert.ok(await page.evaluate(() => getComputedStyle(document.body).touchAction === "none"));
  assert.ok(await page.evaluate(() => getComputedStyle(document.documentElement).overscrollBehaviorY === "none"));
  // WebKit knows the property by its prefixed name alone.
  assert.ok(await page.evaluate(() => {
    const body = getComputedStyle(document.body);
    return (body.userSelect ?? body.webkitUserSelect) === "none";
  }));
  assert.match(await page.evaluate(() => document.querySelector("meta[name=viewport]").content), /user-scalable=no/);
});

test("a finger's move is the game's alone: the browser scrolls nothing for it", { skip: noTouchEvent }, async () => {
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

// Without a sound device (this machine has none) Firefox's audio waits for one, and stays suspended.
test("the first tap woke the sound", { skip: engine === "firefox" && "Firefox's audio needs a sound device" }, async () => {
  assert.match(await page.evaluate(() => window.escapeHouse.soundState()), /^(running ?)+$/);
});

test("the first tap asked for full screen", { skip: noFullScreen }, async () => {
  assert.equal(await page.evaluate(() => document.fullscreenElement === document.documentElement), true);
});

test("turning the phone resizes the drawing buffer", { skip: noTurning }, async () => {
  const turned = { width: phone.height, height: phone.width };
  await atFullResolution(async () => {
    await page.setViewport(turned);
    await framesPass(3);
    assertFillsScreen(await canvasSize(), turned);
    await page.setViewport(phone);
    await framesPass(3);
    assertFillsScreen(await canvasSize(), phone);
  });
});

test("in the house, a thumb on the left walks and a finger on the right turns", { skip: noTouch }, async () => {
  await until("scene", "mainscene");
  // Nobody comes to catch the player while the test plays.
  await run("set doktor.active false");
  await until("pohicanvas.active", "true");
  await framesPass(2);

  const from = await numbers("pohimangija.position");
  await touches([{ id: 1, fx: 0.2, fy: 0.7 }]);
  await touches([{ id: 1, fx: 0.2, fy: 0.5 }]);
  await framesPass(20);
  await shot("walk-stick");
  await touches([]);
  await framesPass(3);
  const to = await numbers("pohimangija.position");
  assert.ok(walked(from, to) > 0.1, `walked from ${from} to ${to}`);

  const yaw0 = Number(await query("pohimangija.yaw"));
  await touches([{ id: 2, fx: 0.7, fy: 0.4 }]);
  await framesPass(1);
  for (const fx of [0.74, 0.78, 0.82]) {
    await touches([{ id: 2, fx, fy: 0.4 }]);
    await framesPass(1);
  }
  await touches([]);
  await framesPass(3);
  const yaw1 = Number(await query("pohimangija.yaw"));
  assert.ok(Math.abs(yaw1 - yaw0) > 3, `turned from ${yaw0} to ${yaw1}`);
});

test("in the house, W walks and the mouse turns", { skip: !noTouch && "touch plays here (above)" }, async () => {
  await until("scene", "mainscene");
  await run("set doktor.active false");
  await until("pohicanvas.active", "true");
  await framesPass(2);

  const from = await numbers("pohimangija.position");
  await page.key("w", true);
  await framesPass(20);
  await shot("walk-keys");
  await page.key("w", false);
  await framesPass(3);
  const to = await numbers("pohimangija.position");
  assert.ok(walked(from, to) > 0.1, `walked from ${from} to ${to}`);

  const yaw0 = Number(await query("pohimangija.yaw"));
  for (const fx of [0.7, 0.75, 0.8, 0.85]) {
    await page.mouseMove(...Object.values(at(fx, 0.4)));
    await framesPass(1);
  }
  await framesPass(3);
  const yaw1 = Number(await query("pohimangija.yaw"));
  assert.ok(Math.abs(yaw1 - yaw0) > 3, `turned from ${yaw0} to ${yaw1}`);
});

test("two fingers at once walk and turn together", { skip: noTouch }, async () => {
  // In the study: the controls under two thumbs at once.
  await run("place pohimangija 433.5 319.14 1023.3 -60");
  await run("look -60 5");
  await framesPass(2);
  const from = await numbers("pohimangija.position");
  const yaw0 = Number(await query("pohimangija.yaw"));
  await touches([{ id: 3, fx: 0.2, fy: 0.7 }]);
  await touches([{ id: 3, fx: 0.2, fy: 0.7 }, { id: 4, fx: 0.7, fy: 0.4 }]);
  await framesPass(1);
  for (const step of [1, 2, 3, 4]) {
    await touches([{ id: 3, fx: 0.2, fy: 0.55 }, { id: 4, fx: 0.7 + 0.03 * step, fy: 0.4 }]);
    await framesPass(4);
  }
  await shot("two-fingers");
  await touches([]);
  await framesPass(3);
  const to = await numbers("pohimangija.position");
  const yaw1 = Number(await query("pohimangija.yaw"));
  assert.ok(walked(from, to) > 0.1, `walked from ${from} to ${to}`);
  assert.ok(Math.abs(yaw1 - yaw0) > 3, `turned from ${yaw0} to ${yaw1}`);
});

test("the action button tapped at a door opens it", { skip: noTouch }, async () => {
  // In front of the treatment room's door, facing it.
  await run("place pohimangija 431.6 319.14 1015.45 0");
  await run("look 0 5");
  await framesPass(3);
  assert.equal(await query("koikasjad.active"), "true");
  // The door the button acts on, by the prompt that showed it: doors 1 to 4.
  const door = { 2: 1, 3: 2, 5: 3, 6: 4 }[await query("pohimangija.puutetundlikkus.misasi")];
  assert.ok(door, `the button is for a door, not for ${await query("pohimangija.puutetundlikkus.misasi")}`);
  assert.equal(await query(`puutetundlikkus.uks${door}kinni`), "true");
  // The controls as a player sees them: a thumb resting on the stick, the action button beside.
  await touches([{ id: 5, fx: 0.2, fy: 0.7 }]);
  await framesPass(2);
  await shot("at-the-door");
  await touches([]);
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
  await page.waitFor((n) => window.escapeHouse.frames() > n, [frames]);
  assert.equal(await query("paused"), "true");
  assert.equal(await query("time"), time);
  await shot("back-paused");
});

test("the escape count survives a reload", async () => {
  await run("store mitmespogenemine 3");
  await page.waitFor(() => !window.escapeHouse.saving(), [], 10000);
  await page.reload();
  await started();
  assert.equal(await query("store mitmespogenemine"), "3");
});

test("no errors on the page", async () => {
  assert.deepEqual([...(await page.problems()), ...server.failed], []);
});

function filesUnder(folder, prefix = "") {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => entry.isDirectory()
    ? filesUnder(path.join(folder, entry.name), `${prefix}${entry.name}/`) : [`${prefix}${entry.name}`]);
}

// Last, as it takes the server away: the kept build starts with no network at all.
test("the kept build is the whole folder, and with the server gone a reload starts it", async () => {
  await page.waitFor(() => navigator.serviceWorker.controller !== null);
  const kept = await page.evaluate(async () => {
    const cache = await caches.open((await caches.keys())[0]);
    return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
  });
  // The worker itself is the browser's to keep.
  assert.deepEqual(kept.sort(), filesUnder(site).filter((f) => f !== "sw.js").sort());
  server.stop();
  await page.reload();
  await started();
  assert.equal(await query("scene"), "splash");
  assert.equal(await query("store mitmespogenemine"), "3");
});
