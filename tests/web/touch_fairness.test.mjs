// The house by touch in the phone's viewport, several fingers at once, as a thumb would play it: every button
// takes its tap whatever the other fingers do, only a drag begun on the look half turns the view, every tap
// on a key counts, a wrong code says so, and the action button has one home. Usage: node
// touch_fairness.test.mjs BUILD_DIR SHOTS_DIR.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchChromium, phonePage, serveFolder } from "../../tools/web/browsers.mjs";
import { finger as fingerOn, framesPass, query, run, touches, untilQuery } from "../../tools/web/game_page.mjs";

const here = path.dirname(new URL(import.meta.url).pathname);
const build = path.resolve(process.argv[2] ?? path.join(here, "../../build/web"));
const shots = path.resolve(process.argv[3] ?? path.join(build, "../web-test-shots"));
const screen = { width: 844, height: 390 };
// The action button's home, at the right edge below the middle; the pause button's in the top right corner.
const actionHome = [0.92, 0.635];
const pauseButton = [0.96, 0.07];

let server, browser, page, profile;
const problems = [];

// Fingers land where they would on the phone on its side, turned or not.
const finger = (id, where) => fingerOn(page, id, where, screen);
async function tap(where, id = 20) {
  await touches(page, "touchStart", [finger(id, where)]);
  await framesPass(page, 1);
  await touches(page, "touchEnd", [finger(id, where)]);
  await framesPass(page, 2);
}
const yaw = async () => Number(await query(page, "pohimangija.yaw"));
const shot = (name) => page.screenshot({ path: path.join(shots, `touch-${name}.png`) });

// The keypad's keys as the game lays them out at this size: the display row with CLEAR, then 1 2 3 / 4 5 6 /
// 7 8 9 / DEL 0 DONE, keys 15 hundredths of the shorter side from 2 hundredths off the top left corner.
const unit = Math.min(screen.width, screen.height) / 100;
const key = 15 * unit, gap = key * 0.12, margin = key * 0.2, row = key * 0.8;
const first = 2 * unit + margin;
function keyAt(caption) {
  if (caption === "CLEAR") return [(first + 2 * (key + gap) + key / 2) / screen.width, (first + row / 2) / screen.height];
  const i = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "DEL", "0", "DONE"].indexOf(caption);
  const x = first + (i % 3) * (key + gap) + key / 2, y = first + row + gap + Math.floor(i / 3) * (key + gap) + key / 2;
  return [x / screen.width, y / screen.height];
}
async function typeOnKeys(digits) {
  for (const d of digits) await tap(keyAt(d));
}

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await serveFolder(build);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "eh-touch-"));
  browser = await launchChromium(profile, ["--autoplay-policy=no-user-gesture-required"]);
  page = await phonePage(browser);
  page.on("console", (m) => m.type() === "error" && problems.push(`console: ${m.text()}`));
  page.on("pageerror", (e) => problems.push(`page: ${e.message}`));
  // What the phone would buzz.
  await page.evaluateOnNewDocument(() => {
    window.buzzes = [];
    navigator.vibrate = (ms) => { window.buzzes.push(ms); return true; };
  });
  await page.goto(server.url, { waitUntil: "domcontentloaded" });
  await untilQuery(page, "scene", "avastseeen");
  await framesPass(page, 3);
  await tap([0.5, 0.58]);
  await untilQuery(page, "mangu.caption", "PLAY");
  await tap([0.5, 0.58]);
  await untilQuery(page, "scene", "mainscene");
  await run(page, "set doktor.active false");
  await untilQuery(page, "pohicanvas.active", "true");
  await framesPass(page, 2);
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

