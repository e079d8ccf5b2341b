// Checks the hall kit from outside: the QR codes and the scoreboard.
//   node check-hall.mjs qr          the site with QR codes html-validate clean;
//                                   zbarimg reads the QR code of every page of the
//                                   print layout (pdftoppm) and of the site (the
//                                   index on the screen (axe clean), every page printed, the
//                                   scoreboard's last screen): each the address
//                                   of its age class's page, or of the site
//   node check-hall.mjs scoreboard  headless Chromium at 1920x1080 and 1280x720
//                                   against a server of its own on 127.0.0.1:
//                                   every age class in order, "sekunden", "ak"
//                                   (with a name it does not know), "gl", row
//                                   height and count, axe-core; the next version
//                                   of a watching converter's site shown
// Exit 0 passed, 1 failed, 77 skipped (Chromium cannot start here).
// VIVURE_WEB_SCREENSHOTS=FOLDER keeps the screenshots.
import { execFileSync, spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { axeTags, withChromium } from "./chromium.mjs";
import { siteValidator } from "./validator.mjs";
import { check, env, fail, finish } from "./outcome.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const convert = env("VIVURE_CONVERT");
const makeHallFixtures = env("VIVURE_MAKE_HALL_FIXTURES");
const screenshots = process.env.VIVURE_WEB_SCREENSHOTS;

// No request goes there: the address only stands in the codes.
const siteUrl = "https://ergebnisse.example.org/hallenfest/";
const siteEnv = { ...process.env, SOURCE_DATE_EPOCH: "1798207380", TZ: "UTC" };
// The three age classes of the fixture, in order, by their pages' stems.
const classes = ["ak-12-weiblich", "ak-13-14-maennlich", "offene-klasse"];

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

const work = fs.mkdtempSync(path.join(os.tmpdir(), "vivure-hall-"));
process.on("exit", () => fs.rmSync(work, { recursive: true, force: true }));
const fixtures = path.join(work, "fixtures");
fs.mkdirSync(fixtures);
execFileSync(makeHallFixtures, [fixtures], { stdio: "inherit" });
const version = (n) => path.join(fixtures, `halle-${n}.erg`);

function run(args) {
  const result = spawnSync(convert, args, { env: siteEnv, encoding: "utf8" });
  if (result.status !== 0) fail(`vivure-convert ${args.join(" ")}: status ${result.status}: ${result.stderr}`);
  return result;
}

function writeSite(input, folder) {
  run(["--format", "web", "--site-url", siteUrl, input, folder]);
  return folder;
}

// The texts of the QR codes zbarimg finds in a picture.
function codesIn(picture) {
  const result = spawnSync("zbarimg", ["--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", picture], { encoding: "utf8" });
  if (result.error) throw new Error(`zbarimg cannot run: ${result.error.message}`);
  return result.stdout.split("\n").filter((line) => line);
}

// The code of every page of a PDF, in page order.
function codesOfPdf(pdf, name) {
  const prefix = path.join(work, name);
  execFileSync("pdftoppm", ["-r", "150", "-png", pdf, prefix]);
  return fs
    .readdirSync(work)
    .filter((f) => f.startsWith(`${name}-`) && f.endsWith(".png"))
    .sort()
    .map((f) => codesIn(path.join(work, f)));
}

const pageAddress = (stem) => `${siteUrl}${stem}.html`;

function printLayoutCodes() {
  // What each page holds decides its code: the first age class on it, else the site.
  const cases = [
    // The second sheet begins with the rest of the third age class.
    { options: [], pages: [[pageAddress(classes[0])], [pageAddress(classes[2])]] },
    { options: ["--page-per-class"], pages: classes.map((c) => [pageAddress(c)]) },
    {
      options: ["--page-per-class", "--with-competition-data", "--with-branches", "--branches-new-page"],
      pages: [[siteUrl], ...classes.map((c) => [pageAddress(c)]), [siteUrl]],
    },
    { options: ["--age-class", "Offene Klasse"], pages: [[pageAddress(classes[2])]] },
  ];
  cases.forEach((c, n) => {
    const pdf = path.join(work, `druck-${n}.pdf`);
    run(["--format", "print", "--site-url", siteUrl, ...c.options, version(1), pdf]);
    const found = codesOfPdf(pdf, `druck-${n}`);
    check(same(found, c.pages), `print layout ${c.options.join(" ") || "(defaults)"}: codes ${JSON.stringify(found)}, not ${JSON.stringify(c.pages)}`);
  });
  // Without a footer there is none; with a long address the code still reads.
  const bare = path.join(work, "ohne.pdf");
  run(["--format", "print", "--site-url", siteUrl, "--no-footer", version(1), bare]);
  check(same(codesOfPdf(bare, "ohne"), [[]]), "print layout --no-footer: a QR code");
  const long = `https://ergebnisse.example.org/${"verein-".repeat(30)}x/`;
  const longPdf = path.join(work, "lang.pdf");
  run(["--format", "print", "--site-url", long, "--age-class", "Offene Klasse", version(1), longPdf]);
  check(same(codesOfPdf(longPdf, "lang"), [[`${long}offene-klasse.html`]]), "print layout: the long address does not read");
}

// ---- in the browser ----


// Serves the folder (looked up anew at every request, so that it can be
// replaced) on a free port of 127.0.0.1, as a static web server would.
function serve(folder) {
  const types = { ".html": "text/html; charset=utf-8", ".css": "text/css", ".js": "text/javascript", ".json": "application/json" };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname).replace(/^\/+/, "");
    const file = path.join(folder, name || "index.html");
    if (!file.startsWith(folder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// A tab that lets nothing outside the server through and notes script errors.
async function openTab(browser, origin, problems, viewport) {
  const tab = await browser.newPage();
  await tab.setViewport(viewport);
  await tab.setRequestInterception(true);
  tab.on("request", (request) => {
    if (request.url().startsWith(origin)) request.continue();
    else {
      problems.push(`request outside the site: ${request.url()}`);
      request.abort();
    }
  });
  tab.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
  tab.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  return tab;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const screenKey = (tab) => tab.evaluate(() => document.documentElement.getAttribute("data-tafel"));

// The screens in the order they come, with the moment each came, until
// count have come or the time is up.
async function screensShown(tab, count, limitMs) {
  const seen = [];
  const start = Date.now();
  let last = null;
  while (seen.length < count && Date.now() - start < limitMs) {
    const key = await screenKey(tab);
    if (key !== last && key !== null) {
      seen.push({ key, at: Date.now() });
      last = key;
    }
    await sleep(50);
  }
  return seen;
}

// What the screen shows now: the heading, the rows with their size, the line on unknown names.
const screenNow = (tab) =>
  tab.evaluate(() => {
    const section = document.querySelector(".tafel.jetzt");
    const rows = section ? [...section.querySelectorAll("tbody tr")].filter((r) => !r.hidden) : [];
    return {
      heading: section ? section.querySelector("h2").textContent : null,
      rows: rows.map((r) => {
        const box = r.getBoundingClientRect();
        return { cells: [...r.cells].map((c) => c.textContent), branch: r.getAttribute("data-gl"), top: box.top, height: box.height, bottom: box.bottom };
      }),
      message: document.querySelector(".anzeige-meldung").textContent,
      height: window.innerHeight,
      width: document.documentElement.scrollWidth,
      viewportWidth: window.innerWidth,
    };
  });

async function axeViolations(tab, axeSource) {
  await tab.evaluate(axeSource);
  const result = await tab.evaluate(
    (tags) => window.axe.run(document, { runOnly: { type: "tag", values: tags }, preload: false }),
    axeTags,
  );
  return result.violations.map((v) => `${v.id}: ${v.help} at ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

async function keep(tab, name) {
  if (!screenshots) return;
  fs.mkdirSync(screenshots, { recursive: true });
  await tab.screenshot({ path: path.join(screenshots, `${name}.png`) });
}

const oneRound = ["ak-12-weiblich/1", "ak-12-weiblich/2", "ak-13-14-maennlich/1", "offene-klasse/1", "handy"];

async function scoreboard(browser, axeSource) {
  const served = path.join(work, "served");
  writeSite(version(1), served);
  const server = await serve(served);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  try {
    for (const viewport of [{ width: 1920, height: 1080 }, { width: 1280, height: 720 }]) {
      const where = `${viewport.width}x${viewport.height}`;
      const problems = [];
      const tab = await openTab(browser, origin, problems, viewport);
      await tab.goto(`${origin}anzeige.html?sekunden=1`, { waitUntil: "load" });
      // Every screen in order, then the round again.
      const seen = await screensShown(tab, oneRound.length + 1, 15000);
      const keys = seen.map((s) => s.key);
      check(same(keys, [...oneRound, oneRound[0]]), `${where}: screens ${keys.join(", ")}`);
      for (const key of ["ak-12-weiblich/1", "handy"]) {
        await tab.keyboard.press(" ");  // held
        while ((await screenKey(tab)) !== key) await tab.keyboard.press("ArrowRight");
        const now = await screenNow(tab);
        check(now.width <= now.viewportWidth, `${where} ${key}: ${now.width} px wide`);
        if (key !== "handy") {
          check(now.rows.length === 12, `${where}: ${now.rows.length} rows on the first screen, not 12`);
          for (const row of now.rows) {
            check(row.height >= now.height / 20, `${where}: a row ${row.height} px high, less than 1/20 of ${now.height}`);
            check(row.bottom <= now.height, `${where}: a row below the screen (${row.bottom} of ${now.height})`);
          }
          check(now.heading === "AK 12 weiblich (1/2)", `${where}: heading ${now.heading}`);
        }
        for (const v of await axeViolations(tab, axeSource)) fail(`${where} ${key}: ${v}`);
        await keep(tab, `anzeige-${where}-${key.replace("/", "-")}`);
        if (key === "handy" && viewport.width === 1920) {
          const picture = path.join(work, "handy.png");
          await tab.screenshot({ path: picture });
          check(same(codesIn(picture), [siteUrl]), `${where}: the scoreboard's QR code reads ${codesIn(picture)}`);
        }
        await tab.keyboard.press(" ");  // on again
      }
      for (const problem of problems) fail(`${where}: ${problem}`);
      await tab.close();
    }

    const viewport = { width: 1920, height: 1080 };
    const cases = [
      // sekunden: the time between two screens.
      { query: "sekunden=2", screens: oneRound.slice(0, 3), gap: [1700, 2900] },
      // ak: these age classes in the competition's order, and the names not found said.
      {
        query: "sekunden=1&ak=offene-klasse,gibt-es-nicht,ak-12-weiblich",
        screens: ["ak-12-weiblich/1", "ak-12-weiblich/2", "offene-klasse/1", "handy", "ak-12-weiblich/1"],
        message: "Nicht gefunden: gibt-es-nicht",
      },
      // None known: every age class, and the line.
      { query: "sekunden=1&ak=xyz", screens: [...oneRound, oneRound[0]], message: "Nicht gefunden: xyz" },
      // gl: only that branch's rows (seven; five of the first age class leave one screen).
      { query: "sekunden=1&gl=GSD", screens: ["ak-12-weiblich/1", "ak-13-14-maennlich/1", "offene-klasse/1", "handy"], branch: "gsd" },
      { query: "sekunden=0&ak=", screens: oneRound.slice(0, 2), gap: [7000, 9500] },
    ];
    for (const c of cases) {
      const problems = [];
      const tab = await openTab(browser, origin, problems, viewport);
      await tab.goto(`${origin}anzeige.html?${c.query}`, { waitUntil: "load" });
      const branchRows = [];
      const seen = [];
      const start = Date.now();
      let last = null;
      while (seen.length < c.screens.length && Date.now() - start < 30000) {
        const key = await screenKey(tab);
        if (key !== last && key !== null) {
          seen.push({ key, at: Date.now() });
          last = key;
          if (c.branch) branchRows.push(...(await screenNow(tab)).rows.map((r) => r.branch));
        }
        await sleep(50);
      }
      const keys = seen.map((s) => s.key);
      check(same(keys, c.screens), `?${c.query}: screens ${keys.join(", ")}, not ${c.screens.join(", ")}`);
      if (c.gap) {
        const gap = seen[seen.length - 1].at - seen[seen.length - 2].at;
        check(gap >= c.gap[0] && gap <= c.gap[1], `?${c.query}: ${gap} ms between two screens`);
      }
      const now = await screenNow(tab);
      check(now.message === (c.message || ""), `?${c.query}: the line reads "${now.message}"`);
      if (c.branch) check(branchRows.length === 7 && branchRows.every((b) => b === c.branch), `?${c.query}: rows of ${branchRows.join(", ")}`);
      for (const problem of problems) fail(`?${c.query}: ${problem}`);
      await tab.close();
    }
  } finally {
    server.close();
  }
  await followsTheLiveSite(browser);
}

// A watching converter's site is live: when it publishes the next version,
// the changed age class shows it the next time it comes round, without a
// reload of the page.
async function followsTheLiveSite(browser) {
  const live = path.join(work, "live");
  const out = path.join(work, "out");
  fs.mkdirSync(live);
  const input = path.join(live, "halle.erg");
  fs.copyFileSync(version(1), input);
  const watcher = spawn(convert, ["--watch", "--settle", "100", "--format", "web", "--site-url", siteUrl, "--output-dir", out, input], {
    env: siteEnv,
    stdio: ["ignore", "pipe", "pipe"],
  });
  let said = "";
  watcher.stdout.on("data", (d) => (said += d));
  watcher.stderr.on("data", (d) => (said += d));
  const published = async (count) => {
    const start = Date.now();
    while (said.split("\n").filter((l) => l.includes("halle.erg: web")).length < count && Date.now() - start < 20000) await sleep(100);
  };
  const server = await serve(path.join(out, "halle"));
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const problems = [];
  try {
    await published(1);
    const stand = JSON.parse(fs.readFileSync(path.join(out, "halle", "stand.json"), "utf8"));
    check(stand.live === true && stand.refreshSeconds > 0, `the watching converter's site is not live: ${JSON.stringify(stand).slice(0, 120)}`);
    const tab = await openTab(browser, origin, problems, { width: 1920, height: 1080 });
    await tab.goto(`${origin}anzeige.html?sekunden=1&ak=ak-13-14-maennlich`, { waitUntil: "load" });
    const firstName = async () => (await screenNow(tab)).rows.map((r) => r.cells[1])[0];
    check((await firstName()) === "Name16", `before the new version the first is ${await firstName()}`);
    // The timing program writes its file anew.
    fs.copyFileSync(version(2), `${input}.neu`);
    fs.renameSync(`${input}.neu`, input);
    await published(2);
    const start = Date.now();
    let shown = await firstName();
    while (shown !== "Name19" && Date.now() - start < (stand.refreshSeconds + 10) * 1000) {
      await sleep(200);
      if ((await screenKey(tab)) === "ak-13-14-maennlich/1") shown = await firstName();
    }
    check(shown === "Name19", `the new version is not shown: the first is still ${shown}; the converter said: ${said}`);
    const loads = await tab.evaluate(() => performance.getEntriesByType("navigation").length);
    check(loads === 1, "the page was loaded again");
    await tab.close();
  } finally {
    server.close();
    watcher.kill("SIGTERM");
    await new Promise((resolve) => watcher.once("exit", resolve));
  }
  for (const problem of problems) fail(`live site: ${problem}`);
}

// The site's codes: the index on the screen, every page on paper.
async function siteCodes(browser, axeSource) {
  const folder = writeSite(version(1), path.join(work, "site"));
  // The codes are inline SVG: the pages stay valid.
  const validator = await siteValidator();
  for (const page of fs.readdirSync(folder).filter((f) => f.endsWith(".html"))) {
    const report = await validator.validateFile(path.join(folder, page));
    for (const result of report.results)
      for (const m of result.messages) fail(`${page}:${m.line}:${m.column} ${m.ruleId}: ${m.message}`);
  }
  const folderUrl = pathToFileURL(folder).href + "/";
  const tab = await browser.newPage();
  await tab.setViewport({ width: 1280, height: 900 });
  await tab.goto(`${folderUrl}index.html`, { waitUntil: "load" });
  // The overview shows its code on the screen: still axe clean, in either scheme, also at 360 px.
  for (const scheme of ["light", "dark"])
    for (const width of [1280, 360]) {
      await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
      await tab.setViewport({ width, height: 900 });
      for (const v of await axeViolations(tab, axeSource)) fail(`index.html ${width} px ${scheme}: ${v}`);
      const wide = await tab.evaluate(() => document.documentElement.scrollWidth);
      check(wide <= width, `index.html at ${width} px: ${wide} px wide`);
    }
  await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "light" }]);
  await tab.setViewport({ width: 1280, height: 900 });
  const picture = path.join(work, "index.png");
  await tab.screenshot({ path: picture, fullPage: true });
  check(same(codesIn(picture), [siteUrl]), `index.html on the screen: codes ${codesIn(picture)}`);
  const pages = [["index.html", siteUrl], ["anzeige.html", siteUrl], ...classes.map((c) => [`${c}.html`, pageAddress(c)])];
  for (const [page, address] of pages) {
    await tab.goto(folderUrl + page, { waitUntil: "load" });
    // On the screen only the index shows it; on paper every page.
    const onScreen = await tab.evaluate(() => [...document.querySelectorAll(".qr")].some((f) => f.getClientRects().length > 0));
    check(onScreen === (page === "index.html"), `${page}: the QR code ${onScreen ? "is" : "is not"} on the screen`);
    const pdf = path.join(work, `${page}.pdf`);
    await tab.pdf({ path: pdf, format: "A4" });
    const found = codesOfPdf(pdf, page.replace(".html", "-papier")).flat();
    check(same(found, [address]), `${page} printed: codes ${JSON.stringify(found)}, not ${address}`);
  }
  await tab.close();
}

const mode = process.argv[2];
if (mode !== "qr" && mode !== "scoreboard") {
  console.log("usage: node check-hall.mjs qr|scoreboard");
  process.exit(2);
}
process.chdir(here);
if (mode === "qr") {
  printLayoutCodes();
  await withChromium(work, fail, siteCodes);
} else {
  await withChromium(work, fail, scoreboard);
}
finish();
