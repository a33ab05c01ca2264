// An X display of its own for a browser that draws only on one (Firefox's WebGL2, WebKitGTK): Xvfb picks a
// free display number itself, so runs side by side never race for one.
import { spawnTied } from "./tied_process.mjs";

export async function startVirtualDisplay({ width = 2600, height = 2600 } = {}) {
  const { child: server, stop } = spawnTied("Xvfb",
    ["-displayfd", "3", "-screen", "0", `${width}x${height}x24`, "-nolisten", "tcp", "-noreset"],
    { stdio: ["ignore", "pipe", "pipe"] });
  let said = "";
  server.stderr.on("data", (d) => (said += d));
  const display = await new Promise((resolve, reject) => {
    let number = "";
    server.stdio[3].on("data", (d) => {
      number += d;
      if (number.includes("\n")) resolve(`:${number.trim()}`);
    });
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`Xvfb stopped (${code}): ${said.trim().split("\n").pop()}`)));
  });
  return { display, stop };
}
