// What every check of the web site shares to say how it went: the
// variables CTest sets, each failure on a line of its own, and the exit
// status (0 passed, 1 failed).
export const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the test runs from CTest)`);
  return value;
};

export const failures = [];
export const fail = (text) => {
  failures.push(text);
  console.log(`FAIL ${text}`);
};
export const check = (ok, text) => {
  if (!ok) fail(text);
};

export function finish() {
  if (failures.length) {
    console.log(`${failures.length} failure(s)`);
    process.exit(1);
  }
  console.log("all checks passed");
  process.exit(0);
}
