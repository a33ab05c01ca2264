// The game as an installed phone app, in headless Chromium: installable, playable offline, replaced whole by
// a newer build at its next start but never by a half-uploaded one, drawing nothing while hidden, drawing
// fewer pixels when frames run slow, in one tab at a time (plain http too), and playing on when the browser
// keeps no saves. Usage: node tests/web/pwa_test.mjs CASE SITE_DIR [PICTURE]   (CASE: one of the names in `cases`
// below; with PICTURE, the offline case writes the installed game in play there, as the README shows it)
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { launchChromium, phonePage, serveFolder } from "../../tools/web/browsers.mjs";
import { fail, until } from "../../tools/web/condition.mjs";
import { query, run } from "../../tools/web/game_page.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const source = join(here, "..", "..");

const [name, site, picture] = process.argv.slice(2);


const running = () => window.escapeHouse && escapeHouse.frames() > 0;

function sceneName() {
  return escapeHouse.query("scene");
}

async function scene(page) {
  return page.evaluate(`(${sceneName})()`);
}

async function untilScene(page, wanted, ms = 60000) {
  await until(page, `the scene ${wanted}`, `(${sceneName})() === ${JSON.stringify(wanted)}`, ms);
}

// From the menu into the house: a press on the menu's play button (its anchor in avastseeen.json).
async function playFromMenu(page) {
  await untilScene(page, "avastseeen");
  const { width, height } = page.viewport();
  // The menu takes presses once it has shown for a moment: press until it answers.
  for (let tries = 0; (await scene(page)) === "avastseeen"; ++tries) {
    if (tries === 20) fail("the menu's play button does not answer");
    await page.mouse.click(width * 0.5, height * 0.58, { delay: 100 });
    await page.waitForFunction(`(${sceneName})() !== "avastseeen"`, { timeout: 1000, polling: 100 }).catch(() => {});
  }
  await untilScene(page, "mainscene", 30000);
}

async function offlineReady(page) {
  await until(page, "the service worker", "navigator.serviceWorker.ready.then(() => true)");
  await until(page, "the cache", "caches.keys().then((k) => k.length === 1)");
}

async function oneTab({ browser, url }, stub) {
  const tab = async () => {
    const page = await phonePage(browser);
    if (stub) await page.evaluateOnNewDocument(stub);
    await page.goto(url);
    return page;
  };
  const first = await tab();
  await until(first, "the game", running);
  const second = await tab();
  await until(second, "the note on its load screen", "document.querySelector('#loading .loading-note') !== null");
  const note = await second.$eval("#loading .loading-note", (e) => e.textContent);
  if (note !== "Escape House is open in another tab. It starts here when that one is closed.")
    fail(`the note reads "${note}"`);
  // Sixty of its display's frames later the second has still not started its program.
  await second.evaluate("new Promise((r) => { let n = 0; const f = () => (++n < 60 ? requestAnimationFrame(f) : r()); requestAnimationFrame(f); })");
  if (await second.evaluate("!!Module.calledRun")) fail("the second tab started beside the first");
  await first.close();
  await until(second, "the second tab to start", running);
  if ((await second.evaluate("document.querySelector('#loading .loading-note')")) !== null)
    fail("the note stayed once the game started");
}

// Stubs that run before the page's own scripts.
function withoutLocks() {
  Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
}
function hideIndexedDB() {
  Object.defineProperty(window, "indexedDB", { get: () => undefined });
}
function openThrows() {
  IDBFactory.prototype.open = () => {
    throw new DOMException("The user denied permission to access the database.", "SecurityError");
  };
}
function openErrs() {
  IDBFactory.prototype.open = () => {
    const request = { error: new DOMException("Internal error opening backing store.", "UnknownError") };
    setTimeout(() => request.onerror?.({ target: request, preventDefault() {} }));
    return request;
  };
}

// Starts the game twice, the second time from the kept build, then writes a second build into the served
// folder: another page, and its own worker written for it. Gives the kept build's caches.
async function secondBuildBesideKept(page, url, folder) {
  await page.goto(url);
  await offlineReady(page);
  await page.reload();
  await until(page, "the kept build", "navigator.serviceWorker.controller !== null");
  const first = await page.evaluate("caches.keys()");
  const html = join(folder, "index.html");
  writeFileSync(html, readFileSync(html, "utf8").replace("<title>", "<!-- second build --><title>"));
  execFileSync("node", [join(source, "web", "write-offline.mjs"), folder], { stdio: "ignore" });
  return first;
}

// Asks the worker to look for a newer build and waits until it has taken it or given it up.
async function lookForUpdate(page) {
  await page.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update()).catch(() => {})");
  await until(page, "the look for an update to end", "navigator.serviceWorker.getRegistration().then((r) => !r.installing)");
}

