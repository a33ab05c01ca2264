// Readies a built web folder for playing offline: copies the page's phone files into it (the manifest, its
// icons, phone.js) and writes sw.js with every file the page loads, each with its SHA-256 so that a
// half-finished upload is never taken for the build, and a version made from their contents, so that each
// build gets a cache of its own.
// Usage: node web/write-offline.mjs BUILD_DIR
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";

const web = dirname(fileURLToPath(import.meta.url));
const build = process.argv[2];
if (!build) {
  console.error("usage: node web/write-offline.mjs BUILD_DIR");
  process.exit(2);
}

for (const file of ["manifest.webmanifest", "phone.js", "icons/icon-192.png", "icons/icon-512.png"]) {
  mkdirSync(dirname(join(build, file)), { recursive: true });
  copyFileSync(join(web, file), join(build, file));
}

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesUnder(join(dir, entry.name)) : [join(dir, entry.name)],
  );
}

// Recast's -compat build has its wasm inlined for node; the page loads the split one.
const loaded = ["index.html", "index.js", "index.wasm", "index.data", "page.css", "manifest.webmanifest", "phone.js"]
  .map((f) => join(build, f))
  .concat(filesUnder(join(build, "icons")), filesUnder(join(build, "recast")).filter((f) => !f.endsWith("-compat.js")))
  .map((f) => relative(build, f).split("\\").join("/"))
  .sort();

const sha256 = (data) => createHash("sha256").update(data).digest("hex");
const hashes = Object.fromEntries(loaded.map((file) => [file, sha256(readFileSync(join(build, file)))]));
const version = sha256(loaded.map((file) => `${file}\0${hashes[file]}`).join("\0")).slice(0, 16);

const worker = readFileSync(join(web, "sw.js"), "utf8")
  .replace("@VERSION@", version)
  .replace("@FILES@", JSON.stringify(hashes, null, 1));
writeFileSync(join(build, "sw.js"), worker);
console.log(`web: offline build ${version}, ${loaded.length} files`);
