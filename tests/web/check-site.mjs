// Checks the results web site the converter writes, from outside, on the
// example files and on fixtures with markup in every text.
//   node check-site.mjs validate   HTML validator, files, links, same bytes
//                                  twice, the old site kept when writing fails
//   node check-site.mjs browser    headless Chromium: axe-core (WCAG 2.1 A/AA)
//                                  at 1280 and 360 px in light and dark, no
//                                  sideways scrolling, no request outside the
//                                  folder, markup shown as text, every cell the
//                                  grid's text, sorting and search
// Exit 0 passed, 1 failed, 77 skipped (Chromium cannot start here).
// VIVURE_WEB_SCREENSHOTS=FOLDER keeps screenshots of every page.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { axeTags, withChromium } from "./chromium.mjs";
import { siteValidator } from "./validator.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set (the test runs from CTest)`);
  return value;
};
const convert = env("VIVURE_CONVERT");
const makeFixtures = env("VIVURE_MAKE_WEB_FIXTURES");
const gridTexts = env("VIVURE_WEB_GRID_TEXTS");
const examples = env("VIVURE_EXAMPLES");

// 25.12.2026, 14:03 in UTC.
const epoch = "1798207380";
const stand = "Stand: 25.12.2026, 14:03 Uhr";
const siteEnv = { ...process.env, SOURCE_DATE_EPOCH: epoch, TZ: "UTC" };

const failures = [];
const fail = (text) => {
  failures.push(text);
  console.log(`FAIL ${text}`);
};
const check = (ok, text) => {
  if (!ok) fail(text);
};

function finish() {
  if (failures.length) {
    console.log(`${failures.length} failure(s)`);
    process.exit(1);
  }
  console.log("all checks passed");
  process.exit(0);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), "vivure-web-"));
process.on("exit", () => fs.rmSync(work, { recursive: true, force: true }));

function inputs() {
  const fixtures = path.join(work, "fixtures");
  fs.mkdirSync(fixtures);
  execFileSync(makeFixtures, [fixtures], { stdio: "inherit" });
  const files = [];
  for (const folder of [fixtures, examples])
    for (const name of fs.readdirSync(folder).sort())
      if (name.toLowerCase().endsWith(".erg")) files.push(path.join(folder, name));
  return files;
}

function writeSite(input, output) {
  const run = spawnSync(convert, ["--format", "web", input, output], { env: siteEnv, encoding: "utf8" });
  if (run.status !== 0) fail(`${path.basename(input)}: the converter ended with ${run.status}: ${run.stderr}`);
  return run;
}

function buildSites() {
  const sites = [];
  for (const input of inputs()) {
    const base = path.basename(input, path.extname(input));
    const folder = path.join(work, "sites", base);
    fs.mkdirSync(path.dirname(folder), { recursive: true });
    writeSite(input, folder);
    sites.push({ input, base, folder });
  }
  return sites;
}

const pagesOf = (folder) => fs.readdirSync(folder).filter((f) => f.endsWith(".html")).sort();

function filesOf(folder) {
  const files = {};
  for (const name of fs.readdirSync(folder).sort()) files[name] = fs.readFileSync(path.join(folder, name));
  return files;
}

function hrefsOf(html) {
  return [...html.matchAll(/\s(?:href|src)="([^"]*)"/g)].map((m) => m[1]);
}

const ownFiles = ["index.html", "anzeige.html", "style.css", "tabelle.js", "ergebnisse.json", "stand.json", "neueste.json"];
const readJson = (folder, name) => JSON.parse(fs.readFileSync(path.join(folder, name), "utf8"));

