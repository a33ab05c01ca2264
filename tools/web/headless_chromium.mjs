// The machine's own headless Chromium on a folder of the web build served from 127.0.0.1: what the page's
// tests and its benchmarks share. puppeteer-core is the one tests/web's lock file pins; it drives the
// machine's chromium and never fetches one.
import { execFileSync, spawn } from "node:child_process";
import { createRequire } from "node:module";
import { createServer } from "node:net";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const puppeteer = createRequire(join(here, "..", "..", "tests", "web", "package.json"))("puppeteer-core");

async function freePort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Serves `folder` as any static host would; resolves once it answers.
export async function serveFolder(folder) {
  const port = await freePort();
  const server = spawn("python3", ["-m", "http.server", "--bind", "127.0.0.1", "--directory", folder, String(port)], {
    stdio: "ignore",
  });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    try {
      await fetch(url + "index.html");
      return { url, stop: () => server.kill() };
    } catch {
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  server.kill();
  throw new Error("the page's server did not start");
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
