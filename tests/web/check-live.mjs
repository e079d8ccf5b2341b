// Follows a live results web site in headless Chromium, as a parent at the
// pool does on a phone: the watching converter publishes the versions of a
// competition as it goes on into a folder that a web server on 127.0.0.1
// serves; the pages open at 360 px take each version in within the
// refresh interval and a second, keep their sort, search, scrolling and
// focus, mark what changed and say so; offline they keep what they show,
// say so and ask again after growing pauses, and take the next version once
// the server is back.
//   node check-live.mjs
// Exit 0 passed, 1 failed, 77 skipped (Chromium cannot start here).
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { openGuardedPage, startServer } from "./browser.mjs";
import { withChromium } from "./chromium.mjs";
import { check, env, fail, finish } from "./outcome.mjs";

const convert = env("VIVURE_CONVERT");
const makeFixtures = env("VIVURE_MAKE_WEB_FIXTURES");

const refreshSeconds = 1;
const epoch = "1798207380"; // 25.12.2026, 14:03 UTC

const work = fs.mkdtempSync(path.join(os.tmpdir(), "vivure-live-"));
let converter = null;
process.on("exit", () => {
  if (converter && converter.exitCode === null) converter.kill("SIGKILL");
  fs.rmSync(work, { recursive: true, force: true });
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
async function until(what, test, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what}: not within ${timeout} ms`);
    await sleep(25);
  }
}

const fixtures = path.join(work, "fixtures");
fs.mkdirSync(fixtures);
execFileSync(makeFixtures, [fixtures], { stdio: "inherit" });
const inputs = path.join(work, "in");
const outputs = path.join(work, "out");
fs.mkdirSync(inputs);
const input = path.join(inputs, "wk.erg");
const site = path.join(outputs, "wk");
const readJson = (name) => JSON.parse(fs.readFileSync(path.join(site, name), "utf8"));
const standOnDisk = () => {
  try {
    return readJson("stand.json");
  } catch {
    return null;
  }
};

// A new version of the input, replaced in one step as a competition program saves it.
function publish(version) {
  const temporary = path.join(inputs, ".wk.erg.neu");
  fs.copyFileSync(path.join(fixtures, "live", `live-${version}.erg`), temporary);
  fs.renameSync(temporary, input);
}

// The version the converter has published, once it differs from before.
async function nextVersion(before) {
  const stand = await until("the converter publishes", () => {
    const s = standOnDisk();
    return s && s.version !== before ? s : null;
  }, 20000);
  return { stand, at: Date.now() };
}

// The rows of a page by id, as the page holds them: what a fresh load of
// the same version must hold too (the marks and the search's hiding aside).
const rowsOf = (tab) =>
  tab.evaluate(() => {
    const rows = {};
    for (const tr of document.querySelectorAll("[data-block] tbody tr"))
      rows[`${tr.closest("[data-block]").getAttribute("data-block")}/${tr.getAttribute("data-id")}`] = tr.innerHTML;
    for (const li of document.querySelectorAll("[data-block] ul.karten li"))
      rows[`${li.closest("[data-block]").getAttribute("data-block")}/${li.getAttribute("data-id")}/karte`] = li.innerHTML;
    const live = [...document.querySelectorAll("[data-live]")].map((e) => `${e.getAttribute("data-live")}: ${e.textContent}`);
    return { rows, live, footer: document.querySelector("footer p").textContent };
  });

async function sameAsFresh(browser, server, tab, page, where) {
  const problems = [];
  const fresh = await openGuardedPage(browser, server.url, problems);
  await fresh.emulateTimezone("UTC");
  await fresh.setViewport({ width: 360, height: 700 });
  await fresh.goto(server.url + page, { waitUntil: "load" });
  const want = await rowsOf(fresh);
  const have = await rowsOf(tab);
  const keys = [...new Set([...Object.keys(want.rows), ...Object.keys(have.rows)])].sort();
  const differ = keys.filter((k) => want.rows[k] !== have.rows[k]);
  check(differ.length === 0, `${where}: after the update ${differ.length} rows differ from a fresh load, e.g. ${differ[0]}:\n  page  ${have.rows[differ[0]]}\n  fresh ${want.rows[differ[0]]}`);
  check(JSON.stringify(have.live) === JSON.stringify(want.live), `${where}: live texts ${JSON.stringify(have.live)}, fresh ${JSON.stringify(want.live)}`);
  check(have.footer === want.footer, `${where}: footer ${have.footer}, fresh ${want.footer}`);
  for (const problem of problems) fail(`${where} (fresh): ${problem}`);
  await fresh.close();
}

const liveText = (tab) => tab.$eval(".live", (p) => p.textContent).catch(() => null);

async function follow(browser) {

  publish(1);
  converter = spawn(convert, ["--watch", "--settle", "100", "--refresh-seconds", String(refreshSeconds), "--format", "web", "--output-dir", outputs, input], {
    env: { ...process.env, SOURCE_DATE_EPOCH: epoch, TZ: "UTC" },
    stdio: ["ignore", "pipe", "inherit"],
  });
  converter.stdout.resume();
  let { stand } = await nextVersion(null);
  check(stand.live === true && stand.refreshSeconds === refreshSeconds, `a watched site says live ${stand.live}, ${stand.refreshSeconds} s`);
  const server = await startServer(site);
  const problems = [];
  const classPage = `${stand.ageClasses[0].id}.html`;
  const v1 = readJson(`${stand.ageClasses[0].id}.json`);
  const open = async (page, width) => {
    const tab = await openGuardedPage(browser, server.url, problems);
    // The marks' two minutes: their timers are kept for the check to run at once.
    await tab.evaluateOnNewDocument(() => {
      const realTimeout = window.setTimeout;
      window.heldTimers = [];
      window.setTimeout = (callback, delay, ...rest) => {
        if (delay >= 100000) {
          window.heldTimers.push({ callback, delay });
          return 0;
        }
        return realTimeout(callback, delay, ...rest);
      };
    });
    // When the page asks for stand.json, also while the server is down.
    tab.asked = [];
    tab.on("request", (request) => {
      if (request.url().endsWith("/stand.json")) tab.asked.push(Date.now());
    });
    await tab.emulateTimezone("UTC");
    await tab.setViewport({ width, height: 600 });
    await tab.goto(server.url + page, { waitUntil: "load" });
    return tab;
  };

  // The age class's page as a parent uses it: sorted by the first
  // discipline's time, searched, scrolled down, a link focused.
  const tab = await open(classPage, 360);
  check((await tab.$eval("body", (b) => b.getAttribute("data-intervall"))) === String(refreshSeconds), "the page does not ask every second");
  // A search that hides some rows: a name's first letters, as a parent types them.
  const searchable = (data, row) => {
    const full = Object.fromEntries(data.branches.map((b) => [b.code, b.name]));
    const at = (key) => row.cells[data.table.columns.findIndex((c) => c.key === key)] || "";
    return [at("NAME"), at("VORNAME"), at("MANNSCHAFT"), at("GLIEDERUNG"), full[at("GLIEDERUNG")] || ""].join("\n").toLocaleLowerCase("de");
  };
  // The one that keeps most rows while hiding some, so that the page still scrolls.
  const count = (t) => v1.table.rows.filter((row) => searchable(v1, row).includes(t)).length;
  const term = [...new Set(v1.table.rows.flatMap((row) => searchable(v1, row).split("\n").map((w) => w.slice(0, 2))))]
    .filter((t) => t.trim().length === 2 && count(t) < v1.table.rows.length)
    .sort((a, b) => count(b) - count(a) || a.localeCompare(b))[0];
  const matchingIds = (data) => data.table.rows.filter((row) => searchable(data, row).includes(term)).map((r) => r.id).sort();
  await tab.select(`#sortierung-ergebnisse`, "ZEIT1 1");
  await tab.type("#suche", term);
  await tab.evaluate(() => window.scrollTo(0, 200));
  const scrolled = await tab.evaluate(() => window.scrollY);
  check(scrolled > 0, "the page at 360 px is too short to scroll");
  await tab.focus("#suche");
  const heats = await open(`laeufe-${v1.table.groups[0].toLowerCase().replace(/[^a-z0-9]+/g, "-").replace(/^-|-$/g, "")}.html`, 360);
  const overview = await open("index.html", 1280);
  await sleep(2500 * refreshSeconds);
  const quiet = server.served.filter((s) => s.at > Date.now() - 2000);
  check(quiet.length > 0 && quiet.every((s) => s.name === "stand.json"), `a poll without a change asks for ${quiet.map((s) => s.name).join(", ")}`);
  check(quiet.every((s) => s.bytes <= 1024), `stand.json moves ${Math.max(...quiet.map((s) => s.bytes))} bytes`);

  // The next version: one time faster, one disqualification.
  publish(2);
  const second = await nextVersion(stand.version);
  stand = second.stand;
  const v2 = readJson(`${stand.ageClasses[0].id}.json`);
  const time = v2.table.columns.findIndex((c) => c.key === "ZEIT1");
  const changedRow = v2.table.rows.find((row) => {
    const before = v1.table.rows.find((r) => r.id === row.id);
    return before && before.cells[time] !== row.cells[time];
  });
  check(changedRow, "the second version changes no time");
  const newTime = changedRow.cells[time];
  await tab.waitForFunction((id, t) => document.querySelector(`li[data-id="${id}"]`)?.textContent.includes(t), { polling: 25, timeout: 10000 }, changedRow.id, newTime);
  const took = Date.now() - second.at;
  check(took <= refreshSeconds * 1000 + 1000, `the new time showed after ${took} ms, more than the interval and a second`);
  const after = await tab.evaluate(() => ({
    sort: document.querySelector("#sortierung-ergebnisse").value,
    aria: document.querySelector('thead th[data-key="ZEIT1"]').getAttribute("aria-sort"),
    search: document.querySelector("#suche").value,
    focused: document.activeElement && document.activeElement.id,
    scrolled: window.scrollY,
    hidden: [...document.querySelectorAll("ul.karten li")].filter((li) => li.hidden).map((li) => li.getAttribute("data-id")),
    shown: [...document.querySelectorAll("ul.karten li")].filter((li) => !li.hidden).map((li) => li.getAttribute("data-id")).sort(),
    order: [...document.querySelectorAll("tbody tr")].map((tr) => tr.getAttribute("data-id")),
    marked: [...document.querySelectorAll("tbody tr.neu")].map((tr) => tr.getAttribute("data-id")),
    cardsMarked: [...document.querySelectorAll("ul.karten li.neu")].map((li) => li.getAttribute("data-id")),
    markText: (() => {
      const li = document.querySelector("ul.karten li.neu");
      return li ? getComputedStyle(li, "::before").content : null;
    })(),
    live: document.querySelector(".live").textContent,
  }));
  check(after.sort === "ZEIT1 1" && after.aria === "ascending", `sort after the update: ${after.sort}, aria-sort ${after.aria}`);
  check(after.search === term && after.hidden.length > 0 && JSON.stringify(after.shown) === JSON.stringify(matchingIds(v2)), `search after the update: "${after.search}" shows ${after.shown}, not ${matchingIds(v2)}`);
  check(after.focused === "suche", `focus after the update on ${after.focused}`);
  check(Math.abs(after.scrolled - scrolled) <= 1, `scrolled ${after.scrolled}, was ${scrolled}`);
  // Sorted by the new times: the disqualified without a time now stands below every time.
  const rowById = Object.fromEntries(v2.table.rows.map((r) => [r.id, r]));
  const penalty = v2.table.columns.findIndex((c) => c.key === "STRAFPKT1");
  const rank = (r) => (!/^-?\d+$/.test(r.cells[penalty]) || r.cells[time] === "0:00,00" ? 1 : 0);
  const hundredths = (t) => t.split(/[:,]/).reduce((a, n, i) => (i === 0 ? Number(n) * 6000 : i === 1 ? a + Number(n) * 100 : a + Number(n)), 0);
  const sorted = after.order.map((id) => rowById[id]);
  check(sorted.every((r, i) => i === 0 || rank(sorted[i - 1]) < rank(r) || (rank(r) === 0 && hundredths(sorted[i - 1].cells[time]) <= hundredths(r.cells[time])) || rank(r) === 1), `not sorted by the new times: ${sorted.map((r) => r.cells[time])}`);
  const disqualified = v2.table.rows.find((r) => r.cells[penalty] === "disq." && v1.table.rows.find((o) => o.id === r.id).cells[penalty] !== "disq.");
  check(disqualified, "the second version disqualifies no one");
  const expectedMarks = [changedRow.id, disqualified.id].sort();
  check(JSON.stringify([...after.marked].sort()) === JSON.stringify(expectedMarks), `marked rows ${after.marked}, not ${expectedMarks}`);
  check(JSON.stringify([...after.cardsMarked].sort()) === JSON.stringify(expectedMarks), `marked cards ${after.cardsMarked}`);
  check(after.markText === '"neu"', `the mark reads ${after.markText}`);
  check(after.live === "aktualisiert 14:03:00, 2 Ergebnisse neu", `the live region says "${after.live}"`);
  await sameAsFresh(browser, server, tab, classPage, classPage);
  // The marks go after two minutes.
  const held = await tab.evaluate(() => window.heldTimers.map((t) => t.delay));
  check(held.length === 2 && held.every((ms) => ms > 119000 && ms <= 120000), `the marks end after ${held} ms`);
  await tab.evaluate(() => window.heldTimers.splice(0).forEach((t) => t.callback()));
  const stillMarked = await tab.$$eval("tr.neu, li.neu", (marked) => marked.length);
  check(stillMarked === 0, `${stillMarked} rows and cards still marked after two minutes`);

  // The heats and the overview follow as well.
  await heats.waitForFunction((id, t) => document.querySelector(`tr[data-id="${id}"]`)?.textContent.includes(t), { polling: 50, timeout: 5000 }, changedRow.id, newTime).catch(() => fail("the heats page does not show the new time"));
  await sameAsFresh(browser, server, heats, heats.url().replace(server.url, ""), "heats");
  await overview.waitForFunction((t) => document.querySelector('[data-block="neueste"]')?.textContent.includes(t), { polling: 50, timeout: 5000 }, newTime).catch(() => fail("the overview's newest results lack the new time"));
  const newest = await overview.$$eval('[data-block="neueste"] tbody tr', (trs) => trs.length);
  check(newest === 2, `the overview lists ${newest} newest results, not 2`);
  await sameAsFresh(browser, server, overview, "index.html", "index.html");

  // Offline: the page keeps what it shows and says since when.
  const cardsBefore = await tab.$$eval("ul.karten li", (lis) => lis.length);
  await server.stop();
  const stoppedAt = Date.now();
  await until("the page says it is offline", async () => /^keine Verbindung – Stand \d\d:\d\d$/.test((await liveText(tab)) || ""), 4000 * refreshSeconds).catch((e) => fail(`${e.message}: "${ ""}"`));
  check((await liveText(tab)) === "keine Verbindung – Stand 14:03", `offline the page says "${await liveText(tab)}"`);
  check((await tab.$$eval("ul.karten li", (lis) => lis.length)) === cardsBefore, "offline the page lost rows");
  publish(3);
  const third = await nextVersion(stand.version);
  stand = third.stand;
  // Offline it asks after growing pauses: twice, then four times the interval
  // (a busy machine only makes them longer).
  const offlineAsks = await until("the page asks three times offline", () => {
    const asks = tab.asked.filter((at) => at >= stoppedAt);
    return asks.length >= 3 ? asks : null;
  }, 15000 * refreshSeconds);
  const pauses = [offlineAsks[1] - offlineAsks[0], offlineAsks[2] - offlineAsks[1]];
  check(pauses[0] >= 1900 * refreshSeconds && pauses[1] >= 3900 * refreshSeconds, `offline the page asks again after ${pauses.join(" and ")} ms, not growing pauses`);
  await server.start();
  const late = readJson(`${stand.ageClasses[0].id}.json`).table.rows.find((r) => !v2.table.rows.some((o) => o.id === r.id));
  check(late, "the third version brings no late entry");
  await tab.waitForFunction((id) => document.querySelector(`li[data-id="${id}"]`), { polling: 50, timeout: 20000 }, late.id).catch(() => fail("back online, the page does not take the next version"));
  const back = await tab.evaluate((id) => ({
    live: document.querySelector(".live").textContent,
    marked: document.querySelector(`tr[data-id="${id}"]`)?.classList.contains("neu"),
    sort: document.querySelector("#sortierung-ergebnisse").value,
    search: document.querySelector("#suche").value,
  }), late.id);
  check(back.live === "aktualisiert 14:03:00, 1 Ergebnis neu", `back online the live region says "${back.live}"`);
  check(back.marked && back.sort === "ZEIT1 1" && back.search === term, `back online: marked ${back.marked}, sort ${back.sort}, search ${back.search}`);
  await sameAsFresh(browser, server, tab, classPage, `${classPage} back online`);

  for (const problem of problems) fail(problem);
  await server.stop();
}

// A site written once never asks.
async function neverAsks(browser) {
  const problems = [];
  const once = path.join(work, "einmal");
  execFileSync(convert, ["--format", "web", input, once], { env: { ...process.env, SOURCE_DATE_EPOCH: epoch } });
  const still = await startServer(once);
  const tab = await openGuardedPage(browser, still.url, problems);
  const stand = JSON.parse(fs.readFileSync(path.join(once, "stand.json"), "utf8"));
  await tab.goto(`${still.url}${stand.ageClasses[0].id}.html`, { waitUntil: "load" });
  await sleep(2500);
  check(!still.served.some((s) => s.name === "stand.json"), "a site written once asks for stand.json");
  for (const problem of problems) fail(problem);
  await still.stop();
}

async function main() {
  await withChromium(work, fail, follow);
  await withChromium(work, fail, neverAsks);
  converter.kill("SIGTERM");
  const status = await new Promise((resolve) => converter.on("exit", (code) => resolve(code)));
  check(status === 0, `the watching converter ended with ${status}`);
}

try {
  await main();
} catch (error) {
  fail(error.stack || String(error));
}
finish();