// stand.json names every age class's data file, in the order of the
// overview, with the hash and counts the file itself holds.
function checkVersionFile(site, ageClassPages) {
  let stand;
  try {
    stand = readJson(site.folder, "stand.json");
  } catch (error) {
    fail(`${site.base}: stand.json is no JSON: ${error.message}`);
    return;
  }
  check(stand.format === "vivure-site-stand" && stand.formatVersion === 1, `${site.base}: stand.json format ${stand.format}`);
  check(/^[0-9a-f]{16}$/.test(stand.version), `${site.base}: stand.json version ${stand.version}`);
  check(stand.live === false && stand.refreshSeconds === 0, `${site.base}: a site written once is live`);
  check(
    JSON.stringify(stand.ageClasses.map((c) => `${c.id}.html`).sort()) === JSON.stringify(ageClassPages),
    `${site.base}: stand.json names ${stand.ageClasses.map((c) => c.id).join(", ")}`,
  );
  for (const entry of stand.ageClasses) {
    const file = readJson(site.folder, `${entry.id}.json`);
    check(file.format === "vivure-site-class" && file.id === entry.id, `${site.base}/${entry.id}.json: format or id`);
    check(file.hash === entry.hash, `${site.base}/${entry.id}.json: hash ${file.hash}, stand.json says ${entry.hash}`);
    check(file.counted === entry.counted && file.participants === entry.participants, `${site.base}/${entry.id}.json: counts`);
    check(file.table.rows.length === file.participants, `${site.base}/${entry.id}.json: ${file.table.rows.length} rows`);
  }
  const newest = readJson(site.folder, "neueste.json");
  check(newest.format === "vivure-site-newest" && Array.isArray(newest.results), `${site.base}: neueste.json`);
}