async function refusedStorage({ browser, url }, stub, why) {
  const page = await phonePage(browser);
  if (stub) await page.evaluateOnNewDocument(stub);
  await page.goto(url);
  await until(page, "the game", running);
  const cdp = await page.createCDPSession();
  const quota = (quotaSize) => cdp.send("Storage.overrideQuotaForOrigin", { origin: new URL(url).origin, quotaSize });
  if (!stub) await quota(1);
  const save = async (count) => {
    await run(page, `store mitmespogenemine ${count}`);
    await until(page, "the save to end", "!escapeHouse.saving()", 10000);
  };
  await save(1);
  await save(2);
  // What the player reads over the game, not the console.
  const notices = await page.$$eval("#notices .notice", (all) =>
    all.map((n) => n.textContent).filter((t) => /not being kept/.test(t)));
  if (notices.length !== 1 || !why.test(notices[0])) fail(`the page said ${JSON.stringify(notices)}`);
  if ((await query(page, "store mitmespogenemine")) !== "2") fail("the game lost the count it plays with");
  const saved = await query(page, "saved mitmespogenemine");
  if (saved !== "unsaved") fail(`the count not kept reads as saved: ${saved}`);
  if (!stub) {
    // Room again: the store's next try, on its back-off in game time, makes the copy it could not make, with
    // no new save asked for.
    await quota(undefined);
    await until(page, "the store's next try to keep the count", "escapeHouse.query('saved mitmespogenemine') === '2'", 60000);
  }
  await page.reload();
  await until(page, "the game again", running);
  const kept = await query(page, "store mitmespogenemine");
  if (kept !== (stub ? "0" : "2")) fail(`after a reload the count is ${kept}`);
}

