// The game's page under puppeteer, as the page's tests drive it: queries and scenario lines through its hook
// (window.escapeHouse), waits counted in its own frames, and fingers sent as a phone sends them. The hook's
// two need only the page's evaluate, so they serve browsers.mjs's page in every engine too.
import { conditionExpression, fail, until } from "./condition.mjs";

// A software-drawn frame can take a second on a small machine.
export const frameWait = 60000;

export const query = (page, q) => page.evaluate((q) => window.escapeHouse.query(q), q);

// One scenario line through the hook; a failed one says where.
export async function run(page, line) {
  const said = await page.evaluate((l) => window.escapeHouse.run(l), line);
  if (/^hook:\d+:/.test(said)) fail(`${line}: ${said}`);
  return said;
}

// Until the query `q` reads `value`.
export const untilQuery = (page, q, value, ms = frameWait) =>
  until(page, `${q} to read ${value}`, conditionExpression((q, v) => window.escapeHouse.query(q) === v, [q, value]), ms);

// The frames the page has drawn.
export const frames = (page) => page.evaluate(() => window.escapeHouse.frames());

// Until `count` more frames than `from` (by default, now) are drawn.
export async function framesPass(page, count, from) {
  from ??= await frames(page);
  await until(page, `${count} frames`, conditionExpression((n) => window.escapeHouse.frames() >= n, [from + count]),
    frameWait, "raf");
}

// A fingertip, `id`, at `where` (fractions of a screen `size` CSS pixels big; the page's own by default).
export function finger(page, id, [fx, fy], { width, height } = page.viewport()) {
  return { id, x: Math.round(fx * width), y: Math.round(fy * height), radiusX: 8, radiusY: 8, force: 1 };
}

// Touch points as a phone sends them: a start or a move lists every finger down, an end the fingers lifted.
const sessions = new WeakMap();
export async function touches(page, type, fingers) {
  if (!sessions.has(page)) sessions.set(page, page.createCDPSession());
  await (await sessions.get(page)).send("Input.dispatchTouchEvent", { type, touchPoints: fingers });
}
