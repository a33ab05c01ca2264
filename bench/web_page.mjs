// The web build's page in the machine's own headless Chromium, drawing through SwiftShader on the cores this
// runs on, served from 127.0.0.1. Prints one line, "NAME<TAB>VALUE UNIT", for scripts/bench's table.
// Usage: node bench/web_page.mjs (first-splash-frame|house-frame) BUILD_DIR [RUNS]
//   first-splash-frame: from the page's request to its first splash frame shown, a fresh profile each run;
//   house-frame: the time between frames shown in the house, a phone held sideways (844×390, 2 pixels each).
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchChromium, phonePage, serveFolder } from "../tools/web/headless_chromium.mjs";


const [name, build, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 5);
// The house's frames are timed after this long in it, so its first frames' compiling is left out; not much
// longer, or a software renderer's slow frames have made the game draw fewer pixels before the timing starts.
const kSettleMs = 500;
const kTimedMs = 4000;
const kFewestFrames = 20;

// Checked at every animation frame from the document's start: performance.now() counts from the request.
function noteFirstFrame() {
  const look = () => {
    // The hook answers once the program runs.
    if (window.Module && Module.calledRun && escapeHouse.frames() > 0) window.firstFrameMs = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

const firstFrame = "window.firstFrameMs !== undefined";

// The gaps between animation frames over `ms` while the game draws at its full resolution (it draws fewer
// pixels when frames run slow), and how many gaps were left out for that.
function frameGaps(ms) {
  return new Promise((resolve) => {
    const gaps = [];
    let last = 0;
    let reduced = 0;
    const end = performance.now() + ms;
    const step = (now) => {
      if (last && Module._eh_web_draw_scale() === 1) gaps.push(now - last);
      else if (last) ++reduced;
      last = now;
      if (now < end) requestAnimationFrame(step);
      else resolve({ gaps, reduced, width: canvas.width, height: canvas.height });
    };
    requestAnimationFrame(step);
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

async function firstSplashFrame(page, url) {
  await page.evaluateOnNewDocument(noteFirstFrame);
  await page.goto(url);
  await page.waitForFunction(firstFrame, { timeout: 60000, polling: 50 });
  return page.evaluate("window.firstFrameMs");
}

async function houseFrame(page, url) {
  await page.goto(url);
  await page.waitForFunction("window.Module && Module.calledRun && escapeHouse.frames() > 0", {
    timeout: 60000,
    polling: 50,
  });
  const said = await page.evaluate('escapeHouse.run("load mainscene")');
  if ((await page.evaluate('escapeHouse.query("scene")')) !== "mainscene") throw new Error(`no house: ${said}`);
  await new Promise((r) => setTimeout(r, kSettleMs));
  const { gaps, reduced, width, height } = await page.evaluate(`(${frameGaps})(${kTimedMs})`);
  console.error(`house: ${gaps.length} frames at full resolution, ${reduced} below it, ending at ${width}×${height}`);
  if (gaps.length < kFewestFrames) throw new Error(`only ${gaps.length} frames at full resolution`);
  return median(gaps);
}

// Each measure: its row's name in the table, the browser's extra switches, and one run's milliseconds.
const measures = {
  "first-splash-frame": { row: "WebFirstSplashFrame", switches: [], run: firstSplashFrame },
  // Unbound from the display's 60 Hz, frames come as fast as the game and SwiftShader make them.
  "house-frame": {
    row: "WebHouseFrame",
    switches: ["--disable-gpu-vsync", "--disable-frame-rate-limit"],
    run: houseFrame,
  },
};

if (!measures[name] || !build || !(runs > 0)) {
  console.error(`usage: node bench/web_page.mjs (${Object.keys(measures).join("|")}) BUILD_DIR [RUNS]`);
  process.exit(2);
}
const row = measures[name].row;
const values = [];
try {
  const site = await serveFolder(build);
  try {
    for (let i = 0; i < runs; ++i) {
      const profile = mkdtempSync(join(tmpdir(), "eh-bench-profile-"));
      const browser = await launchChromium(profile, measures[name].switches);
      try {
        values.push(await measures[name].run(await phonePage(browser), site.url));
      } finally {
        await browser.close();
        rmSync(profile, { recursive: true, force: true });
      }
    }
  } finally {
    site.stop();
  }
} catch (e) {
  // As Google Benchmark's errors show in the table: the row says why it has no figure.
  console.log(`${row}\terror: ${e.message.split("\n")[0]}`);
  process.exit(1);
}
console.error(`${name}: ${values.map((v) => v.toFixed(1)).join(" ")} ms`);
const ms = median(values);
console.log(ms >= 1000 ? `${row}\t${(ms / 1000).toPrecision(3)} s` : `${row}\t${ms.toPrecision(3)} ms`);
