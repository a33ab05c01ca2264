// A folder of the web build served as any static host would, on a free port of 127.0.0.1: what the page's
// tests and benchmarks load it from.
import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, resolve, sep } from "node:path";

// What the browser insists on for WebAssembly, modules and the manifest.
const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm",
  ".css": "text/css", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".data": "application/octet-stream", ".png": "image/png" };

// `failed` lists every request the folder could not answer. `stop` cuts every connection at once, as a
// phone losing the network would.
export async function serveFolder(folder) {
  const root = resolve(folder);
  const failed = [];
  const server = createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = join(root, wanted === "/" ? "index.html" : wanted);
    if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
      failed.push(`${request.method} ${wanted}: 404`);
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    failed,
    stop: () => {
      server.close();
      server.closeAllConnections();
    },
  };
}
