// Pages that cannot play, each served broken from a copy of the build: the page must say in plain words what
// went wrong and what the player can do, in place of the load screen or the stopped game.
// Usage: node tests/web/broken_pages.test.mjs SITE_DIR BUILD_DIR [SHOTS_DIR]   (the build's folder has the
// node build's program, one of another build)
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, truncateSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchChromium, phonePage, serveFolder } from "../../tools/web/browsers.mjs";

const [site, build, shots] = process.argv.slice(2);

const damaged = "The game did not arrive whole: one of its files is damaged or belongs to another version. " +
  "Reload the page to fetch it again.";

// Puts a script at the top of the page's head, before any of the page's own.
function firstScript(folder, code) {
  const html = join(folder, "index.html");
  writeFileSync(html, readFileSync(html, "utf8").replace("<head>", `<head><script>${code}</script>`));
}

// Spoils one packed file in index.data, keeping its length, by the place index.js gives it.
function spoilPacked(folder, name) {
  const js = readFileSync(join(folder, "index.js"), "utf8");
  const at = new RegExp(`"filename":"${name}","start":(\\d+),"end":(\\d+)`).exec(js);
  if (!at) throw new Error(`${name} is not in the packed data`);
  const data = readFileSync(join(folder, "index.data"));
  data.fill("!".charCodeAt(0), +at[1], +at[2]);
  writeFileSync(join(folder, "index.data"), data);
}

const pages = [
  {
    name: "no-webgl2",
    spoil: (folder) => firstScript(folder, `(function (get) {
      HTMLCanvasElement.prototype.getContext = function (kind) {
        return kind === "webgl2" ? null : get.apply(this, arguments);
      };
    })(HTMLCanvasElement.prototype.getContext);`),
    says: "This browser cannot draw the game: WebGL2 is turned off or missing. Try a current Chrome, Safari or Firefox.",
  },
  {
    // The 3D view's shaders are compiled once the splash shows: one the browser refuses still says so.
    name: "shader-refused",
    spoil: (folder) => firstScript(folder, `(function (source) {
      WebGL2RenderingContext.prototype.shaderSource = function (shader, text) {
        return source.call(this, shader, /#define MATERIAL 3\\n/.test(text) ? text + "\\nnot a shader" : text);
      };
    })(WebGL2RenderingContext.prototype.shaderSource);`),
    says: "This browser cannot draw the game: WebGL2 is turned off or missing. Try a current Chrome, Safari or Firefox.",
    splashFirst: true,
  },
  {
    name: "truncated-wasm",
    spoil: (folder) => truncateSync(join(folder, "index.wasm"), Math.floor(statSync(join(folder, "index.wasm")).size / 2)),
    says: damaged,
  },
  {
    name: "wasm-of-another-build",
    spoil: (folder) => copyFileSync(join(build, "escape-house-node.wasm"), join(folder, "index.wasm")),
    says: damaged,
  },
  {
    name: "recast-missing",
    spoil: (folder) => rmSync(join(folder, "recast", "wasm", "recast-navigation.wasm.wasm")),
    says: "The game did not arrive whole: the files the doctor finds his way with are missing. " +
      "Reload the page to fetch them again.",
  },
  {
    // The splash plays, then the menu cannot be read; its sound stops with it.
    name: "scene-unreadable",
    spoil: (folder) => spoilPacked(folder, "/scenes/avastseeen.json"),
    says: "The game did not arrive whole: a part of it cannot be read. Reload the page to fetch it again.",
    silenced: true,
  },
];

if (shots) mkdirSync(shots, { recursive: true });
const profile = mkdtempSync(join(tmpdir(), "eh-broken-profile-"));
const failures = [];
let browser = null;
try {
  browser = await launchChromium(profile, ["--autoplay-policy=no-user-gesture-required"]);
  for (const broken of pages) {
    const folder = mkdtempSync(join(tmpdir(), "eh-broken-site-"));
    cpSync(site, folder, { recursive: true });
    broken.spoil(folder);
    const served = await serveFolder(folder);
    const page = await phonePage(browser);
    const started = Date.now();
    try {
      await page.goto(served.url);
      await page.waitForFunction("document.querySelector('#fatal .fatal-text') !== null", { timeout: 60000, polling: 100 })
        .catch(() => {});
      const said = await page.evaluate("document.querySelector('#fatal .fatal-text')?.textContent ?? null");
      const loading = await page.evaluate("getComputedStyle(document.getElementById('loading')).display");
      if (said !== broken.says) failures.push(`${broken.name}: the page says ${JSON.stringify(said)}`);
      else if (loading !== "none") failures.push(`${broken.name}: the load screen stayed over the message`);
      else if (broken.splashFirst && !(await page.evaluate("escapeHouse.frames()") > 0))
        failures.push(`${broken.name}: the message came before the splash`);
      else if (broken.silenced && !(await page.waitForFunction("escapeHouse.soundState() === 'closed'", { timeout: 5000 })
        .then(() => true, () => false)))
        failures.push(`${broken.name}: the sound plays on under the message`);
      console.log(`${broken.name}: ${((Date.now() - started) / 1000).toFixed(1)} s`);
      if (shots) await page.screenshot({ path: join(shots, `broken-${broken.name}.png`) });
    } finally {
      await page.close();
      served.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  }
} finally {
  await browser?.close();
  rmSync(profile, { recursive: true, force: true });
}
for (const f of failures) console.error(`web.broken_pages: ${f}`);
if (!failures.length) console.log(`web.broken_pages: ${pages.length} broken pages, each said what to do`);
process.exit(failures.length ? 1 : 0);
