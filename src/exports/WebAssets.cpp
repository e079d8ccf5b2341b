/*
 * Carries the site's style sheet and script as constants in the program and hands them out as
 * views. Both meet the pages through names alone: the script finds table.ergebnis and .anzeige,
 * then sets tafeln on the html element and jetzt on the screen being shown, which the style sheet
 * turns into the dark board. Without the script those marks are missing and the scoreboard's
 * sections stand below each other as a plain page. Renaming a class, data attribute or column key
 * therefore means changing pages, style sheet and script together.
 */
#include "exports/WebAssets.h"

namespace vivure {
namespace {

// Colours meet WCAG AA in both schemes (text at least 4.5:1, focus ring 3:1).
constexpr std::string_view kStyleSheet = R"css(@charset "utf-8";
:root {
  color-scheme: light dark;
  --text: #1a1a1a;
  --muted: #4a4a4a;
  --page: #ffffff;
  --link: #0550ae;
  --head: #e4eaf1;
  --stripe: #f4f6f9;
  --line: #8a96a3;
  --focus: #b35900;
}
@media (prefers-color-scheme: dark) {
  :root {
    --text: #e9ecef;
    --muted: #c2c9d0;
    --page: #121417;
    --link: #8cb4ff;
    --head: #23303d;
    --stripe: #1b1f24;
    --line: #5d6b79;
    --focus: #ffbf47;
  }
}
*, *::before, *::after { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0 auto;
  padding: 0 1rem 1rem;
  max-width: 90rem;
  font-family: system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "DejaVu Sans", sans-serif;
  font-size: 1rem;
  line-height: 1.5;
  color: var(--text);
  background: var(--page);
}
h1, h2, p, dd, dt, nav, caption { overflow-wrap: anywhere; }
h1 { font-size: clamp(1.15rem, 5vw, 1.6rem); line-height: 1.25; margin: 1rem 0 0.5rem; }
h2 { font-size: 1.25rem; margin: 1.5rem 0 0.5rem; }
a { color: var(--link); text-underline-offset: 0.15em; }
a:focus-visible, button:focus-visible, input:focus-visible, .rahmen:focus-visible {
  outline: 3px solid var(--focus);
  outline-offset: 2px;
}
header nav { padding: 0.75rem 0; border-bottom: 1px solid var(--line); }
footer { margin-top: 1.5rem; color: var(--muted); font-size: 0.9rem; }
.angaben { display: grid; grid-template-columns: max-content 1fr; gap: 0.25rem 1rem; margin: 0.5rem 0; }
.angaben dt { font-weight: 600; }
.angaben dd { margin: 0; min-width: 0; }
/* On a phone each label stands above its text, which then has the whole width. */
@media (max-width: 30rem) {
  .angaben { grid-template-columns: 1fr; gap: 0; }
  .angaben dd { margin-bottom: 0.4rem; }
}
.rahmen { overflow-x: auto; max-width: 100%; margin: 0.5rem 0 1rem; }
table { border-collapse: collapse; }
caption { text-align: left; font-weight: 600; padding: 0.25rem 0; }
th, td { padding: 0.3rem 0.5rem; border-bottom: 1px solid var(--line); text-align: left; vertical-align: top; white-space: nowrap; }
thead th { background: var(--head); vertical-align: bottom; }
tbody tr:nth-child(even) { background: var(--stripe); }
tbody th { font-weight: 600; }
.n { text-align: right; font-variant-numeric: tabular-nums; }
th button {
  font: inherit;
  color: inherit;
  background: none;
  border: 0;
  padding: 0;
  margin: 0;
  cursor: pointer;
  text-align: inherit;
  text-decoration: underline dotted;
  text-underline-offset: 0.2em;
}
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
.suche { margin: 0.75rem 0 0.25rem; }
.suche label { display: block; font-weight: 600; }
.suche input {
  font: inherit;
  width: 100%;
  max-width: 24rem;
  padding: 0.3rem 0.5rem;
  color: var(--text);
  background: var(--page);
  border: 1px solid var(--muted);
  border-radius: 0.2rem;
}
.status { margin: 0.25rem 0; color: var(--muted); min-height: 1.5em; }
/* The QR code stays black on white in either scheme, with its white round it. */
.qr { margin: 1rem 0 0; display: flex; flex-wrap: wrap; align-items: center; gap: 0.5rem 1rem; }
.qr-code { display: block; width: 10rem; height: 10rem; flex: none; }
.qr figcaption { overflow-wrap: anywhere; min-width: 0; }
.nur-druck { display: none; }
/* The scoreboard on the hall's screen: dark and large whatever the reader's
   scheme, one screen at a time, a row a sixteenth of the screen's height. */
html.tafeln, html.tafeln body { background: #000; color: #fff; }
html.tafeln body { max-width: none; margin: 0; padding: 0; height: 100vh; overflow: hidden; cursor: pointer; }
html.tafeln header, html.tafeln footer, html.tafeln .anzeige > h1, html.tafeln .tafel { display: none; }
html.tafeln .tafel.jetzt { display: block; height: 100vh; padding: 2vh 3vw 5vh; }
html.tafeln .tafel h2 { font-size: 5.5vh; line-height: 8vh; margin: 0 0 1vh; color: #ffd84d; overflow: hidden; white-space: nowrap; text-overflow: ellipsis; }
html.tafeln .tafel table { width: 100%; table-layout: fixed; font-size: 3.8vh; }
html.tafeln .tafel th, html.tafeln .tafel td { height: 6.2vh; padding: 0 1vw; border-bottom: 0.2vh solid #666; overflow: hidden; text-overflow: ellipsis; }
html.tafeln .tafel thead th { height: 5vh; font-size: 3vh; color: #ffd84d; background: #1c1c1c; }
html.tafeln .tafel tbody tr:nth-child(even) { background: none; }
html.tafeln .tafel p { font-size: 4vh; }
html.tafeln .handy.jetzt { display: flex; flex-direction: column; align-items: center; }
html.tafeln .handy .qr-code { width: 62vh; height: 62vh; }
html.tafeln .handy p { margin: 2vh 0 0; font-size: 3.5vh; overflow-wrap: anywhere; text-align: center; }
.anzeige-hilfe, .anzeige-meldung { margin: 0.5rem 0; }
html.tafeln .anzeige-hilfe { position: fixed; left: 3vw; bottom: 1vh; margin: 0; font-size: 2.2vh; color: #c8c8c8; }
html.tafeln .anzeige-meldung { position: fixed; right: 3vw; bottom: 1vh; margin: 0; font-size: 2.2vh; color: #fff; }
@media print {
  .nur-druck { display: flex; }
  /* On paper the scoreboard is a list of every age class and every row. */
  html.tafeln body { height: auto; overflow: visible; background: #fff; color: #000; }
  html.tafeln footer, html.tafeln .anzeige > h1, html.tafeln .tafel { display: block; }
  html.tafeln .tafel { height: auto; padding: 0; }
  html.tafeln .tafel tr[hidden] { display: table-row; }
  html.tafeln .tafel h2, html.tafeln .tafel thead th { color: #000; background: none; }
  html.tafeln .tafel table { font-size: 9pt; }
  html.tafeln .tafel th, html.tafeln .tafel td { height: auto; border-bottom: 1px solid #000; }
  html.tafeln .tafel .seite, html.tafeln .tafel.handy, .anzeige-hilfe, .anzeige-meldung { display: none; }
  .qr { break-inside: avoid; }
  .qr-code { width: 30mm; height: 30mm; }
  header, .suche, .status { display: none; }
  body { max-width: none; padding: 0; font-size: 9pt; color: #000; background: #fff; }
  a { color: #000; text-decoration: none; }
  .rahmen { overflow: visible; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
  thead th, tbody tr:nth-child(even) { background: none; }
  th, td { border-bottom: 1px solid #000; padding: 1pt 3pt; }
  /* A heading row holding buttons is not repeated on every sheet. */
  th button { display: contents; text-decoration: none; }
  th button::after { content: none !important; }
  footer { color: #000; }
}
)css";

// The table part and the scoreboard part each return at once when their element is not on the
// page, so one script serves both. numberOf turns 1:23,45 into 1 * 6000 + 23 * 100 + 45 = 8345 and
// pads 1:23,4 to 8340. sortBy starts from the rows' first order each time, so equal values keep
// the page's order. plan cuts 30 rows into screens of 12, 12 and 6; a class without rows still
// gets one screen, unless a branch is chosen. show expects an h2 in every section, the QR code's
// included.
constexpr std::string_view kScript = R"js("use strict";
// Sorting by a click on a column heading and a search over the names; the
// page without this script shows every row as well.
(function () {
  var table = document.querySelector("table.ergebnis");
  if (!table || !table.tHead || !table.tBodies.length) return;
  var body = table.tBodies[0];
  var heads = Array.prototype.slice.call(table.tHead.rows[0].cells);
  var rows = Array.prototype.slice.call(body.rows);
  var collator = new Intl.Collator("de", { numeric: true, sensitivity: "base" });
  var searchKeys = ["NAME", "VORNAME", "MANNSCHAFT", "GLIEDERUNG"];

  // Times (1:23,45), points (123,45), places (3.) and whole numbers as
  // numbers; anything else (empty, "disq.", "AK") is no number.
  function numberOf(text) {
    var t = text.trim();
    var m = /^(\d+):(\d\d),(\d{1,2})$/.exec(t);
    if (m) return Number(m[1]) * 6000 + Number(m[2]) * 100 + Number((m[3] + "0").slice(0, 2));
    if (/^-?\d+(,\d+)?\.?$/.test(t)) return Number(t.replace(/\.$/, "").replace(",", "."));
    return null;
  }

  function cellText(row, column) {
    return row.cells[column] ? row.cells[column].textContent : "";
  }

  // Rows without a number stay below the others in both directions.
  function compare(column, numeric, direction) {
    return function (a, b) {
      var x = cellText(a, column);
      var y = cellText(b, column);
      if (numeric) {
        var nx = numberOf(x);
        var ny = numberOf(y);
        if (nx === null || ny === null) {
          if (nx === ny) return collator.compare(x, y);
          return nx === null ? 1 : -1;
        }
        return direction * (nx - ny);
      }
      return direction * collator.compare(x, y);
    };
  }

  function sortBy(column) {
    var head = heads[column];
    var direction = head.getAttribute("aria-sort") === "ascending" ? -1 : 1;
    heads.forEach(function (h) { h.removeAttribute("aria-sort"); });
    head.setAttribute("aria-sort", direction === 1 ? "ascending" : "descending");
    var numeric = head.classList.contains("n");
    var sorted = rows.slice().sort(compare(column, numeric, direction));
    sorted.forEach(function (row) { body.appendChild(row); });
  }

  heads.forEach(function (head, column) {
    var button = document.createElement("button");
    button.type = "button";
    while (head.firstChild) button.appendChild(head.firstChild);
    head.appendChild(button);
    button.addEventListener("click", function () { sortBy(column); });
  });

  var searched = [];
  heads.forEach(function (head, column) {
    if (searchKeys.indexOf(head.getAttribute("data-key")) >= 0) searched.push(column);
  });
  if (!searched.length) return;
  var individual = heads.some(function (h) { return h.getAttribute("data-key") === "NAME"; });
  var box = document.createElement("div");
  box.className = "suche";
  var label = document.createElement("label");
  label.htmlFor = "suche";
  label.textContent = individual ? "Suche nach Name, Vorname oder Gliederung" : "Suche nach Mannschaft oder Gliederung";
  var input = document.createElement("input");
  input.type = "search";
  input.id = "suche";
  input.autocomplete = "off";
  input.spellcheck = false;
  var status = document.createElement("p");
  status.className = "status";
  status.setAttribute("role", "status");
  box.appendChild(label);
  box.appendChild(input);
  var frame = table.parentNode;
  frame.parentNode.insertBefore(box, frame);
  frame.parentNode.insertBefore(status, frame);

  input.addEventListener("input", function () {
    var wanted = input.value.trim().toLocaleLowerCase("de");
    var shown = 0;
    rows.forEach(function (row) {
      var match = !wanted || searched.some(function (column) {
        return cellText(row, column).toLocaleLowerCase("de").indexOf(wanted) >= 0;
      });
      row.hidden = !match;
      if (match) shown += 1;
    });
    status.textContent = wanted ? shown + " von " + rows.length + " Zeilen" : "";
  });
})();

// Follows the published versions while the site is live: asks for stand.json
// every refreshSeconds and hands each new version to changed(stand); without
// a connection it asks again after growing pauses, up to ten times the interval.
function followSite(live, refreshSeconds, version, changed, offline) {
  if (!live || !(refreshSeconds > 0) || !/^https?:$/.test(location.protocol)) return;
  var pause = refreshSeconds * 1000;
  function ask() {
    fetch("stand.json", { cache: "no-store" })
      .then(function (r) { if (!r.ok) throw new Error(String(r.status)); return r.json(); })
      .then(function (stand) {
        pause = refreshSeconds * 1000;
        offline(false);
        if (stand.version !== version) {
          version = stand.version;
          changed(stand);
        }
        if (stand.live && stand.refreshSeconds > 0) refreshSeconds = stand.refreshSeconds;
        else pause = 0;
      })
      .catch(function () {
        offline(true);
        pause = Math.min(pause * 2, refreshSeconds * 10000);
      })
      .then(function () { if (pause > 0) setTimeout(ask, pause); });
  }
  setTimeout(ask, pause);
}

// The scoreboard (anzeige.html): one screen after another, each an age class
// or up to twelve of its rows, then the QR code; "sekunden", "ak" and "gl"
// in the address choose the time per screen, the age classes and the branch.
// While the site is live a changed age class is fetched and shown from the
// next screen on. F or a click: full screen; arrows: turn; space: hold.
(function () {
  var board = document.querySelector(".anzeige");
  if (!board) return;
  var root = document.documentElement;
  var perScreen = 12;
  var params = new URLSearchParams(location.search);
  var seconds = Number(params.get("sekunden"));
  if (!(seconds >= 1 && seconds <= 3600)) seconds = 8;
  var listed = function (value) {
    return (value || "").split(",").map(function (w) { return w.trim().toLowerCase(); })
      .filter(function (w) { return w; });
  };
  var wanted = listed(params.get("ak"));
  var branch = listed(params.get("gl"))[0] || "";
  var screens = [];
  var at = -1;
  var timer = 0;
  var held = false;
  var fresh = {};  // age class id -> its data file, shown from the next screen on
  var connection = "";

  function each(list, action) { Array.prototype.forEach.call(list, action); }

  // A branch as the address names it, as the site names its pages.
  function slug(text) {
    return text.toLowerCase().replace(/ä/g, "ae").replace(/ö/g, "oe").replace(/ü/g, "ue").replace(/ß/g, "ss")
      .replace(/æ/g, "ae").normalize("NFD").replace(/[\u0300-\u036f]/g, "").replace(/[^a-z0-9]+/g, "-")
      .replace(/^-+/, "").slice(0, 60).replace(/-+$/, "");
  }

  function say() {
    var message = board.querySelector(".anzeige-meldung");
    var known = Array.prototype.map.call(board.querySelectorAll(".tafel[data-ak]"), function (s) {
      return s.getAttribute("data-ak");
    });
    var missing = wanted.filter(function (w) { return known.indexOf(w) < 0; });
    var lines = [];
    if (missing.length) lines.push("Nicht gefunden: " + missing.join(", "));
    if (connection) lines.push(connection);
    if (message) message.textContent = lines.join(" \u2013 ");
    return missing;
  }

  // The screens of a round.
  function plan() {
    var missing = say();
    // None of the names known: every age class rather than a black screen.
    var chosen = wanted.length > missing.length ? wanted : [];
    var list = [];
    each(board.querySelectorAll(".tafel[data-ak]"), function (section) {
      var name = section.getAttribute("data-ak");
      if (chosen.length && chosen.indexOf(name) < 0) return;
      var rows = Array.prototype.slice.call(section.querySelectorAll("tbody tr"));
      if (branch) {
        rows = rows.filter(function (r) { return r.getAttribute("data-gl") === branch; });
        if (!rows.length) return;
      }
      var pages = Math.max(1, Math.ceil(rows.length / perScreen));
      for (var p = 0; p < pages; ++p)
        list.push({ section: section, rows: rows.slice(p * perScreen, (p + 1) * perScreen),
          page: p + 1, pages: pages, key: name + "/" + (p + 1) });
    });
    var phone = board.querySelector(".tafel.handy");
    if (phone) list.push({ section: phone, rows: [], page: 1, pages: 1, key: "handy" });
    return list;
  }

  function show(screen) {
    each(board.querySelectorAll(".tafel.jetzt"), function (s) { s.classList.remove("jetzt"); });
    each(screen.section.querySelectorAll("tbody tr"), function (r) { r.hidden = screen.rows.indexOf(r) < 0; });
    var heading = screen.section.querySelector("h2");
    var count = heading.querySelector(".seite");
    if (screen.pages > 1) {
      if (!count) {
        count = document.createElement("span");
        count.className = "seite";
        heading.appendChild(count);
      }
      count.textContent = " (" + screen.page + "/" + screen.pages + ")";
    } else if (count) {
      heading.removeChild(count);
    }
    screen.section.classList.add("jetzt");
    root.setAttribute("data-tafel", screen.key);
  }

  function element(name, text, className) {
    var e = document.createElement(name);
    if (text !== undefined) e.textContent = text;
    if (className) e.className = className;
    return e;
  }

  // An age class's section made anew from its data file: the columns of the
  // scoreboard, by the keys of the table's columns.
  function rebuild(section, data) {
    var columns = data.table.columns.map(function (c) { return c.key; });
    var team = columns.indexOf("MANNSCHAFT") >= 0;
    var shown = team ? [["PLATZ", "Platz"], ["MANNSCHAFT", "Mannschaft"], ["GLIEDERUNG", "Gliederung"], ["GESAMTPKT", "Punkte"]]
      : [["PLATZ", "Platz"], ["NAME", "Name"], ["VORNAME", "Vorname"], ["GLIEDERUNG", "Gliederung"], ["GESAMTPKT", "Punkte"]];
    var numbers = ["PLATZ", "GESAMTPKT"];
    var parts = [element("h2", data.name)];
    if (!data.table.rows.length) {
      parts.push(element("p", "Keine Teilnehmer."));
    } else {
      var table = element("table");
      var head = table.createTHead().insertRow();
      shown.forEach(function (c) {
        var th = element("th", c[1], numbers.indexOf(c[0]) >= 0 ? "n" : "");
        th.scope = "col";
        head.appendChild(th);
      });
      var body = table.createTBody();
      data.table.rows.forEach(function (row) {
        var tr = body.insertRow();
        var code = row.cells[columns.indexOf("GLIEDERUNG")] || "";
        tr.setAttribute("data-gl", code.trim() ? slug(code) : "");
        shown.forEach(function (c, n) {
          var cell = element(n === 0 ? "th" : "td", row.cells[columns.indexOf(c[0])] || "",
            numbers.indexOf(c[0]) >= 0 ? "n" : "");
          if (n === 0) cell.scope = "row";
          tr.appendChild(cell);
        });
      });
      parts.push(table);
    }
    section.replaceChildren.apply(section, parts);
    section.setAttribute("data-hash", data.hash);
  }

  function changed(stand) {
    (stand.ageClasses || []).forEach(function (entry) {
      var section = board.querySelector('.tafel[data-ak="' + entry.id + '"]');
      if (!section || section.getAttribute("data-hash") === entry.hash) return;
      fetch(entry.id + ".json", { cache: "no-store" })
        .then(function (r) { return r.ok ? r.json() : null; })
        .then(function (data) { if (data && data.id === entry.id && data.table) fresh[data.id] = data; })
        .catch(function () {});
    });
  }

  function offline(gone) {
    var was = connection;
    connection = gone ? "keine Verbindung" : "";
    if (was !== connection) say();
  }

  // New data files take their places between two screens; the round goes on
  // with the screen that was to come next.
  function takeFresh() {
    var ids = Object.keys(fresh);
    if (!ids.length) return;
    var coming = screens.length ? screens[(at + 1) % screens.length].key : null;
    ids.forEach(function (id) {
      var section = board.querySelector('.tafel[data-ak="' + id + '"]');
      if (section) rebuild(section, fresh[id]);
    });
    fresh = {};
    screens = plan();
    var found = screens.findIndex(function (s) { return s.key === coming; });
    at = found >= 0 ? found - 1 : at % Math.max(1, screens.length);
  }

  function turn(step) {
    clearTimeout(timer);
    if (Object.keys(fresh).length) {
      takeFresh();
      step = 1;
    }
    if (!screens.length) return;
    at = (at + step + screens.length) % screens.length;
    show(screens[at]);
    if (!held) timer = setTimeout(function () { turn(1); }, seconds * 1000);
  }

  function toggleFullScreen() {
    var ignore = function () {};
    if (document.fullscreenElement) document.exitFullscreen().catch(ignore);
    else if (root.requestFullscreen) root.requestFullscreen().catch(ignore);
  }

  function keepAwake() {
    if (!navigator.wakeLock || document.visibilityState !== "visible") return;
    navigator.wakeLock.request("screen").catch(function () {});
  }

  document.addEventListener("keydown", function (event) {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.key === "f" || event.key === "F") toggleFullScreen();
    else if (event.key === "ArrowRight" || event.key === "PageDown") turn(1);
    else if (event.key === "ArrowLeft" || event.key === "PageUp") turn(-1);
    else if (event.key === " ") {
      held = !held;
      turn(0);
    } else return;
    event.preventDefault();
  });
  document.addEventListener("click", toggleFullScreen);
  // The lock ends when the page is hidden; it is asked for again when it comes back.
  document.addEventListener("visibilitychange", keepAwake);
  keepAwake();

  root.classList.add("tafeln");
  screens = plan();
  turn(1);
  followSite(board.getAttribute("data-live") === "1", Number(board.getAttribute("data-refresh")),
    board.getAttribute("data-version"), changed, offline);
})();
)js";

}  // namespace

// The view points at a constant and stays valid for the whole run. The order of the rules matters:
// a media query adds no weight, so the print block has to come after the scoreboard rules to win
// at equal specificity. There it shows the sections and the rows that show() has hidden, so that
// paper gets all of them. The colours are variables on :root, and the dark scheme replaces just
// those; the board sets its own colours and looks the same in either scheme.
std::string_view SiteStyleSheet() { return kStyleSheet; }
// In the script, followSite doubles its pause after a failure: with 30 seconds it waits 60, 120,
// 240 and then 300, and one answer brings it back to 30. It stops asking once stand.json says the
// site is no longer live. Fetched classes wait in fresh until turn() runs, so a screen is not
// rebuilt while being shown. takeFresh then puts at one before the screen that was due, which is
// why turn() forces the step to 1. rebuild sets names through textContent, so a "<" in a name
// stays text.
std::string_view SiteScript() { return kScript; }

}  // namespace vivure
