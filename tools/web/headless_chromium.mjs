// The machine's own headless Chromium on a folder of the web build served from 127.0.0.1: what the page's
// tests and its benchmarks share. puppeteer-core is the one tests/web's lock file pins; it drives the
// machine's chromium and never fetches one.
import { execFileSync } from "node:child_process";
import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { dirname, extname, join, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const puppeteer = createRequire(join(here, "..", "..", "tests", "web", "package.json"))("puppeteer-core");

// What the browser insists on for WebAssembly, modules and the manifest.
const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm",
  ".css": "text/css", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".data": "application/octet-stream", ".png": "image/png" };

// Serves `folder` as any static host would, on a free port of 127.0.0.1.
export async function serveFolder(folder) {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = join(root, wanted === "/" ? "index.html" : wanted);
    if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { url: `http://127.0.0.1:${server.address().port}/`, stop: () => server.close() };
}

// A browser with the profile folder given, drawing WebGL2 through SwiftShader.
export async function launchChromium(profile, extraArgs = []) {
  const args = [...extraArgs, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", `--user-data-dir=${profile}`, "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const chromium = execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  return puppeteer.launch({ executablePath: chromium, args, defaultViewport: null, headless: true });
}

// A phone held sideways, two pixels to the point.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page.on("pageerror", (e) => console.error("page error:", e.message));
  return page;
}