async function validate(sites) {
  const validator = await siteValidator();
  for (const site of sites) {
    const names = fs.readdirSync(site.folder).sort();
    const pages = pagesOf(site.folder);
    const ageClassPages = pages.filter((p) => p !== "index.html" && p !== "anzeige.html");
    for (const name of ownFiles) check(names.includes(name), `${site.base}: ${name} is missing`);
    // Beside the pages: each age class's data file, named after its page.
    const dataFiles = names.filter((n) => n.endsWith(".json") && !ownFiles.includes(n));
    check(
      JSON.stringify(dataFiles) === JSON.stringify(ageClassPages.map((p) => p.replace(/\.html$/, ".json")).sort()),
      `${site.base}: data files ${dataFiles.join(", ")} are not one per age-class page`,
    );
    check(names.length === ageClassPages.length + dataFiles.length + ownFiles.length, `${site.base}: unexpected files ${names.join(", ")}`);
    checkVersionFile(site, ageClassPages);
    for (const page of ageClassPages)
      check(/^[a-z0-9-]+\.html$/.test(page), `${site.base}: page name ${page} holds more than [a-z0-9-]`);
    const expected = JSON.parse(execFileSync(gridTexts, [site.input], { encoding: "utf8" }));
    check(
      JSON.stringify(Object.keys(expected).sort()) === JSON.stringify(ageClassPages),
      `${site.base}: pages ${ageClassPages.join(", ")} are not one per age class`,
    );
    try {
      JSON.parse(fs.readFileSync(path.join(site.folder, "ergebnisse.json"), "utf8"));
    } catch (error) {
      fail(`${site.base}: ergebnisse.json is no JSON: ${error.message}`);
    }
    for (const page of pages) {
      const file = path.join(site.folder, page);
      const report = await validator.validateFile(file);
      for (const result of report.results)
        for (const m of result.messages)
          fail(`${site.base}/${page}:${m.line}:${m.column} ${m.ruleId}: ${m.message}`);
      const html = fs.readFileSync(file, "utf8");
      check(html.includes(`<p>${stand}</p>`), `${site.base}/${page}: no "${stand}"`);
      check(!/<style|<[^>]*\s(style|on[a-z]+)=/i.test(html), `${site.base}/${page}: inline style or handler`);
      check(/<script\b/.test(html) === (page !== "index.html"), `${site.base}/${page}: script where none belongs`);
      for (const href of hrefsOf(html)) {
        check(/^[a-z0-9-]+\.(html|css|js)$/.test(href), `${site.base}/${page}: link ${href} is not to a file of the site`);
        check(names.includes(href), `${site.base}/${page}: link ${href} leads nowhere`);
      }
      if (page === "index.html") {
        check(hrefsOf(html).includes("anzeige.html"), `${site.base}: the index does not link the scoreboard`);
        const links = hrefsOf(html).filter((h) => h.endsWith(".html") && h !== "anzeige.html");
        check(
          JSON.stringify([...links].sort()) === JSON.stringify(ageClassPages),
          `${site.base}: the index links ${links.join(", ")}, not exactly the age-class pages`,
        );
        // Links in the competition's order, which is that of the JSON export.
        check(JSON.stringify(links) === JSON.stringify(Object.keys(expected)), `${site.base}: index links out of order`);
      }
    }
  }

  // The same input gives the same bytes, also in another run.
  for (const site of sites) {
    const again = path.join(work, "again", site.base);
    fs.mkdirSync(path.dirname(again), { recursive: true });
    writeSite(site.input, again);
    const first = filesOf(site.folder);
    const second = filesOf(again);
    check(JSON.stringify(Object.keys(first)) === JSON.stringify(Object.keys(second)), `${site.base}: other files twice`);
    for (const name of Object.keys(first))
      check(second[name] && first[name].equals(second[name]), `${site.base}/${name}: other bytes the second time`);
  }

  // --output-dir puts every input into a folder of its base name.
  const dir = path.join(work, "dir");
  fs.mkdirSync(dir);
  const some = sites.slice(0, 2);
  const run = spawnSync(convert, ["--format", "web", "--output-dir", dir, ...some.map((s) => s.input)], {
    env: siteEnv,
    encoding: "utf8",
  });
  check(run.status === 0, `--output-dir: status ${run.status}: ${run.stderr}`);
  for (const site of some)
    check(fs.existsSync(path.join(dir, site.base, "index.html")), `--output-dir: no ${site.base}/index.html`);
  check(
    JSON.stringify(fs.readdirSync(dir).sort()) === JSON.stringify(some.map((s) => s.base).sort()),
    `--output-dir: left ${fs.readdirSync(dir).join(", ")}`,
  );

  // Writing fails past a file size limit: the old site stays byte for byte,
  // the user is told, nothing is left beside it.
  const site = sites[0];
  const target = path.join(work, "kept");
  writeSite(sites[1].input, target);
  fs.writeFileSync(path.join(target, "eigene-datei.txt"), "vom Verein");
  const before = filesOf(target);
  const limited = spawnSync("sh", ["-c", 'trap "" XFSZ; ulimit -f 2; exec "$0" --format web "$1" "$2"', convert, site.input, target], {
    env: siteEnv,
    encoding: "utf8",
  });
  check(limited.status === 1, `failed write: status ${limited.status}`);
  check(limited.stderr.includes("Fehler beim Speichern der Datei."), `failed write: message was ${limited.stderr}`);
  const after = filesOf(target);
  check(JSON.stringify(Object.keys(before)) === JSON.stringify(Object.keys(after)), "failed write: the old site changed");
  for (const name of Object.keys(before))
    check(after[name] && before[name].equals(after[name]), `failed write: ${name} changed`);
  check(
    JSON.stringify(fs.readdirSync(work).filter((n) => n.startsWith("."))) === "[]",
    `failed write: left ${fs.readdirSync(work).join(", ")}`,
  );
}

// ---- in the browser ----

const widths = [1280, 360];
const schemes = ["light", "dark"];

// A page that logs every request outside the site and every refusal of the
// security policy, and lets nothing outside through.
async function openPage(browser, folderUrl, problems) {
  const page = await browser.newPage();
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    const url = request.url();
    if (url.startsWith(folderUrl)) {
      request.continue();
    } else {
      problems.push(`request outside the folder: ${url}`);
      request.abort();
    }
  });
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
  await page.evaluateOnNewDocument(() => {
    document.addEventListener("securitypolicyviolation", (e) => {
      console.error(`refused by the policy: ${e.violatedDirective} ${e.blockedURI}`);
    });
  });
  return page;
}

async function cellTexts(page) {
  return page.evaluate(() => {
    const table = document.querySelector("table.ergebnis");
    if (!table) return null;
    const rows = [...table.tHead.rows, ...table.tBodies[0].rows];
    return rows.map((row) => [...row.cells].map((cell) => cell.textContent));
  });
}