test("walking, resting on a button and turning the phone never turn the view", async () => {
  await run(page, "place pohimangija 437.5 319.14 1019 90");
  await framesPass(page, 2);
  const before = await yaw();
  // A walk down the hall whose thumb wanders over the middle onto the look half.
  await touches(page, "touchStart", [finger(1, [0.2, 0.7])]);
  for (const where of [[0.2, 0.5], [0.35, 0.5], [0.55, 0.5], [0.7, 0.55]]) {
    await touches(page, "touchMove", [finger(1, where)]);
    await framesPass(page, 5);
  }
  // A second thumb on the walking half while the first walks.
  await touches(page, "touchStart", [finger(1, [0.7, 0.55]), finger(2, [0.3, 0.6])]);
  await touches(page, "touchMove", [finger(1, [0.7, 0.55]), finger(2, [0.1, 0.6])]);
  await framesPass(page, 3);
  await touches(page, "touchEnd", [finger(1, [0.7, 0.55]), finger(2, [0.1, 0.6])]);
  await framesPass(page, 3);
  assert.equal(await yaw(), before, "walking turned the view");

  // A finger resting on the action button, then sliding off it onto the look half.
  await run(page, "place pohimangija 431.6 319.14 1015.45 0");
  await framesPass(page, 3);
  assert.equal(await query(page, "koikasjad.active"), "true");
  const atDoor = await yaw();
  await touches(page, "touchStart", [finger(3, actionHome)]);
  await framesPass(page, 3);
  await touches(page, "touchMove", [finger(3, [0.75, 0.5])]);
  await framesPass(page, 3);
  await touches(page, "touchEnd", [finger(3, [0.75, 0.5])]);
  await framesPass(page, 3);
  assert.equal(await yaw(), atDoor, "a finger from a button turned the view");

  // The phone turned to portrait and back, the first time with nothing touched, then with a look finger down.
  for (const resting of [false, true]) {
    if (resting) await touches(page, "touchStart", [finger(4, [0.8, 0.4])]);
    await page.setViewport({ ...screen, width: screen.height, height: screen.width, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await framesPass(page, 3);
    if (resting) await touches(page, "touchMove", [finger(4, [0.8, 0.4])]);
    await framesPass(page, 2);
    await page.setViewport({ ...screen, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await framesPass(page, 3);
    if (resting) await touches(page, "touchEnd", [finger(4, [0.8, 0.4])]);
    await framesPass(page, 2);
    assert.equal(await yaw(), atDoor, resting ? "turning the phone under a finger turned the view" : "turning the phone turned the view");
  }

  // A drag that starts on the look half still turns it.
  await touches(page, "touchStart", [finger(5, [0.7, 0.4])]);
  await touches(page, "touchMove", [finger(5, [0.8, 0.4])]);
  await framesPass(page, 2);
  await touches(page, "touchEnd", [finger(5, [0.8, 0.4])]);
  await framesPass(page, 2);
  assert.notEqual(await yaw(), atDoor);
});

test("the pause button takes its tap while the stick or a look finger is down", async () => {
  for (const [name, other] of [["stick", [0.2, 0.6]], ["look", [0.7, 0.5]]]) {
    const held = [other[0], other[1] - 0.1];
    await touches(page, "touchStart", [finger(6, other)]);
    await touches(page, "touchMove", [finger(6, held)]);
    await framesPass(page, 2);
    await touches(page, "touchStart", [finger(6, held), finger(7, pauseButton)]);
    await framesPass(page, 1);
    await touches(page, "touchEnd", [finger(7, pauseButton)]);
    // The paused page draws again only when touched.
    await untilQuery(page, "paused", "true");
    await touches(page, "touchEnd", [finger(6, held)]);
    await touches(page, "touchStart", [finger(7, [0.5, 0.46])]);
    await touches(page, "touchEnd", [finger(7, [0.5, 0.46])]);
    await untilQuery(page, "paused", "false");
    await framesPass(page, 2);
  }
});

test("at the safe every tap on a key counts, a wrong code says so, and CLEAR starts afresh", async () => {
  await run(page, "set puutetundlikkus.pulkpeal false");
  await run(page, "set puutetundlikkus.pulk1peal false");
  await run(page, "place pohimangija in seif");
  await framesPass(page, 3);
  assert.equal(await query(page, "koikasjad.caption"), "Enter code");
  await tap(actionHome);
  await untilQuery(page, "keypad", "");

  // Two thumbs taking turns, each down before the other is up.
  await touches(page, "touchStart", [finger(8, keyAt("7"))]);
  await touches(page, "touchStart", [finger(8, keyAt("7")), finger(9, keyAt("4"))]);
  await framesPass(page, 1);
  await touches(page, "touchEnd", [finger(8, keyAt("7"))]);
  await touches(page, "touchStart", [finger(9, keyAt("4")), finger(8, keyAt("6"))]);
  await framesPass(page, 1);
  await touches(page, "touchEnd", [finger(9, keyAt("4"))]);
  await touches(page, "touchStart", [finger(8, keyAt("6")), finger(9, keyAt("5"))]);
  await touches(page, "touchEnd", [finger(8, keyAt("6"))]);
  await framesPass(page, 1);
  await touches(page, "touchEnd", [finger(9, keyAt("5"))]);
  await framesPass(page, 2);
  assert.equal(await query(page, "keypad"), "7465");
  // Quick taps, each down and up within one frame, and one between two keys.
  for (const d of ["1", "2"]) {
    await touches(page, "touchStart", [finger(10, keyAt(d))]);
    await touches(page, "touchEnd", [finger(10, keyAt(d))]);
  }
  await framesPass(page, 2);
  const [x8, y8] = keyAt("8"), [x9] = keyAt("9");
  await tap([(x8 + x9) / 2, y8]);
  assert.equal((await query(page, "keypad")).length, 7);
  await shot("keypad");

  const code = await query(page, "texts.text");
  const wrong = code === "0000" ? "1111" : "0000";
  await tap(keyAt("CLEAR"));
  assert.equal(await query(page, "keypad"), "");
  await typeOnKeys(wrong);
  await tap(keyAt("DONE"));
  assert.equal(await query(page, "keypad"), "closed");
  assert.deepEqual(await page.evaluate(() => window.buzzes), [250]);
  await shot("wrong-code");

  // Open again, the wrong code is still there; CLEAR, and the right one opens the safe.
  await framesPass(page, 3);
  await tap(actionHome);
  await untilQuery(page, "keypad", wrong);
  await tap(keyAt("CLEAR"));
  await typeOnKeys(code);
  await untilQuery(page, "pohimangija.puutetundlikkus.seiflahti", "true");
});

test("Open and Hide come at the action button's one home, the cabinet's Hide too", async () => {
  // The cabinet, opened at the home, then hidden in with its own hide button at the same place.
  await run(page, "place pohimangija in arstikapp");
  await framesPass(page, 3);
  assert.equal(await query(page, "koikasjad.caption"), "Open");
  await tap(actionHome);
  await untilQuery(page, "pohimangija.puutetundlikkus.arstikappkinni", "false");
  await run(page, "place pohimangija in peitukappi");
  await untilQuery(page, "lahebpeitu.active", "true");
  await framesPass(page, 2);
  await shot("cabinet-hide");
  await tap(actionHome);
  await untilQuery(page, "puutetundlikkus.peidab", "true");
});

test("no errors on the page", () => {
  assert.deepEqual(problems, []);
});
