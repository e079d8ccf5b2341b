// Headless Chromium for the browser checks: a profile of its own below the
// check's folder, no network of its own, no sandbox as root (where Chromium
// refuses one), and the WCAG tags axe-core checks.
import fs from "node:fs";
import path from "node:path";

export const axeTags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

async function launchChromium(puppeteer, work) {
  const profile = fs.mkdtempSync(path.join(work, "profile-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: process.env.VIVURE_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
    ignoreDefaultArgs: ["--enable-automation"],
  });
}

// Runs action(chromium, axeSource) in a browser of its own, closed after it;
// the packages missing are a failure, a Chromium that cannot start here
// ends the check as skipped (77).
export async function withChromium(work, fail, action) {
  let puppeteer;
  let axeSource;
  try {
    puppeteer = (await import("puppeteer-core")).default;
    axeSource = (await import("axe-core")).default.source;
  } catch (error) {
    fail(`the npm packages are missing (npm ci in tests/web): ${error.message}`);
    return;
  }
  let chromium;
  try {
    chromium = await launchChromium(puppeteer, work);
  } catch (error) {
    console.log(`SKIP: Chromium cannot start here: ${error.message.split("\n")[0]}`);
    process.exit(77);
  }
  try {
    await action(chromium, axeSource);
  } finally {
    await chromium.close();
  }
}
