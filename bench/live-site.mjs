// Measures a live results web site in headless Chromium and prints figures:
// the bytes one poll of stand.json moves when nothing changed (headers and
// body, as Chromium's resource timing has them), and how long the page of
// the largest age class of a file near 85000 bytes takes to apply a change
// (the script's "vivure-anwenden" measure in the performance timeline: from
// the fetched data to the new layout), at 1280 and at 360 px.
// The watching converter publishes into a folder that a server of this
// script serves on 127.0.0.1.
// usage: node bench/live-site.mjs BUILD_DIR [CHANGES]
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const webChecks = path.join(here, "..", "tests", "web");
// The browser and the server as the web site's checks start them.
const { openGuardedPage, startServer } = await import(pathToFileURL(path.join(webChecks, "browser.mjs")));
const { withChromium } = await import(pathToFileURL(path.join(webChecks, "chromium.mjs")));

const build = path.resolve(process.argv[2] || "build");
const changes = Number(process.argv[3] || 15);
const convert = path.join(build, "vivure-convert");
const makeBigFile = path.join(build, "bench", "MakeBigFile");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "vivure-live-bench-"));
let converter = null;
process.on("exit", () => {
  if (converter && converter.exitCode === null) converter.kill("SIGKILL");
  fs.rmSync(work, { recursive: true, force: true });
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

const inputs = path.join(work, "in");
const outputs = path.join(work, "out");
fs.mkdirSync(inputs);
const input = path.join(inputs, "kurve.erg");
const site = path.join(outputs, "kurve");
const versionOf = () => {
  try {
    return JSON.parse(fs.readFileSync(path.join(site, "stand.json"), "utf8")).version;
  } catch {
    return null;
  }
};
async function publish(k) {
  const before = versionOf();
  const temporary = path.join(inputs, ".neu.erg");
  execFileSync(makeBigFile, k < 0 ? [temporary] : [temporary, "changed", String(k)]);
  fs.renameSync(temporary, input);
  if (k < 0) return;
  for (let waited = 0; versionOf() === before; waited += 20) {
    if (waited > 30000) throw new Error("the converter publishes nothing");
    await sleep(20);
  }
}

await publish(-1);
converter = spawn(convert, ["--watch", "--settle", "50", "--refresh-seconds", "1", "--format", "web", "--output-dir", outputs, input], {
  stdio: ["ignore", "ignore", "inherit"],
});
while (versionOf() === null) await sleep(20);
const stand = JSON.parse(fs.readFileSync(path.join(site, "stand.json"), "utf8"));
const largest = stand.ageClasses.reduce((a, c) => (c.participants > a.participants ? c : a));
const server = await startServer(site);

async function measure(browser, width) {
  const problems = [];
  const tab = await openGuardedPage(browser, server.url, problems);
  await tab.setViewport({ width, height: 900 });
  await tab.goto(`${server.url}${largest.id}.html`, { waitUntil: "load" });
  // Polls while nothing changes.
  await sleep(5500);
  const polls = await tab.evaluate(() =>
    performance.getEntriesByType("resource").filter((e) => e.name.endsWith("/stand.json")).map((e) => ({ transfer: e.transferSize, body: e.encodedBodySize })),
  );
  // Changes of one participant's time each, one version at a time.
  const applied = [];
  for (let k = 0; k < changes; k += 1) {
    const before = await tab.evaluate(() => performance.getEntriesByName("vivure-anwenden").length);
    await publish(k + width);
    await tab.waitForFunction((n) => performance.getEntriesByName("vivure-anwenden").length > n, { polling: 20, timeout: 20000 }, before);
    applied.push(await tab.evaluate(() => performance.getEntriesByName("vivure-anwenden").at(-1).duration));
  }
  await tab.close();
  for (const problem of problems) console.log(`problem: ${problem}`);
  return { polls, applied };
}

console.log(`live site of a file of ${fs.statSync(input).size} bytes; largest age class ${largest.id} with ${largest.participants} participants`);
console.log(`${fs.readdirSync(site).length} files, ${fs.readdirSync(site).reduce((a, n) => a + fs.statSync(path.join(site, n)).size, 0)} bytes in the site`);
console.log("width  polls  poll bytes (transfer, body)   apply a change: median   max    target");
await withChromium(work, (text) => console.log(`problem: ${text}`), async (browser) => {
  for (const width of [1280, 360]) {
    const { polls, applied } = await measure(browser, width);
    const transfer = polls.map((p) => p.transfer);
    console.log(
      `${String(width).padStart(5)}  ${String(polls.length).padStart(5)}  ${String(Math.max(...transfer)).padStart(10)}, ${String(Math.max(...polls.map((p) => p.body))).padStart(5)}` +
        `              ${median(applied).toFixed(1).padStart(7)} ms ${Math.max(...applied).toFixed(1).padStart(6)} ms   poll ≤ 1024 B, apply ≤ 50 ms`,
    );
  }
});
await server.stop();
converter.kill("SIGTERM");