async function checkPage(browser, axeSource, site, page, expected, screenshots) {
  const folderUrl = pathToFileURL(site.folder).href + "/";
  const url = folderUrl + page;
  const where = `${site.base}/${page}`;
  for (const scheme of schemes) {
    for (const width of widths) {
      const problems = [];
      const tab = await openPage(browser, folderUrl, problems);
      await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
      await tab.setViewport({ width, height: 900 });
      await tab.goto(url, { waitUntil: "load" });
      const size = await tab.evaluate(() => ({
        document: document.documentElement.scrollWidth,
        body: document.body.scrollWidth,
        viewport: window.innerWidth,
      }));
      check(size.document <= width && size.body <= width, `${where} at ${width} px: page ${size.document} px wide`);
      await tab.evaluate(axeSource);
      const result = await tab.evaluate(
        // No preload: axe would fetch the style sheet itself, which the
        // policy refuses (the page has the sheet all the same).
        (tags) => window.axe.run(document, { runOnly: { type: "tag", values: tags }, preload: false }),
        axeTags,
      );
      for (const v of result.violations)
        fail(`${where} ${width} px ${scheme}: ${v.id} (${v.impact}): ${v.help} at ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
      if (screenshots) {
        fs.mkdirSync(screenshots, { recursive: true });
        await tab.screenshot({ path: path.join(screenshots, `${site.base}-${page}-${width}-${scheme}.png`), fullPage: true });
      }
      for (const problem of problems) fail(`${where} at ${width} px: ${problem}`);
      await tab.close();
    }
  }

  // What the page holds as the browser reads it: markup in the model's
  // texts is text, never an element; the cells are the grid's texts.
  const problems = [];
  const tab = await openPage(browser, folderUrl, problems);
  await tab.goto(url, { waitUntil: "load" });
  const elements = await tab.evaluate(() => ({
    scripts: document.scripts.length,
    foreign: document.querySelectorAll("img, svg, b, i, iframe, object, embed, style, [onerror], [onload]").length,
    title: document.title,
  }));
  check(elements.scripts === (page === "index.html" ? 0 : 1), `${where}: ${elements.scripts} script elements`);
  check(elements.foreign === 0, `${where}: an element made from a model text`);
  if (site.base === "markup" && page === "index.html")
    check(elements.title.startsWith('<script>alert("Titel")</script> & \'Poka'), `${where}: title reads ${elements.title}`);
  if (page !== "index.html" && page !== "anzeige.html") {
    const texts = await cellTexts(tab);
    check(JSON.stringify(texts) === JSON.stringify(expected[page]), `${where}: cells differ from the grid:\n  page ${JSON.stringify(texts)}\n  grid ${JSON.stringify(expected[page])}`);
  }
  for (const problem of problems) fail(`${where}: ${problem}`);
  await tab.close();
}

// The script only adds: without it every row is there; with it a heading
// sorts (by keyboard too) and the search narrows the rows.
async function checkScript(browser, site, page, expected) {
  const folderUrl = pathToFileURL(site.folder).href + "/";
  const where = `${site.base}/${page}`;
  const problems = [];
  const bare = await openPage(browser, folderUrl, problems);
  await bare.setJavaScriptEnabled(false);
  await bare.goto(folderUrl + page, { waitUntil: "load" });
  check(JSON.stringify(await cellTexts(bare)) === JSON.stringify(expected[page]), `${where}: without script not every cell`);
  await bare.close();

  const tab = await openPage(browser, folderUrl, problems);
  await tab.goto(folderUrl + page, { waitUntil: "load" });
  const heads = expected[page][0];
  const total = heads.indexOf("GesPkt");
  const nameColumn = Math.max(heads.indexOf("Name"), heads.indexOf("Mannschaft"));
  const numberOf = (t) => (t.trim() === "" ? null : Number(t.replace(",", ".")));
  const column = async (c) => (await cellTexts(tab)).slice(1).map((row) => row[c]);

  // By keyboard: Tab to the heading's button, Enter.
  await tab.focus(`thead th:nth-child(${total + 1}) button`);
  await tab.keyboard.press("Enter");
  let sort = await tab.$eval(`thead th:nth-child(${total + 1})`, (th) => th.getAttribute("aria-sort"));
  check(sort === "ascending", `${where}: aria-sort after one press is ${sort}`);
  const ascending = (await column(total)).map(numberOf).filter((v) => v !== null);
  check(ascending.every((v, i) => i === 0 || ascending[i - 1] <= v), `${where}: not ascending: ${ascending}`);
  await tab.click(`thead th:nth-child(${total + 1}) button`);
  sort = await tab.$eval(`thead th:nth-child(${total + 1})`, (th) => th.getAttribute("aria-sort"));
  check(sort === "descending", `${where}: aria-sort after a second click is ${sort}`);
  const descending = (await column(total)).map(numberOf).filter((v) => v !== null);
  check(descending.every((v, i) => i === 0 || descending[i - 1] >= v), `${where}: not descending: ${descending}`);
  const others = await tab.$$eval("thead th[aria-sort]", (ths) => ths.length);
  check(others === 1, `${where}: ${others} headings carry aria-sort`);

  const names = expected[page].slice(1).map((row) => row[nameColumn]);
  const wanted = names.find((n) => n.trim().length > 2).trim().slice(0, 3);
  await tab.type("#suche", wanted.toLowerCase());
  const visible = await tab.$$eval("tbody tr", (rows) => rows.filter((r) => !r.hidden).map((r) => r.cells.length));
  const matching = expected[page].slice(1).filter((row) =>
    heads.some((h, c) => ["Name", "Vorname", "Mannschaft", "Glied."].includes(h) && row[c].toLocaleLowerCase("de").includes(wanted.toLocaleLowerCase("de"))),
  );
  check(visible.length === matching.length && visible.length > 0, `${where}: search "${wanted}" shows ${visible.length}, not ${matching.length}`);
  const status = await tab.$eval('[role="status"]', (p) => p.textContent);
  check(status === `${matching.length} von ${names.length} Zeilen`, `${where}: search status reads "${status}"`);

  // On paper: no navigation, no search, the heading row on every sheet.
  const pdf = path.join(work, "druck.pdf");
  fs.writeFileSync(pdf, await tab.pdf({ format: "A4", landscape: true }));
  const sheets = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" }).split("\f").filter((t) => t.trim());
  check(!sheets[0].includes("Übersicht:") && !sheets[0].includes("Suche nach"), `${where}: printed with navigation or search`);
  mostSheets = Math.max(mostSheets, sheets.length);
  sheets.forEach((sheet, i) => {
    const firstLine = sheet.split("\n").find((line) => line.trim()) || "";
    const footerAlone = i === sheets.length - 1 && firstLine.trim().startsWith("Stand:");
    if (i > 0 && !footerAlone) check(firstLine.includes(heads[0]) && firstLine.includes(heads[1]), `${where}: sheet ${i + 1} begins with "${firstLine.trim()}", not the headings`);
  });
  for (const problem of problems) fail(`${where} (script): ${problem}`);
  await tab.close();
}

let mostSheets = 0;

async function browser(sites) {
  const screenshots = process.env.VIVURE_WEB_SCREENSHOTS;
  await withChromium(work, fail, async (chromium, axeSource) => {
    for (const site of sites) {
      const expected = JSON.parse(execFileSync(gridTexts, [site.input], { encoding: "utf8" }));
      for (const page of pagesOf(site.folder)) await checkPage(chromium, axeSource, site, page, expected, screenshots);
      // The longest page: it also prints on more than one sheet.
      const longest = Object.keys(expected).reduce((a, p) => (!a || expected[p].length > expected[a].length ? p : a), null);
      if (longest && expected[longest].length > 3) await checkScript(chromium, site, longest, expected);
    }
  });
  check(mostSheets > 1, "no checked page was long enough to print on two sheets");
}

const mode = process.argv[2];
if (mode !== "validate" && mode !== "browser") {
  console.log("usage: node check-site.mjs validate|browser");
  process.exit(2);
}
process.chdir(here);
const sites = buildSites();
if (mode === "validate") await validate(sites);
else await browser(sites);
finish();
