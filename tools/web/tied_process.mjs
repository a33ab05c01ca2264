// A helper program (a virtual display, a browser's driver) that ends when the test or benchmark that started
// it does, even one killed outright by a timeout: a shell waits on a pipe from us, which the system closes as
// we go, and then stops the program. Its exit is the program's.
import { spawn } from "node:child_process";

const watch = 'exec 4<&0; "$@" & program=$!; (read _ <&4; kill $program 2>/dev/null) & wait $program';

// `stdio` as spawn takes it, less the first: standard input is the pipe.
export function spawnTied(command, args, { stdio = ["ignore", "ignore"], env } = {}) {
  const child = spawn("sh", ["-c", watch, "tied", command, ...args], { env, stdio: ["pipe", ...stdio] });
  child.stdin.on("error", () => {});
  return { child, stop: () => child.stdin.end() };
}
