// Checks the results web site the converter writes, from outside, on the
// example files and on fixtures with markup in every text.
//   node check-site.mjs validate   HTML validator, files, data files, links,
//                                  same bytes twice, the old site kept when
//                                  writing fails
//   node check-site.mjs browser    headless Chromium: axe-core (WCAG 2.1 A/AA)
//                                  at 1280 and 360 px in light and dark, no
//                                  sideways scrolling on any page, no request
//                                  outside the folder, markup shown as text,
//                                  every cell the grid's text under the
//                                  disciplines' names, cards on a phone,
//                                  sorting and search as the viewer's, every
//                                  heading and cell on paper
// Exit 0 passed, 1 failed, 77 skipped (Chromium cannot start here).
// VIVURE_WEB_SCREENSHOTS=FOLDER keeps screenshots of every page.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { openGuardedPage } from "./browser.mjs";
import { axeTags, withChromium } from "./chromium.mjs";
import { siteValidator } from "./validator.mjs";
import { check, env, fail, finish } from "./outcome.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const convert = env("VIVURE_CONVERT");
const makeFixtures = env("VIVURE_MAKE_WEB_FIXTURES");
const gridTexts = env("VIVURE_WEB_GRID_TEXTS");
const examples = env("VIVURE_EXAMPLES");

// 25.12.2026, 14:03 in UTC.
const epoch = "1798207380";
const standText = "Stand: 25.12.2026, 14:03 Uhr";
const siteEnv = { ...process.env, SOURCE_DATE_EPOCH: epoch, TZ: "UTC" };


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

// The overview and the scoreboard, beside the pages of age classes, branches and heats.
const ownPages = ["index.html", "anzeige.html"];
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

// The pages of a site by kind: the age classes' (as the grid names them,
// in the competition's order) and the others, each branch's and each
// discipline's heats.
function pageKinds(site) {
  const expected = JSON.parse(execFileSync(gridTexts, [site.input], { encoding: "utf8" }));
  const classPages = Object.keys(expected);
  const others = pagesOf(site.folder).filter((p) => !ownPages.includes(p) && !classPages.includes(p));
  return { expected, classPages, others };
}

// Links in the order they first appear; a card repeats its row's.
const firstLinks = (html) => [...new Set(hrefsOf(html).filter((h) => h.endsWith(".html")))];

