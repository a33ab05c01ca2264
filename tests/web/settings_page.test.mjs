// The settings page in the phone's viewport: the menu's gear opens it to a tap, a tap changes a setting at
// once, the settings are there again after a reload, and a stored value out of its range is said on the console
// and left at its default. The gear, the page and the pause overlay are photographed both ways up. Usage: node
// settings_page.test.mjs BUILD_DIR SHOTS_DIR.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchChromium, phonePage, serveFolder } from "../../tools/web/browsers.mjs";
import { finger, frames, framesPass, frameWait, query, run, touches, untilQuery } from "../../tools/web/game_page.mjs";

const here = path.dirname(new URL(import.meta.url).pathname);
const build = path.resolve(process.argv[2] ?? path.join(here, "../../build/web"));
const shots = path.resolve(process.argv[3] ?? path.join(build, "../web-test-shots"));
const sideways = { width: 844, height: 390 };
const upright = { width: 390, height: 844 };
// The gear in the menu's top left corner, a fingertip across; the pause button in the top right corner.
const gear = [0.045, 0.095];
const pauseButton = [0.96, 0.07];
// On a phone on its side the page has two columns of four rows; the walking half's switch is the left
// column's third.
const leftHanded = [0.27, 0.58];
// The right column's first two: the picture, and vibration.
const picture = [0.73, 0.3];
const vibration = [0.73, 0.44];

let server, browser, page, profile;
const consoleLines = [];

// A touch and the frame that takes it. Counted from before it is sent: a paused page draws only the few frames
// that settle what an event changed.
async function touch(type, point) {
  const from = await frames(page);
  await touches(page, type, [point]);
  await framesPass(page, 1, from);
}
async function tap(where) {
  const point = finger(page, 1, where);
  await touch("touchStart", point);
  await touch("touchEnd", point);
}
// A paused game draws the frames that settle a change and then stands still: the two after the turn.
async function hold(size) {
  const from = await frames(page);
  await page.setViewport({ ...size, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await framesPass(page, 2, from);
}
// The picture both ways up; the phone is left on its side.
async function shotsBothWays(name) {
  for (const [way, size] of [["portrait", upright], ["landscape", sideways]]) {
    await hold(size);
    await page.screenshot({ path: path.join(shots, `settings-${name}-${way}.png`) });
  }
}
async function started() {
  await page.waitForFunction(() => window.escapeHouse && window.escapeHouse.frames() > 0, { timeout: frameWait });
  await untilQuery(page, "scene", "avastseeen");
  await framesPass(page, 3);
}

before(async () => {
  fs.mkdirSync(shots, { recursive: true });
  server = await serveFolder(build);
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "eh-settings-"));
  browser = await launchChromium(profile, ["--autoplay-policy=no-user-gesture-required"]);
  page = await phonePage(browser);
  page.on("console", (m) => consoleLines.push(m.text()));
  await page.goto(server.url, { waitUntil: "domcontentloaded" });
  await started();
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
});

test("a tap on the gear opens the page, and a tap on a row changes it at once", async () => {
  await shotsBothWays("gear");
  assert.equal(await query(page, "settings"), "hidden");
  await tap(gear);
  await untilQuery(page, "settings", "shown");
  await shotsBothWays("page");
  assert.equal(await query(page, "left_handed"), "off");
  await tap(leftHanded);
  await untilQuery(page, "left_handed", "on");
  assert.equal(await query(page, "store settings.left_handed"), "1");

  // The lower resolution: half the pixels a side, whatever the frames' speed.
  await tap(picture);
  await untilQuery(page, "picture", "low");
  assert.equal(await page.evaluate(() => Module._eh_web_draw_scale()), 0.5);
  await page.waitForFunction((w) => document.querySelector("#canvas").width === w, { timeout: frameWait }, sideways.width);
  // Vibration off: the page's own buzz at the catch hears of it.
  await tap(vibration);
  await untilQuery(page, "vibration", "off");
  assert.equal(await page.evaluate(() => Module.buzzAllowed), false);
});

test("the settings are there after a reload", async () => {
  // A value no page writes, to be found out of range after the reload.
  await run(page, "store settings.look_speed 9000");
  await page.waitForFunction(() => !window.escapeHouse.saving(), { timeout: 10000 });
  await page.reload({ waitUntil: "domcontentloaded" });
  await started();
  assert.equal(await query(page, "left_handed"), "on");
  assert.equal(await query(page, "picture"), "low");
  assert.equal(await page.evaluate(() => Module._eh_web_draw_scale()), 0.5);
  assert.equal(await query(page, "vibration"), "off");
  assert.equal(await query(page, "look_speed"), "100");
  assert.ok(consoleLines.some((l) => l.includes("the stored setting settings.look_speed is 9000, outside 25 to 300; using the default")),
    consoleLines.join("\n"));
});

test("the pause overlay leads to the page too", async () => {
  await run(page, "load mainscene");
  await run(page, "set doktor.active false");
  await untilQuery(page, "pohicanvas.active", "true");
  await tap(pauseButton);
  await untilQuery(page, "paused", "true");
  await shotsBothWays("pause");
  // Its third choice.
  await tap([0.5, (0.46 * sideways.height + 2 * 13 * 3.9) / sideways.height]);
  await untilQuery(page, "settings", "shown");
});
