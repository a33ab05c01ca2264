// A condition the page's tests wait for, as one expression the page evaluates: a function of JSON arguments
// or an expression, awaited. One that throws (the program not yet there) is one not yet met.
export function conditionExpression(what, args = []) {
  const check = typeof what === "function" ? what.toString() : `() => (${what})`;
  return `(async () => { try { return !!(await (${check})(...${JSON.stringify(args)})); } catch { return false; } })()`;
}

// A test's failure, in its own words.
export function fail(message) {
  throw new Error(message);
}

// Waits for a puppeteer page's condition (a function or an expression), or fails saying what it waited for;
// checked every `polling` milliseconds, or at each of the page's frames ("raf").
export async function until(page, what, test, ms = 60000, polling = 100) {
  try {
    await page.waitForFunction(test, { timeout: ms, polling });
  } catch {
    fail(`waited ${ms / 1000} s for ${what}`);
  }
}