async function validate(sites) {
  const validator = await siteValidator();
  for (const site of sites) {
    const names = fs.readdirSync(site.folder).sort();
    const pages = pagesOf(site.folder);
    const { expected, classPages, others } = pageKinds(site);
    for (const name of ownFiles) check(names.includes(name), `${site.base}: ${name} is missing`);
    for (const page of pages)
      check(/^[a-z0-9-]+\.html$/.test(page), `${site.base}: page name ${page} holds more than [a-z0-9-]`);
    check(
      classPages.every((p) => pages.includes(p)),
      `${site.base}: pages ${pages.join(", ")} are not one per age class ${classPages.join(", ")}`,
    );
    check(
      others.every((p) => /^(gliederung|laeufe)(-[a-z0-9-]+)?\.html$/.test(p)),
      `${site.base}: pages beside the age classes' are not the branches' and heats': ${others.join(", ")}`,
    );
    // Beside the pages: each age class's data file, named after its page.
    const dataFiles = names.filter((n) => n.endsWith(".json") && !ownFiles.includes(n));
    check(
      JSON.stringify(dataFiles) === JSON.stringify(classPages.map((p) => p.replace(/\.html$/, ".json")).sort()),
      `${site.base}: data files ${dataFiles.join(", ")} are not one per age-class page`,
    );
    check(names.length === pages.length + dataFiles.length + ownFiles.filter((n) => !ownPages.includes(n)).length, `${site.base}: unexpected files ${names.join(", ")}`);
    checkVersionFile(site, [...classPages].sort());
    const stand = readJson(site.folder, "stand.json");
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
      check(html.includes(`<p>${standText}</p>`), `${site.base}/${page}: no "${standText}"`);
      check(!/<style|<[^>]*\s(style|on[a-z]+)=/i.test(html), `${site.base}/${page}: inline style or handler`);
      // Every page has its one script, which follows the version the page names.
      check((html.match(/<script\b/g) || []).length === 1 && html.includes('<script src="tabelle.js" defer></script>'), `${site.base}/${page}: not the one script`);
      check(html.includes(`<body data-version="${stand.version}"`), `${site.base}/${page}: not the version of stand.json`);
      check(!html.includes("data-intervall="), `${site.base}/${page}: a site written once asks for new versions`);
      for (const href of hrefsOf(html)) {
        check(/^[a-z0-9-]+\.(html|css|js)$/.test(href), `${site.base}/${page}: link ${href} is not to a file of the site`);
        check(names.includes(href), `${site.base}/${page}: link ${href} leads nowhere`);
      }
      // Every branch cell leads to the branch's page.
      for (const m of html.matchAll(/<td><a href="([^"]*)" title="[^"]*">/g))
        check(others.includes(m[1]) && m[1].startsWith("gliederung"), `${site.base}/${page}: a branch cell leads to ${m[1]}`);
    }
    // The overview leads to every other page; the age classes in the competition's order.
    const links = firstLinks(fs.readFileSync(path.join(site.folder, "index.html"), "utf8"));
    check(
      JSON.stringify([...links].sort()) === JSON.stringify(pages.filter((p) => p !== "index.html")),
      `${site.base}: the index links ${links.join(", ")}, not every page`,
    );
    check(
      JSON.stringify(links.filter((l) => classPages.includes(l))) === JSON.stringify(classPages),
      `${site.base}: index links out of order`,
    );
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
// The results table as the browser reads it, in column order: the
// disciplines' names over their columns, each column's heading, and the
// rows' texts.
async function tableOf(page) {
  return page.evaluate(() => {
    const table = document.querySelector("table.ergebnis");
    if (!table) return null;
    const head = table.tHead.rows;
    const columns = [];
    const slots = [];
    for (const th of head[0].cells) {
      if (th.getAttribute("scope") === "colgroup") {
        for (let i = 0; i < th.colSpan; i += 1) {
          slots.push(columns.length);
          columns.push({ group: th.textContent });
        }
      } else {
        columns.push({ group: "", heading: th.textContent, rowSpan: th.rowSpan });
      }
    }
    if (head[1]) [...head[1].cells].forEach((th, i) => (columns[slots[i]].heading = th.textContent));
    return {
      groups: columns.map((c) => c.group),
      headings: columns.map((c) => c.heading),
      twoRows: !head[1] || columns.every((c) => c.group || c.rowSpan === 2),
      rows: [...table.tBodies[0].rows].map((row) => [...row.cells].map((cell) => cell.textContent)),
    };
  });
}

// The headings the page puts under a discipline's name for the grid's "Zeit1", "Abz1", ...
const siteHeading = (grid) =>
  grid.replace(/^(Zeit|Abz|Pkt|Lauf|Bahn)[1-5]$/, (_, word) => ({ Zeit: "Zeit", Abz: "Abz.", Pkt: "Pkt.", Lauf: "Lauf", Bahn: "Bahn" })[word]);

// What the JSON export names an age class's disciplines, for the group row.
function disciplineNames(site) {
  const data = readJson(site.folder, "ergebnisse.json");
  return data.ageClasses.map((c) =>
    c.disciplines.map((d) => (d.name.trim() === "" ? `Disziplin ${d.number}` : d.name)),
  );
}

function checkTable(where, table, grid, disciplines) {
  const heads = grid[0];
  check(JSON.stringify(table.rows) === JSON.stringify(grid.slice(1)), `${where}: cells differ from the grid:\n  page ${JSON.stringify(table.rows)}\n  grid ${JSON.stringify(grid.slice(1))}`);
  check(JSON.stringify(table.headings) === JSON.stringify(heads.map(siteHeading)), `${where}: headings ${JSON.stringify(table.headings)} for the grid's ${JSON.stringify(heads)}`);
  const groups = heads.map((h) => {
    const m = /^(Zeit|Abz|Pkt|Lauf|Bahn)([1-5])$/.exec(h);
    return m ? disciplines[Number(m[2]) - 1] : "";
  });
  check(JSON.stringify(table.groups) === JSON.stringify(groups), `${where}: discipline names ${JSON.stringify(table.groups)}, not ${JSON.stringify(groups)}`);
  check(table.twoRows, `${where}: a heading outside the groups is not two rows high`);
}

