// The scoreboard's CPU in headless Chromium at 1920x1080: the share of one
// core that all of Chromium's processes take (from /proc) and the page's own
// main-thread work (TaskDuration), while idle between two screens and while
// it turns every 8 s; the site is served from 127.0.0.1 by a server of its own.
// Target: under 1 % of one core while idle between screens.
// usage: node bench/scoreboard_cpu.mjs BUILD_DIR [SECONDS]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

// The browser checks' Chromium and packages (npm ci in tests/web).
import { withChromium } from "../tests/web/chromium.mjs";

const build = path.resolve(process.argv[2] || "build");
const window = Number(process.argv[3] || 20);

const work = fs.mkdtempSync(path.join(os.tmpdir(), "vivure-board-"));
process.on("exit", () => fs.rmSync(work, { recursive: true, force: true }));
execFileSync(path.join(build, "tests", "web", "make-hall-fixtures"), [work]);
const site = path.join(work, "site");
execFileSync(path.join(build, "vivure-convert"), ["--format", "web", "--site-url", "https://ergebnisse.example.org/", path.join(work, "halle-1.erg"), site]);

const server = http.createServer((request, response) => {
  const file = path.join(site, new URL(request.url, "http://127.0.0.1").pathname.replace(/^\/+/, "") || "index.html");
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { "Content-Type": file.endsWith(".html") ? "text/html; charset=utf-8" : file.endsWith(".css") ? "text/css" : "text/javascript" });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;

const ticksPerSecond = 100;
// utime + stime of the process and all its descendants, in clock ticks.
function treeTicks(root) {
  const parents = new Map();
  const ticks = new Map();
  for (const pid of fs.readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(pid), Number(fields[1]));
      ticks.set(Number(pid), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const [pid, t] of ticks) {
    for (let p = pid; p; p = parents.get(p)) {
      if (p === root) {
        total += t;
        break;
      }
    }
  }
  return total;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function measure(browser, query) {
  const root = browser.process().pid;
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1920, height: 1080 });
  await tab.goto(`${origin}anzeige.html?${query}`, { waitUntil: "load" });
  await sleep(3000);
  const before = treeTicks(root);
  const tasksBefore = (await tab.metrics()).TaskDuration;
  const start = Date.now();
  await sleep(window * 1000);
  const seconds = (Date.now() - start) / 1000;
  const tasks = (await tab.metrics()).TaskDuration - tasksBefore;
  const ticks = treeTicks(root) - before;
  await tab.close();
  return { chromium: (100 * ticks) / ticksPerSecond / seconds, page: (100 * tasks) / seconds };
}

let idle;
let turning;
await withChromium(work, (text) => console.log(text), async (browser) => {
  // Idle: one screen for longer than the window.
  idle = await measure(browser, `sekunden=${window + 30}`);
  turning = await measure(browser, "sekunden=8");
});
server.close();
if (!idle) process.exit(1);
console.log(`scoreboard in Chromium 1920x1080, ${window} s each; target: under 1 % of one core while idle`);
console.log(`${"".padEnd(28)} ${"Chromium".padStart(10)} ${"page".padStart(8)}`);
console.log(`${"idle between screens".padEnd(28)} ${idle.chromium.toFixed(2).padStart(8)} % ${idle.page.toFixed(3).padStart(6)} %`);
console.log(`${"a screen every 8 s".padEnd(28)} ${turning.chromium.toFixed(2).padStart(8)} % ${turning.page.toFixed(3).padStart(6)} %`);