const cases = {
  async installable({ browser, url }) {
    const page = await phonePage(browser);
    await page.goto(url);
    await offlineReady(page);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    if (installabilityErrors.length) fail("not installable: " + JSON.stringify(installabilityErrors));
    const manifest = await cdp.send("Page.getAppManifest");
    if (manifest.errors.length) fail("the manifest has errors: " + JSON.stringify(manifest.errors));
  },

  async offline({ browser, url, picture }) {
    const page = await phonePage(browser);
    await page.goto(url);
    await offlineReady(page);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await page.reload();
    await until(page, "the game offline", running);
    await playFromMenu(page);
    if (!picture) return;
    // The house after its opening hold, with the on-screen controls showing.
    const shown = await page.evaluate("escapeHouse.frames()");
    await until(page, "the house in play", `escapeHouse.frames() > ${shown + 800}`, 90000);
    await page.screenshot({ path: picture });
  },

  async replaced({ browser, url, folder }) {
    const page = await phonePage(browser);
    const first = await secondBuildBesideKept(page, url, folder);
    await page.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update())");
    // Kept whole, it waits while the first build runs.
    await until(page, "the second build kept", "navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)");
    if ((await page.content()).includes("second build")) fail("the running page changed under the player");
    if ((await page.evaluate("caches.keys()")).length !== 2) fail("the first build's cache went while it ran");
    // The next start: the second build, from its own cache, the first's gone.
    await page.reload();
    await until(page, "the second build", "document.documentElement.innerHTML.includes('second build')", 30000);
    await until(page, "the first build's cache to go", `caches.keys().then((k) => k.length === 1 && k[0] !== ${JSON.stringify(first[0])})`);
    await until(page, "the game", running);
  },

  async back_pauses({ browser, url }) {
    const page = await phonePage(browser);
    await page.goto(url);
    await until(page, "the game", running);
    await playFromMenu(page);
    await page.evaluate("window.stillThisPage = true");
    await page.goBack();
    if (!(await page.evaluate("window.stillThisPage === true"))) fail("back left the game");
    // Paused, the overlay drawn, then no frames at all until the player touches the screen.
    const frames = () => page.evaluate("escapeHouse.frames()");
    await until(page, "the frames to stop", `new Promise((done) => {
      const before = escapeHouse.frames();
      requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(() => done(escapeHouse.frames() === before))));
    })`, 10000);
    const still = await frames();
    await page.evaluate("new Promise((r) => { let n = 0; const f = () => (++n < 60 ? requestAnimationFrame(f) : r()); requestAnimationFrame(f); })");
    if ((await frames()) !== still) fail("frames drawn while paused");
    await page.mouse.move(10, 10);
    await until(page, "a frame for the touch", `escapeHouse.frames() > ${still}`, 10000);
  },

  async hidden({ browser, url }) {
    const page = await phonePage(browser);
    await page.goto(url);
    await until(page, "the game", running);
    const other = await browser.newPage();
    await other.bringToFront();
    await until(page, "the page hidden", "document.visibilityState === 'hidden'", 10000);
    const before = await page.evaluate("escapeHouse.frames()");
    // Let the other page run a hundred frames of its own.
    await other.evaluate("new Promise((r) => { let n = 0; const f = () => (++n < 100 ? requestAnimationFrame(f) : r()); requestAnimationFrame(f); })");
    const after = await page.evaluate("escapeHouse.frames()");
    if (after !== before) fail(`${after - before} frames drawn while hidden`);
    await page.bringToFront();
    await until(page, "frames again", `escapeHouse.frames() > ${after}`, 10000);
  },

  // Two tabs would each write back their own copy of the saved escapes; the second waits for the first.
  one_tab: (site) => oneTab(site),
  // Plain http on a LAN address, as a phone reaches the machine that serves the game, has no locks.
  one_tab_plain_http: (site) => oneTab(site, withoutLocks),

  // A build whose upload is still under way (sw.js new, one file not yet) is not taken: the running build
  // keeps its cache, and the new one comes whole once the upload has finished.
  async half_upload({ browser, url, folder }) {
    const page = await phonePage(browser);
    const first = await secondBuildBesideKept(page, url, folder);
    const data = join(folder, "index.data");
    const whole = readFileSync(data);
    writeFileSync(data, whole.subarray(0, whole.length >> 1));
    await lookForUpdate(page);
    if (await page.evaluate("navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)"))
      fail("a half-uploaded build was kept");
    if (JSON.stringify(await page.evaluate("caches.keys()")) !== JSON.stringify(first))
      fail(`the caches are ${JSON.stringify(await page.evaluate("caches.keys()"))}, not the running build's alone`);
    await page.reload();
    await until(page, "the game from the kept build", running);
    if ((await page.content()).includes("second build")) fail("the page came from the half-uploaded build");
    writeFileSync(data, whole);
    await lookForUpdate(page);
    if (!(await page.evaluate("navigator.serviceWorker.getRegistration().then((r) => !!r.waiting)")))
      fail("the whole second build was not kept");
  },

  // Saves the browser refuses: the game plays on, says once why escapes are not kept, never stays saving,
  // and tries a failed save again.
  storage_missing: (site) => refusedStorage(site, hideIndexedDB, /this browser gives the page no storage/),
  storage_throws: (site) => refusedStorage(site, openThrows, /refuses this page its storage/),
  storage_errors: (site) => refusedStorage(site, openErrs, /refuses this page its storage/),
  storage_full: (site) => refusedStorage(site, null, /storage for this site is full/),

  async slow_frames({ browser, url }) {
    const page = await phonePage(browser);
    await page.goto(url);
    await until(page, "the game", running);
    await playFromMenu(page);
    const cdp = await page.createCDPSession();
    // Slow enough that even a quick, quiet machine misses 40 frames a second: the page's own work is
    // throttled, not SwiftShader's drawing.
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 20 });
    await until(page, "a lower resolution", "Module._eh_web_draw_scale() < 1", 60000);
    // The canvas draws that share of the display's pixels.
    const [scale, drawn, shown] = await page.evaluate("[Module._eh_web_draw_scale(), canvas.width, canvas.clientWidth]");
    if (Math.abs(drawn - shown * 2 * scale) > 2) fail(`${drawn} pixels wide at ${scale} of ${shown} points at 2 pixels each`);
    // How far back up it steps once the device keeps up again depends on how fast this machine draws, so
    // that half is left to the draw scale's own tests.
  },
};

if (!cases[name] || !site) {
  console.error(`usage: node tests/web/pwa_test.mjs (${Object.keys(cases).join("|")}) SITE_DIR`);
  process.exit(2);
}
const folder = mkdtempSync(join(tmpdir(), "eh-pwa-site-"));
const profile = mkdtempSync(join(tmpdir(), "eh-pwa-profile-"));
cpSync(site, folder, { recursive: true });
const server = await serveFolder(folder);
let browser = null;
let status = 0;
try {
  browser = await launchChromium(profile, ["--autoplay-policy=no-user-gesture-required"]);
  await cases[name]({ browser, url: server.url, folder, picture });
  console.log(`web.pwa.${name}: passed`);
} catch (e) {
  console.error(`web.pwa.${name}: ${e.message}`);
  status = 1;
} finally {
  await browser?.close();
  server.stop();
  rmSync(folder, { recursive: true, force: true });
  rmSync(profile, { recursive: true, force: true });
}
process.exit(status);