async function checkPage(browser, axeSource, site, page, kind, screenshots) {
  const folderUrl = pathToFileURL(site.folder).href + "/";
  const url = folderUrl + page;
  const where = `${site.base}/${page}`;
  // Every page at both widths; axe on every kind of page at least once.
  for (const scheme of schemes) {
    for (const width of widths) {
      if (!kind.axe && (scheme === "dark" || width === 1280)) continue;
      const problems = [];
      const tab = await openGuardedPage(browser, folderUrl, problems);
      await tab.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
      await tab.setViewport({ width, height: 900 });
      await tab.goto(url, { waitUntil: "load" });
      const size = await tab.evaluate(() => {
        // Nothing wider than the window: also nothing cut off inside a frame on a phone.
        const wide = [...document.querySelectorAll("body *")].filter((e) => {
          const r = e.getBoundingClientRect();
          return r.width > 0 && r.right > window.innerWidth + 0.5 && !e.closest(".rahmen");
        });
        return {
          document: document.documentElement.scrollWidth,
          body: document.body.scrollWidth,
          wide: wide.slice(0, 3).map((e) => e.tagName + "." + e.className),
          frames: [...document.querySelectorAll(".rahmen")].filter((f) => f.offsetParent !== null).length,
        };
      });
      check(size.document <= width && size.body <= width, `${where} at ${width} px: page ${size.document} px wide`);
      check(size.wide.length === 0, `${where} at ${width} px: wider than the window: ${size.wide.join(", ")}`);
      // On a phone the tables stand as cards; nothing scrolls sideways.
      if (width === 360) check(size.frames === 0, `${where} at 360 px: ${size.frames} tables scroll sideways`);
      if (kind.axe) {
        await tab.evaluate(axeSource);
        const result = await tab.evaluate(
          // No preload: axe would fetch the style sheet itself, which the
          // policy refuses (the page has the sheet all the same).
          (tags) => window.axe.run(document, { runOnly: { type: "tag", values: tags }, preload: false }),
          axeTags,
        );
        for (const v of result.violations)
          fail(`${where} ${width} px ${scheme}: ${v.id} (${v.impact}): ${v.help} at ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
      }
      if (screenshots) {
        fs.mkdirSync(screenshots, { recursive: true });
        // A damaged file's long pages are too tall for one picture.
        await tab.screenshot({ path: path.join(screenshots, `${site.base}-${page}-${width}-${scheme}.png`), fullPage: true }).catch(() => {});
      }
      for (const problem of problems) fail(`${where} at ${width} px: ${problem}`);
      await tab.close();
    }
  }

  // What the page holds as the browser reads it: markup in the model's
  // texts is text, never an element; the cells are the grid's texts.
  const problems = [];
  const tab = await openGuardedPage(browser, folderUrl, problems);
  await tab.goto(url, { waitUntil: "load" });
  const elements = await tab.evaluate(() => ({
    scripts: document.scripts.length,
    foreign: document.querySelectorAll("img, svg, b, i, iframe, object, embed, style, [onerror], [onload]").length,
    title: document.title,
    cards: [...document.querySelectorAll("ul.karten")].map((ul) => ul.children.length),
    rows: [...document.querySelectorAll("[data-block] table")].map((t) => t.tBodies[0].rows.length),
  }));
  check(elements.scripts === 1, `${where}: ${elements.scripts} script elements`);
  check(elements.foreign === 0, `${where}: an element made from a model text`);
  check(JSON.stringify(elements.cards) === JSON.stringify(elements.rows), `${where}: cards ${elements.cards} for rows ${elements.rows}`);
  if (site.base === "markup" && page === "index.html")
    check(elements.title.startsWith('<script>alert("Titel")</script> & \'Poka'), `${where}: title reads ${elements.title}`);
  if (kind.grid) {
    checkTable(where, await tableOf(tab), kind.grid, kind.disciplines);
    await checkCards(tab, where, kind.grid, kind.disciplines);
  }
  for (const problem of problems) fail(`${where}: ${problem}`);
  await tab.close();
}

// The cards the script makes of a results table: every column outside the
// disciplines with its heading (a dash for an empty cell), then per
// discipline its name, the state where its penalty cell holds one, else the
// time unless none was taken, and the points where there are some.
async function checkCards(tab, where, grid, disciplines) {
  const heads = grid[0];
  const expected = grid.slice(1).map((row) => {
    const lines = [];
    heads.forEach((h, c) => {
      if (!/^(Zeit|Abz|Pkt|Lauf|Bahn)[1-5]$/.test(h)) lines.push([h, row[c] === "" ? "–" : row[c]]);
    });
    disciplines.forEach((name, d) => {
      const at = (word) => row[heads.indexOf(`${word}${d + 1}`)];
      const [time, penalty, points] = [at("Zeit"), at("Abz"), at("Pkt")];
      let result = [time, points];
      if (!/^-?\d+$/.test(penalty)) result = [penalty, ""];
      else if (time === "" || time === "0:00,00") result = ["", points === "0,00" ? "" : points];
      lines.push([name, result[0] === "" ? "–" : result[0], ...(result[1] ? [`${result[1]} Pkt.`] : [])]);
    });
    return lines;
  });
  const cards = await tab.$$eval("table.ergebnis", (tables) =>
    [...tables[0].closest("[data-block]").querySelectorAll("ul.karten li")].map((li) =>
      [...li.querySelectorAll("dl > div")].map((item) => [...item.children].map((e) => e.textContent)),
    ),
  );
  check(JSON.stringify(cards) === JSON.stringify(expected), `${where}: the cards read\n  ${JSON.stringify(cards).slice(0, 600)}\n  not ${JSON.stringify(expected).slice(0, 600)}`);
}

// Sorted as the viewer's grid sorts: values in order, then states, then
// empty cells, in both directions. A time counts as empty where it was not
// taken or its discipline holds a state (penalty not a whole number), and
// so do its points; a time cut to the grid's seven characters still counts
// by its minutes.
function checkSorted(where, rows, heads, column, ascending) {
  const discipline = /^(Zeit|Pkt)([1-5])$/.exec(heads[column]);
  const penalty = discipline ? heads.indexOf(`Abz${discipline[2]}`) : -1;
  const time = discipline ? heads.indexOf(`Zeit${discipline[2]}`) : -1;
  const rankOf = (row) => {
    const t = row[column];
    if (penalty >= 0 && !/^-?\d+$/.test(row[penalty])) return 2;
    if (discipline && discipline[1] === "Zeit" && t === "0:00,00") return 2;
    if (discipline && discipline[1] === "Pkt" && row[time] === "0:00,00" && t === "0,00") return 2;
    if (t.trim() === "") return 2;
    return valueOf(t, discipline && discipline[1] === "Zeit") === null ? 1 : 0;
  };
  const valueOf = (t, isTime) => {
    const m = /^(\d+):(\d{0,2}),?(\d{0,2})$/.exec(t.trim());
    if (m) return Number(m[1]) * 6000 + Number((m[2] + "00").slice(0, 2)) * 100 + Number((m[3] + "00").slice(0, 2));
    return !isTime && /^-?\d+(,\d+)?\.?$/.test(t.trim()) ? Number(t.replace(/\.$/, "").replace(",", ".")) : null;
  };
  const ranks = rows.map(rankOf);
  check(ranks.every((r, i) => i === 0 || ranks[i - 1] <= r), `${where}: states or empty cells before values: ${rows.map((r) => r[column])}`);
  const values = rows.filter((r) => rankOf(r) === 0).map((r) => valueOf(r[column], discipline && discipline[1] === "Zeit"));
  check(values.every((v, i) => i === 0 || (ascending ? values[i - 1] <= v : values[i - 1] >= v)), `${where}: not ${ascending ? "ascending" : "descending"}: ${values}`);
}

// Printed from Chromium on A4 as the page asks for it: every heading and
// every cell of the results on the sheets.
async function checkPrinted(tab, where, texts, sheetsWanted) {
  const pdf = path.join(work, "druck.pdf");
  fs.writeFileSync(pdf, await tab.pdf({ format: "A4", preferCSSPageSize: true }));
  const text = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" });
  // In the order of drawing, a cell's lines stand together; a line broken at
  // a soft hyphen (a damaged file's texts hold them) shows a hyphen there.
  const bare = (t) => t.replace(/[\s\u00ad\u2010]+/g, "");
  const flat = bare(execFileSync("pdftotext", ["-raw", pdf, "-"], { encoding: "utf8" }));
  const sheets = text.split("\f").filter((t) => t.trim());
  const missing = [...new Set(texts)].filter((t) => bare(t) && !flat.includes(bare(t)));
  check(missing.length === 0, `${where}: printed without ${JSON.stringify(missing.slice(0, 12))}`);
  check(!sheets[0].includes("Übersicht:") && !sheets[0].includes("Suche nach"), `${where}: printed with navigation or search`);
  if (sheetsWanted) mostSheets = Math.max(mostSheets, sheets.length);
  return sheets;
}

// The script only adds: without it every row is there; with it a heading
// sorts (by keyboard too), a third click restores the order, the search
// narrows the rows, also by a branch's full name.
async function checkScript(browser, site, page, grid) {
  const folderUrl = pathToFileURL(site.folder).href + "/";
  const where = `${site.base}/${page}`;
  const problems = [];
  const bare = await openGuardedPage(browser, folderUrl, problems);
  await bare.setJavaScriptEnabled(false);
  await bare.goto(folderUrl + page, { waitUntil: "load" });
  check(JSON.stringify((await tableOf(bare)).rows) === JSON.stringify(grid.slice(1)), `${where}: without script not every cell`);
  await bare.close();

  const tab = await openGuardedPage(browser, folderUrl, problems);
  await tab.goto(folderUrl + page, { waitUntil: "load" });
  const heads = grid[0];
  const rows = grid.slice(1);
  const nameColumn = Math.max(heads.indexOf("Name"), heads.indexOf("Mannschaft"));
  const shownRows = async () => (await tableOf(tab)).rows;
  const button = (key) => `thead th[data-key="${key}"] button`;
  const sortState = (key) => tab.$eval(`thead th[data-key="${key}"]`, (th) => th.getAttribute("aria-sort"));
  const keys = await tab.$$eval("thead th[data-key]", (ths) => ths.map((th) => th.getAttribute("data-key")));

  // By keyboard: Tab to the heading's button, Enter; then clicks.
  for (const key of ["GESAMTPKT", "ZEIT1", "PUNKTE1", "PLATZ"].filter((k) => keys.includes(k))) {
    const index = keysInGridOrder(keys, heads).indexOf(key);
    await tab.focus(button(key));
    await tab.keyboard.press("Enter");
    check((await sortState(key)) === "ascending", `${where}: aria-sort of ${key} after one press is ${await sortState(key)}`);
    checkSorted(`${where} ${key} ascending`, await shownRows(), heads, index, true);
    await tab.click(button(key));
    check((await sortState(key)) === "descending", `${where}: aria-sort of ${key} after a second click is ${await sortState(key)}`);
    checkSorted(`${where} ${key} descending`, await shownRows(), heads, index, false);
    const others = await tab.$$eval("thead th[aria-sort]", (ths) => ths.length);
    check(others === 1, `${where}: ${others} headings carry aria-sort`);
    await tab.click(button(key));
    check((await sortState(key)) === null, `${where}: aria-sort of ${key} after a third click`);
    check(JSON.stringify((await tableOf(tab)).rows) === JSON.stringify(rows), `${where}: a third click on ${key} does not restore the order`);
  }

  // The search: a name's first letters, and a branch's full name.
  const searchFor = async (text) => {
    await tab.$eval("#suche", (input) => {
      input.value = "";
      input.dispatchEvent(new Event("input"));
    });
    if (text) await tab.type("#suche", text);
    return tab.$$eval("tbody tr", (trs) => trs.filter((r) => !r.hidden).map((r) => r.getAttribute("data-id")));
  };
  const names = rows.map((row) => row[nameColumn]);
  const wanted = names.find((n) => n.trim().length > 2).trim().slice(0, 3).toLowerCase();
  const branchColumn = heads.indexOf("Glied.");
  const fullNames = await tab.$$eval("tbody tr", (trs, c) => trs.map((tr) => tr.cells[c].querySelector("a")?.getAttribute("title") || ""), branchColumn);
  const matching = rows.filter((row, r) =>
    heads.some((h, c) => ["Name", "Vorname", "Mannschaft", "Glied."].includes(h) && row[c].toLocaleLowerCase("de").includes(wanted)) ||
    fullNames[r].toLocaleLowerCase("de").includes(wanted),
  );
  const visible = await searchFor(wanted);
  check(visible.length === matching.length && visible.length > 0, `${where}: search "${wanted}" shows ${visible.length}, not ${matching.length}`);
  const status = await tab.$eval('[role="status"]', (p) => p.textContent);
  check(status === `${matching.length} von ${names.length} Zeilen`, `${where}: search status reads "${status}"`);
  const fullName = fullNames.find((n, r) => n && n !== rows[r][branchColumn] && n.length > 4);
  if (fullName) {
    const part = fullName.slice(-5);
    const byName = rows.filter((row, r) => fullNames[r].includes(part) || heads.some((h, c) => ["Name", "Vorname", "Mannschaft", "Glied."].includes(h) && row[c].toLocaleLowerCase("de").includes(part.toLocaleLowerCase("de"))));
    const shown = await searchFor(part);
    check(shown.length === byName.length && shown.length > 0, `${where}: search for the full name's "${part}" shows ${shown.length}, not ${byName.length}`);
  }
  await searchFor("");

  // On paper: no navigation, no search, the heading rows on every sheet,
  // every heading and every cell.
  const table = await tableOf(tab);
  const sheets = await checkPrinted(tab, where, [...table.groups, ...table.headings, ...table.rows.flat()], true);
  // The heading rows on top of every sheet (a long discipline name may take two lines).
  sheets.forEach((sheet, i) => {
    const lines = sheet.split("\n").filter((line) => line.trim());
    const footerAlone = i === sheets.length - 1 && lines[0].trim().startsWith("Stand:");
    const top = lines.slice(0, 6).join(" ");
    if (i > 0 && !footerAlone) check(top.includes(table.headings[0]) && top.includes(table.headings[1]), `${where}: sheet ${i + 1} begins with "${lines[0].trim()}", not the headings`);
  });
  for (const problem of problems) fail(`${where} (script): ${problem}`);
  await tab.close();
}

// The page's keys in the grid's column order (the heading rows hold them in another).
function keysInGridOrder(keys, heads) {
  const order = [];
  const fixed = keys.filter((k) => !/\d$/.test(k));
  for (const h of heads) {
    const m = /^(Zeit|Abz|Pkt|Lauf|Bahn)([1-5])$/.exec(h);
    if (m) order.push({ Zeit: "ZEIT", Abz: "STRAFPKT", Pkt: "PUNKTE", Lauf: "LAUF", Bahn: "BAHN" }[m[1]] + m[2]);
    else order.push(fixed.shift());
  }
  return order;
}

// Every other kind of page on paper: its headings and cells.
async function checkOtherPrinted(browser, site, page) {
  const folderUrl = pathToFileURL(site.folder).href + "/";
  const problems = [];
  const tab = await openGuardedPage(browser, folderUrl, problems);
  await tab.goto(folderUrl + page, { waitUntil: "load" });
  const texts = await tab.$$eval("main table th, main table td", (cells) => cells.map((c) => c.textContent));
  await checkPrinted(tab, `${site.base}/${page}`, texts, false);
  for (const problem of problems) fail(`${site.base}/${page} (paper): ${problem}`);
  await tab.close();
}

let mostSheets = 0;

async function browser(sites) {
  const screenshots = process.env.VIVURE_WEB_SCREENSHOTS;
  await withChromium(work, fail, async (chromium, axeSource) => {
    for (const site of sites) {
      const { expected, classPages, others } = pageKinds(site);
      const disciplines = disciplineNames(site);
      // axe on the overview, every age class's page and the first branch's and heats' pages.
      const firstOf = (prefix) => others.find((p) => p.startsWith(prefix));
      const axed = new Set(["index.html", ...classPages, firstOf("gliederung"), firstOf("laeufe")]);
      for (const page of pagesOf(site.folder)) {
        const at = classPages.indexOf(page);
        await checkPage(chromium, axeSource, site, page, { axe: axed.has(page), grid: at >= 0 ? expected[page] : null, disciplines: disciplines[at] }, screenshots);
      }
      // The longest page: it also prints on more than one sheet.
      const longest = classPages.reduce((a, p) => (!a || expected[p].length > expected[a].length ? p : a), null);
      if (longest && expected[longest].length > 3) await checkScript(chromium, site, longest, expected[longest]);
      for (const page of ["index.html", firstOf("gliederung"), firstOf("laeufe")].filter(Boolean)) await checkOtherPrinted(chromium, site, page);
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
