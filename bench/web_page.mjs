// The web build's page in one of the three browser engines (tools/web/browsers.mjs) on the cores this runs
// on, served from 127.0.0.1, a fresh profile each run. Prints one line, "NAME/ENGINE<TAB>VALUE", for
// scripts/bench's table.
// Usage: node bench/web_page.mjs (first-splash-frame|house-frame|offline) ENGINE SITE_DIR [RUNS]
//   first-splash-frame: from the page's request to its first splash frame shown;
//   house-frame: the time between frames shown in the house, a phone held sideways (844×390, 2 pixels each);
//   offline: whether the kept build starts again with the server gone (one run).
import { launch, serveFolder } from "../tools/web/browsers.mjs";

const [name, engine, site, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 5);
// The house's frames are timed after this long in it, so its first frames' compiling is left out.
const kSettleMs = 500;
const kTimedMs = 4000;
const kFewestFrames = 20;
const phone = { width: 844, height: 390 };

// Looks at every animation frame for the game's first: performance.now() counts from the request. Put in
// once the page has loaded, which is before the program runs; a run where it is not says so.
function noteFirstFrame() {
  const shown = () => window.escapeHouse && escapeHouse.frames() > 0;
  if (shown()) return false;
  const look = () => {
    if (shown()) window.firstFrameMs = performance.now();
    else requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
  return true;
}

// The gaps between animation frames over `ms`.
function frameGaps(ms) {
  return new Promise((resolve) => {
    const gaps = [];
    let last = 0;
    const end = performance.now() + ms;
    const step = (now) => {
      if (last) gaps.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(step);
      else resolve({ gaps, width: canvas.width, height: canvas.height });
    };
    requestAnimationFrame(step);
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const running = () => window.escapeHouse && escapeHouse.frames() > 0;
const ms = (value) => (value >= 1000 ? `${(value / 1000).toPrecision(3)} s` : `${value.toPrecision(3)} ms`);

async function firstSplashFrame(page, server) {
  await page.goto(server.url);
  if (!(await page.evaluate(noteFirstFrame))) throw new Error("the first frame came before the page had loaded");
  await page.waitFor("window.firstFrameMs !== undefined");
  return page.evaluate("window.firstFrameMs");
}

async function houseFrame(page, server) {
  await page.goto(server.url);
  await page.waitFor(running);
  // At the display's every pixel however slow the frames: the game would draw fewer when they run slow.
  await page.evaluate("escapeHouse.holdDrawScale(true)");
  const said = await page.evaluate('escapeHouse.run("load mainscene")');
  if ((await page.evaluate('escapeHouse.query("scene")')) !== "mainscene") throw new Error(`no house: ${said}`);
  await new Promise((r) => setTimeout(r, kSettleMs));
  const { gaps, width, height } = await page.evaluate(`(${frameGaps})(${kTimedMs})`);
  console.error(`house: ${gaps.length} frames at ${width}×${height}`);
  if (gaps.length < kFewestFrames) throw new Error(`only ${gaps.length} frames in ${kTimedMs / 1000} s`);
  return median(gaps);
}

async function offline(page, server) {
  await page.goto(server.url);
  await page.waitFor(running);
  await page.waitFor("navigator.serviceWorker.ready.then((r) => r.active.state === 'activated')");
  server.stop();
  await page.reload();
  await page.waitFor(running);
  return "plays";
}

// Each measure: its row's name in the table, whether frames come unbound from the display's 60 Hz, one
// run's figure, and how the figures of every run are told.
const measures = {
  "first-splash-frame": { row: "WebFirstSplashFrame", run: firstSplashFrame, tell: (v) => ms(median(v)) },
  "house-frame": { row: "WebHouseFrame", unboundFrames: true, run: houseFrame, tell: (v) => ms(median(v)) },
  offline: { row: "WebOffline", runs: 1, run: offline, tell: (v) => v[0] },
};

const measure = measures[name];
if (!measure || !engine || !site || !(runs > 0)) {
  console.error(`usage: node bench/web_page.mjs (${Object.keys(measures).join("|")}) ENGINE SITE_DIR [RUNS]`);
  process.exit(2);
}
const row = `${measure.row}/${engine}`;
const values = [];
try {
  for (let i = 0; i < (measure.runs ?? runs); ++i) {
    const server = await serveFolder(site);
    const browser = await launch(engine, { ratio: 2, unboundFrames: measure.unboundFrames });
    try {
      values.push(await measure.run(await browser.newPage(phone), server));
    } finally {
      await browser.close();
      server.stop();
    }
  }
} catch (e) {
  // As Google Benchmark's errors show in the table: the row says why it has no figure.
  console.log(`${row}\terror: ${e.message.split("\n")[0]}`);
  process.exit(1);
}
console.error(`${row}: ${values.join(" ")}`);
console.log(`${row}\t${measure.tell(values)}`);
