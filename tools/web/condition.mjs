// A condition the page's tests wait for, as one expression the page evaluates: a function of JSON arguments
// or an expression, awaited. One that throws (the program not yet there) is one not yet met.
export function conditionExpression(what, args = []) {
  const check = typeof what === "function" ? what.toString() : `() => (${what})`;
  return `(async () => { try { return !!(await (${check})(...${JSON.stringify(args)})); } catch { return false; } })()`;
}
