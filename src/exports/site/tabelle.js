"use strict";
// The one script of the results web site: sorting by a click on a column
// heading, a search over the names, and, while the site is live, the next
// versions taken into the page in place. Without it every page shows
// everything as well.
(function () {
  var body = document.body;
  var main = document.querySelector("main");
  if (!body || !main) return;

  var collator = new Intl.Collator("de", { numeric: true, sensitivity: "accent" });
  var searchKeys = ["NAME", "VORNAME", "MANNSCHAFT", "GLIEDERUNG"];
  // Columns whose change follows from another's: no change of its own.
  var derived = /^(PLATZ|GESAMTPKT|PUNKTE\d*)$/;
  var markMilliseconds = 120000;
  var longestPause = 300;
  var EMPTY = 2;
  var STATE = 1;
  var VALUE = 0;

  function element(tag, attributes, text) {
    var e = document.createElement(tag);
    for (var i = 0; i < attributes.length; i += 2) e.setAttribute(attributes[i], attributes[i + 1]);
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // ---- the texts of the cells ----

  // A time (1:23,45; the grid cuts a long one to seven characters, 12345:6)
  // in hundredths; points (123,45), places (3.) and whole numbers as numbers;
  // anything else ("disq.", "AK", a negative time) is none.
  function numberOf(text, isTime) {
    var t = text.trim();
    var m = /^(\d+):(\d{0,2}),?(\d{0,2})$/.exec(t);
    if (m) return Number(m[1]) * 6000 + Number((m[2] + "00").slice(0, 2)) * 100 + Number((m[3] + "00").slice(0, 2));
    if (!isTime && /^-?\d+(,\d+)?\.?$/.test(t)) return Number(t.replace(/\.$/, "").replace(",", "."));
    return null;
  }

  var isWhole = function (text) { return /^-?\d+$/.test(text); };

  // Where a table's columns stand: the heading row of groups holds the
  // ungrouped headings (two rows high) and each group's name over its columns.
  function columnsOf(table) {
    var columns = [];
    if (!table || !table.tHead) return columns;
    var rows = table.tHead.rows;
    var open = [];
    var groups = [];
    Array.prototype.forEach.call(rows[0].cells, function (th) {
      if (th.getAttribute("scope") === "colgroup") {
        for (var i = 0; i < th.colSpan; i += 1) {
          open.push(columns.length);
          columns.push(null);
        }
        groups.push(th.textContent);
      } else {
        columns.push({ th: th, group: -1 });
      }
    });
    if (rows.length > 1) {
      var groupIndex = -1;
      var inGroup = 0;
      var spans = Array.prototype.filter.call(rows[0].cells, function (th) { return th.getAttribute("scope") === "colgroup"; });
      Array.prototype.forEach.call(rows[1].cells, function (th, i) {
        if (inGroup === 0) {
          groupIndex += 1;
          inGroup = spans[groupIndex] ? spans[groupIndex].colSpan : 1;
        }
        inGroup -= 1;
        columns[open[i]] = { th: th, group: groupIndex };
      });
    }
    return columns.filter(Boolean).map(function (c) {
      return {
        th: c.th,
        key: c.th.getAttribute("data-key") || "",
        number: c.th.classList.contains("n"),
        heading: c.th.textContent,
        group: c.group,
        groupName: c.group >= 0 ? groups[c.group] : "",
      };
    });
  }

  function textsOf(tr) {
    return Array.prototype.map.call(tr.cells, function (cell) { return cell.textContent; });
  }

  // What an element is shown with: its texts and where its links lead.
  function signatureOf(element) {
    var parts = [element.textContent];
    Array.prototype.forEach.call(element.querySelectorAll("a"), function (a) {
      parts.push(a.getAttribute("href") + " " + (a.getAttribute("title") || ""));
    });
    return parts.join("\u0001");
  }

  // A row's cells, each its text and where its link leads; its card follows from them.
  function rowSignature(texts, links) {
    return texts.join("\u0001") + "\u0002" + links.join("\u0001");
  }
  function signatureOfRow(tr) {
    var links = [];
    Array.prototype.forEach.call(tr.cells, function (cell, i) {
      var a = cell.querySelector("a");
      if (a) links.push(i + " " + a.getAttribute("href") + " " + (a.getAttribute("title") || ""));
    });
    return rowSignature(textsOf(tr), links);
  }

  function headSignatureOf(table) {
    if (!table || !table.tHead) return "";
    return Array.prototype.map.call(table.tHead.querySelectorAll("th"), function (th) {
      return (th.getAttribute("data-key") || "") + ":" + th.getAttribute("colspan") + ":" + th.textContent;
    }).join("\u0001");
  }

  // ---- blocks: a table in its frame and the same rows as cards ----

  var blocks = [];
  var sortOf = {};  // block id -> { key, direction }
  var marks = {};  // block id / row id -> when the mark ends

  function Block(element) {
    this.element = element;
    this.id = element.getAttribute("data-block");
    this.table = element.querySelector("table");
    this.body = this.table ? this.table.tBodies[0] : null;
    this.columns = columnsOf(this.table);
    this.sortable = !!this.table && this.table.classList.contains("ergebnis");
    this.rows = [];
    var self = this;
    this.penaltyOf = {};
    this.timeOf = {};
    this.groups = [];
    this.columns.forEach(function (c, i) {
      var m = /^(STRAFPKT|ZEIT)(\d+)$/.exec(c.key);
      if (m) (m[1] === "STRAFPKT" ? self.penaltyOf : self.timeOf)[m[2]] = i;
      if (c.group < 0) return;
      var group = self.groups[c.group] || (self.groups[c.group] = { name: c.groupName, time: -1, penalty: -1, points: -1, result: -1 });
      var kind = /^(ZEIT|STRAFPKT|PUNKTE|ERGEBNIS)/.exec(c.key);
      if (kind) group[{ ZEIT: "time", STRAFPKT: "penalty", PUNKTE: "points", ERGEBNIS: "result" }[kind[1]]] = i;
    });
    if (!this.body) return;
    // The cards: made here from the rows, shown in place of the table on a narrow screen.
    this.list = document.createElement("ul");
    this.list.className = "karten";
    var caption = this.table.caption;
    if (caption && caption.id) this.list.setAttribute("aria-labelledby", caption.id);
    Array.prototype.forEach.call(this.body.rows, function (tr, i) {
      var li = self.cardOf(tr);
      self.list.appendChild(li);
      self.rows.push({ id: tr.getAttribute("data-id"), tr: tr, li: li, texts: textsOf(tr), order: i, signature: null });
    });
    var frame = this.table.closest(".rahmen");
    frame.parentNode.insertBefore(this.list, frame.nextSibling);
    element.classList.add("mit-karten");
  }

  var nothing = "\u2013";
  var headline = /^(NAME|VORNAME|MANNSCHAFT|TEILNEHMER|GLIEDERUNGSNAME)$/;

  // A discipline's result and points from its cells: the state where there
  // is one, else the time where one was taken; its points where it has some.
  function resultOf(texts, group) {
    var points = group.points >= 0 ? texts[group.points] : "";
    if (group.result >= 0) return [texts[group.result], points];
    var penalty = group.penalty >= 0 ? texts[group.penalty] : "0";
    if (group.penalty >= 0 && !isWhole(penalty)) return [penalty, ""];
    var time = group.time >= 0 ? texts[group.time] : "";
    if (time === "" || time === "0:00,00") return ["", points === "0,00" ? "" : points];
    return [time, points];
  }

  // A row as a card: its place and names on top with the other columns
  // outside the disciplines, then one line per discipline (its name: the
  // time or state, the points).
  Block.prototype.cardOf = function (tr) {
    var li = element("li", ["data-id", tr.getAttribute("data-id")]);
    var dl = document.createElement("dl");
    var texts = textsOf(tr);
    this.columns.forEach(function (c, i) {
      if (c.group >= 0) return;
      var item = element("div", i === 0 || headline.test(c.key) ? ["class", "h"] : []);
      item.appendChild(element("dt", [], c.heading));
      var dd = document.createElement("dd");
      var cell = tr.cells[i];
      if (!cell || cell.textContent === "") dd.textContent = nothing;
      else Array.prototype.forEach.call(cell.childNodes, function (node) { dd.appendChild(node.cloneNode(true)); });
      item.appendChild(dd);
      dl.appendChild(item);
    });
    this.groups.forEach(function (group) {
      var result = resultOf(texts, group);
      var item = element("div", ["class", "g"]);
      item.appendChild(element("dt", [], group.name));
      item.appendChild(element("dd", [], result[0] === "" ? nothing : result[0]));
      if (result[1] !== "") item.appendChild(element("dd", [], result[1] + " Pkt."));
      dl.appendChild(item);
    });
    li.appendChild(dl);
    return li;
  };

  // What a cell sorts by, as the viewer's grid sorts: values first, then
  // states, then empty cells; a time not taken and one under a state count
  // as empty, and so do their points.
  Block.prototype.sortValue = function (row, c) {
    var column = this.columns[c];
    var text = row.texts[c] || "";
    var m = /^(ZEIT|PUNKTE)(\d+)$/.exec(column.key);
    if (m && this.penaltyOf[m[2]] !== undefined) {
      if (!isWhole(row.texts[this.penaltyOf[m[2]]] || "")) return { rank: EMPTY };
      var time = row.texts[this.timeOf[m[2]]] || "";
      if (m[1] === "ZEIT" && text === "0:00,00") return { rank: EMPTY };
      if (m[1] === "PUNKTE" && time === "0:00,00" && text === "0,00") return { rank: EMPTY };
    }
    if (text.trim() === "") return { rank: EMPTY };
    if (!column.number || column.key === "JAHRGANG") return { rank: VALUE, text: text };
    var number = numberOf(text, /^(ZEIT|ERGEBNIS)\d*$/.test(column.key));
    return number === null ? { rank: STATE, text: text } : { rank: VALUE, number: number, text: "" };
  };

  // The rows in the order asked for: sorted by a column, or the display order.
  Block.prototype.arrange = function () {
    var sort = sortOf[this.id];
    var column = -1;
    var self = this;
    if (sort) this.columns.forEach(function (c, i) { if (c.key === sort.key) column = i; });
    this.columns.forEach(function (c, i) {
      if (i === column) c.th.setAttribute("aria-sort", sort.direction > 0 ? "ascending" : "descending");
      else c.th.removeAttribute("aria-sort");
    });
    if (this.select) this.select.value = column >= 0 ? sort.key + " " + sort.direction : "";
    var ordered = this.rows.slice();
    if (column >= 0) {
      var keys = {};
      ordered.forEach(function (row) { keys[row.id] = self.sortValue(row, column); });
      ordered.sort(function (a, b) {
        var x = keys[a.id];
        var y = keys[b.id];
        if (x.rank !== y.rank) return x.rank - y.rank;
        if (x.rank === EMPTY) return a.order - b.order;
        var c = x.number !== undefined && y.number !== undefined ? x.number - y.number : 0;
        if (c === 0) c = collator.compare(x.text, y.text);
        return c === 0 ? a.order - b.order : sort.direction * c;
      });
    } else {
      ordered.sort(function (a, b) { return a.order - b.order; });
    }
    place(this.body, ordered.map(function (r) { return r.tr; }));
    place(this.list, ordered.map(function (r) { return r.li; }));
  };

  // Moves only what is out of place, so that a row that stays keeps its focus.
  function place(parent, elements) {
    if (!parent) return;
    var at = parent.firstElementChild;
    elements.forEach(function (element) {
      if (element === at) {
        at = at.nextElementSibling;
      } else {
        parent.insertBefore(element, at);
      }
    });
  }

  Block.prototype.enhance = function () {
    if (!this.sortable) return;
    var self = this;
    this.columns.forEach(function (column) {
      var th = column.th;
      if (th.querySelector("button")) return;
      var button = document.createElement("button");
      button.type = "button";
      while (th.firstChild) button.appendChild(th.firstChild);
      th.appendChild(button);
      button.addEventListener("click", function () {
        var sort = sortOf[self.id];
        // Ascending, descending, then the display order again.
        if (!sort || sort.key !== column.key) sortOf[self.id] = { key: column.key, direction: 1 };
        else if (sort.direction > 0) sort.direction = -1;
        else delete sortOf[self.id];
        self.arrange();
      });
    });
    this.addSortChoice();
    if (sortOf[this.id]) this.arrange();
  };

  // On a narrow screen the cards stand in place of the table and its
  // headings: a choice of the order above them.
  Block.prototype.addSortChoice = function () {
    if (!this.list || this.element.querySelector(".sortierung")) return;
    var self = this;
    var box = document.createElement("div");
    box.className = "sortierung";
    var label = document.createElement("label");
    label.htmlFor = "sortierung-" + this.id;
    label.textContent = "Sortieren nach";
    var select = document.createElement("select");
    select.id = "sortierung-" + this.id;
    var option = function (value, text) {
      var o = document.createElement("option");
      o.value = value;
      o.textContent = text;
      select.appendChild(o);
    };
    option("", "Reihenfolge der Ergebnisliste");
    this.columns.forEach(function (c) {
      if (c.group >= 0 && !/^(ZEIT|PUNKTE|ERGEBNIS)\d+$/.test(c.key)) return;
      var name = c.group >= 0 ? c.groupName + ": " + c.heading : c.heading;
      option(c.key + " 1", name + " aufsteigend");
      option(c.key + " -1", name + " absteigend");
    });
    select.addEventListener("change", function () {
      var parts = select.value.split(" ");
      if (select.value) sortOf[self.id] = { key: parts[0], direction: Number(parts[1]) };
      else delete sortOf[self.id];
      self.arrange();
    });
    label.appendChild(document.createTextNode(" "));
    box.appendChild(label);
    box.appendChild(select);
    this.list.parentNode.insertBefore(box, this.list);
    this.select = select;
  };

  function findBlocks(root) {
    return Array.prototype.map.call(root.querySelectorAll("[data-block]"), function (element) {
      var block = new Block(element);
      block.enhance();
      return block;
    });
  }

  // ---- the search ----

  var input = null;
  var searchStatus = null;

  function searchedColumns(block) {
    var columns = [];
    block.columns.forEach(function (c, i) { if (searchKeys.indexOf(c.key) >= 0) columns.push(i); });
    return columns;
  }

  // A branch's code and its full name, which the link to its page carries.
  function rowMatches(block, row, columns, wanted) {
    return columns.some(function (c) {
      var cell = row.tr.cells[c];
      if (!cell) return false;
      var link = cell.querySelector("a[title]");
      var text = cell.textContent + (link ? "\n" + link.getAttribute("title") : "");
      return text.toLocaleLowerCase("de").indexOf(wanted) >= 0;
    });
  }

  function applySearch() {
    if (!input) return;
    var wanted = input.value.trim().toLocaleLowerCase("de");
    var shown = 0;
    var all = 0;
    blocks.forEach(function (block) {
      var columns = searchedColumns(block);
      block.rows.forEach(function (row) {
        var match = !wanted || !columns.length || rowMatches(block, row, columns, wanted);
        row.tr.hidden = !match;
        row.li.hidden = !match;
        all += 1;
        if (match) shown += 1;
      });
    });
    searchStatus.textContent = wanted ? shown + " von " + all + " Zeilen" : "";
  }

  function addSearch() {
    var individual = blocks.some(function (b) { return b.columns.some(function (c) { return c.key === "NAME"; }); });
    var team = blocks.some(function (b) { return b.columns.some(function (c) { return c.key === "MANNSCHAFT"; }); });
    var first = document.querySelector("[data-bloecke]");
    if ((!individual && !team) || !first) return;
    var box = document.createElement("div");
    box.className = "suche";
    var label = document.createElement("label");
    label.htmlFor = "suche";
    label.textContent = individual ? "Suche nach Name, Vorname oder Gliederung" : "Suche nach Mannschaft oder Gliederung";
    input = document.createElement("input");
    input.type = "search";
    input.id = "suche";
    input.autocomplete = "off";
    input.spellcheck = false;
    searchStatus = document.createElement("p");
    searchStatus.className = "status";
    searchStatus.setAttribute("role", "status");
    box.appendChild(label);
    box.appendChild(input);
    first.parentNode.insertBefore(box, first);
    first.parentNode.insertBefore(searchStatus, first);
    input.addEventListener("input", applySearch);
  }

  blocks = findBlocks(document);
  addSearch();

  // ---- following the live versions ----

  var interval = Number(body.getAttribute("data-intervall")) || 0;
  if (interval <= 0 || !window.fetch || !window.DOMParser || location.protocol === "file:") return;

  var version = body.getAttribute("data-version");
  var follows = body.getAttribute("data-folgt") || "*";
  var dataFile = body.getAttribute("data-daten");
  var versionTime = body.getAttribute("data-zeit");
  var failures = 0;
  var offline = false;

  var liveStatus = document.createElement("p");
  liveStatus.className = "live";
  liveStatus.setAttribute("role", "status");
  liveStatus.setAttribute("aria-live", "polite");
  var heading = main.querySelector("h1");
  main.insertBefore(liveStatus, heading ? heading.nextSibling : main.firstChild);

  function two(n) { return (n < 10 ? "0" : "") + n; }
  function clock(iso, withSeconds) {
    var d = new Date(iso);
    if (isNaN(d.getTime())) return "";
    return two(d.getHours()) + ":" + two(d.getMinutes()) + (withSeconds ? ":" + two(d.getSeconds()) : "");
  }
  function standText(iso) {
    var d = new Date(iso);
    if (isNaN(d.getTime())) return null;
    return "Stand: " + two(d.getDate()) + "." + two(d.getMonth() + 1) + "." + d.getFullYear() + ", " +
      two(d.getHours()) + ":" + two(d.getMinutes()) + " Uhr";
  }

  function say(text) {
    if (liveStatus.textContent !== text) liveStatus.textContent = text;
  }

  // The reader's place stays: the focus, the page's and the frames' scrolling.
  // The time it takes, up to the new layout, goes into the performance timeline.
  function keepingPlace(change) {
    var start = performance.now();
    var focused = document.activeElement;
    var x = window.scrollX;
    var y = window.scrollY;
    var frames = Array.prototype.map.call(document.querySelectorAll(".rahmen"), function (f) {
      return [f, f.scrollLeft, f.parentNode ? f.parentNode.getAttribute("data-block") : null];
    });
    var result = change();
    frames.forEach(function (f) {
      var frame = f[0];
      if (!document.contains(frame) && f[2]) frame = document.querySelector('[data-block="' + f[2] + '"] .rahmen');
      if (frame && frame.scrollLeft !== f[1]) frame.scrollLeft = f[1];
    });
    if (window.scrollX !== x || window.scrollY !== y) window.scrollTo(x, y);
    if (focused && focused !== document.activeElement && document.contains(focused) && focused.focus)
      focused.focus({ preventScroll: true });
    void document.body.offsetHeight;
    if (performance.measure) performance.measure("vivure-anwenden", { start: start, end: performance.now() });
    return result;
  }

  function mark(block, row, until) {
    var key = block.id + "/" + row.id;
    marks[key] = until;
    row.tr.classList.add("neu");
    row.li.classList.add("neu");
    setTimeout(function () {
      if (marks[key] !== until) return;
      delete marks[key];
      row.tr.classList.remove("neu");
      row.li.classList.remove("neu");
    }, Math.max(0, until - Date.now()));
  }

  // Marks the rows that keep one from before, in a block made anew.
  function keepMarks(block) {
    block.rows.forEach(function (row) {
      var until = marks[block.id + "/" + row.id];
      if (until && until > Date.now()) mark(block, row, until);
    });
  }

  function contentChanged(block, before, after) {
    return block.columns.some(function (c, i) { return !derived.test(c.key) && before[i] !== after[i]; });
  }

  // Takes a block's new rows into the page's block: a tr each, or, where the
  // row's signature shows it unchanged, only its id; the cards follow. The
  // number of rows new or changed.
  function takeRows(block, fresh) {
    var until = Date.now() + markMilliseconds;
    var byId = {};
    block.rows.forEach(function (row) { byId[row.id] = row; });
    var kept = [];
    var changed = 0;
    fresh.forEach(function (f, i) {
      var row = byId[f.id];
      if (row) {
        delete byId[f.id];
        if (row.signature === null) row.signature = signatureOfRow(row.tr);
        if (!f.tr && f.signature !== row.signature) f.tr = f.make();
        if (f.tr && f.signature === undefined) f.signature = signatureOfRow(f.tr);
        if (f.signature !== row.signature) {
          var texts = textsOf(f.tr);
          var newContent = contentChanged(block, row.texts, texts);
          patch(row.tr, f.tr);
          patch(row.li.firstElementChild, block.cardOf(row.tr).firstElementChild);
          row.texts = texts;
          row.signature = f.signature;
          if (newContent) {
            mark(block, row, until);
            changed += 1;
          }
        }
        row.order = i;
        kept.push(row);
      } else {
        if (!f.tr) f.tr = f.make();
        var tr = document.importNode(f.tr, true);
        var li = block.cardOf(tr);
        block.body.appendChild(tr);
        block.list.appendChild(li);
        var added = { id: f.id, tr: tr, li: li, texts: textsOf(tr), order: i, signature: null };
        kept.push(added);
        mark(block, added, until);
        changed += 1;
      }
    });
    Object.keys(byId).forEach(function (id) {
      var gone = byId[id];
      gone.tr.remove();
      gone.li.remove();
    });
    block.rows = kept;
    block.arrange();
    return changed;
  }

  // Only the cells (or a card's lines) that differ are replaced: a new
  // result usually moves the places of many rows, and nothing else of them.
  function patch(target, source) {
    if (!target || !source) return;
    var old = target.children;
    var fresh = source.children;
    if (old.length !== fresh.length) {
      replaceChildren(target, source);
      return;
    }
    for (var i = 0; i < fresh.length; i += 1)
      if (!old[i].isEqualNode(fresh[i])) target.replaceChild(document.importNode(fresh[i], true), old[i]);
  }

  function replaceChildren(target, source) {
    while (target.firstChild) target.removeChild(target.firstChild);
    Array.prototype.forEach.call(source.childNodes, function (node) { target.appendChild(document.importNode(node, true)); });
  }

  function freshRowsOf(element) {
    var table = element.querySelector("table");
    if (!table) return [];
    return Array.prototype.map.call(table.tBodies[0].rows, function (tr) {
      return { id: tr.getAttribute("data-id"), tr: tr };
    });
  }

  function blockOf(element) {
    for (var i = 0; i < blocks.length; i += 1) if (blocks[i].element === element) return blocks[i];
    return null;
  }

  // A block of the new page in place of the page's own; the rows changed.
  function takeBlock(block, fresh) {
    var sameShape = headSignatureOf(block.table) === headSignatureOf(fresh.querySelector("table")) &&
      !block.element.querySelector(".leer") === !fresh.querySelector(".leer") &&
      signatureOf(block.element.querySelector("h2") || document.createElement("p")) ===
      signatureOf(fresh.querySelector("h2") || document.createElement("p"));
    if (sameShape && block.body) return takeRows(block, freshRowsOf(fresh));
    // Another shape: the block is made anew, its sort kept where its column is.
    var before = {};
    block.rows.forEach(function (row) { before[row.id] = row.texts; });
    var element = document.importNode(fresh, true);
    block.element.parentNode.replaceChild(element, block.element);
    var made = new Block(element);
    blocks[blocks.indexOf(block)] = made;
    made.enhance();
    var until = Date.now() + markMilliseconds;
    var changed = 0;
    made.rows.forEach(function (row) {
      if (!before[row.id] || contentChanged(made, before[row.id], row.texts)) {
        mark(made, row, until);
        changed += 1;
      }
    });
    keepMarks(made);
    return changed;
  }

  // The blocks of a container of the new page: the same ones updated, new
  // ones added, gone ones removed, in the new order.
  function takeContainer(container, fresh) {
    var others = function (element) {
      return Array.prototype.filter.call(element.children, function (c) { return !c.hasAttribute("data-block"); })
        .map(function (c) { return c.outerHTML; }).join("");
    };
    var changed = 0;
    if (others(container) !== others(fresh)) {
      Array.prototype.forEach.call(container.querySelectorAll("[data-block]"), function (element) {
        var old = blockOf(element);
        if (old) blocks.splice(blocks.indexOf(old), 1);
      });
      replaceChildren(container, fresh);
      findBlocks(container).forEach(function (b) {
        blocks.push(b);
        b.rows.forEach(function (row) { mark(b, row, Date.now() + markMilliseconds); });
        changed += b.rows.length;
      });
      return changed;
    }
    var current = {};
    Array.prototype.forEach.call(container.children, function (element) {
      if (element.hasAttribute("data-block")) current[element.getAttribute("data-block")] = blockOf(element);
    });
    var previous = null;
    Array.prototype.forEach.call(fresh.children, function (f) {
      var id = f.getAttribute("data-block");
      var element;
      if (!id) return;
      if (current[id]) {
        changed += takeBlock(current[id], f);
        element = blocks.filter(function (b) { return b.id === id && container.contains(b.element); })[0].element;
        delete current[id];
      } else {
        element = document.importNode(f, true);
        container.appendChild(element);
        var made = new Block(element);
        made.enhance();
        blocks.push(made);
        made.rows.forEach(function (row) { mark(made, row, Date.now() + markMilliseconds); });
        changed += made.rows.length;
      }
      var at = previous ? previous.nextSibling : container.firstChild;
      if (element !== at) container.insertBefore(element, at);
      previous = element;
    });
    Object.keys(current).forEach(function (id) {
      if (!current[id]) return;
      current[id].element.remove();
      blocks.splice(blocks.indexOf(current[id]), 1);
    });
    return changed;
  }

  // A new version of the whole page: its live texts and its blocks.
  function takeDocument(doc) {
    var changed = 0;
    Array.prototype.forEach.call(doc.querySelectorAll("[data-live]"), function (f) {
      var name = f.getAttribute("data-live");
      var element = document.querySelector('[data-live="' + name + '"]');
      if (!element || element.outerHTML === f.outerHTML) return;
      // A list in place of a sentence (the first heats) is another element.
      if (element.tagName !== f.tagName) element.parentNode.replaceChild(document.importNode(f, true), element);
      else replaceChildren(element, f);
    });
    Array.prototype.forEach.call(doc.querySelectorAll("[data-bloecke]"), function (f) {
      var element = document.querySelector('[data-bloecke="' + f.getAttribute("data-bloecke") + '"]');
      if (element) changed += takeContainer(element, f);
    });
    var footer = doc.querySelector("footer p");
    var own = document.querySelector("footer p");
    if (footer && own) own.textContent = footer.textContent;
    follows = doc.body.getAttribute("data-folgt") || "*";
    version = doc.body.getAttribute("data-version");
    versionTime = doc.body.getAttribute("data-zeit");
    return changed;
  }

  // ---- an age class's page from its data file ----

  function cellContent(parent, text, link) {
    if (!link) {
      parent.textContent = text;
      return;
    }
    var a = element("a", link.name ? ["href", link.page, "title", link.name] : ["href", link.page], text);
    parent.appendChild(a);
  }

  // The rows of the data file's table, made as the converter makes them.
  function rowsOfData(table, branches) {
    var links = {};
    (branches || []).forEach(function (b) { links[b.code] = b; });
    // Only a row that differs from the page's is made.
    return table.rows.map(function (row) {
      var linked = [];
      row.cells.forEach(function (text, i) {
        var column = table.columns[i];
        var link = column && column.key === "GLIEDERUNG" ? links[text] : null;
        if (link) linked.push(i + " " + link.page + " " + (link.name || ""));
      });
      var fresh = { id: row.id, tr: null, signature: rowSignature(row.cells, linked) };
      fresh.make = function () { return makeRow(row); };
      return fresh;
    });
    function makeRow(row) {
      var tr = element("tr", ["data-id", row.id]);
      row.cells.forEach(function (text, i) {
        var column = table.columns[i];
        if (!column) return;
        var cell = element(i === 0 ? "th" : "td", i === 0 ? ["scope", "row"] : []);
        cellContent(cell, text, column.key === "GLIEDERUNG" ? links[text] : null);
        tr.appendChild(cell);
      });
      return tr;
    }
  }

  // The heading as the page has it, from the data file's columns.
  function headSignatureOfData(table) {
    var first = [];
    var second = [];
    table.columns.forEach(function (c, i) {
      var entry = c.key + ":null:" + c.heading;
      if (c.group === undefined) {
        first.push(entry);
        return;
      }
      second.push(entry);
      if (i === 0 || table.columns[i - 1].group !== c.group) {
        var span = 0;
        for (var j = i; j < table.columns.length && table.columns[j].group === c.group; j += 1) span += 1;
        first.push(":" + span + ":" + table.groups[c.group]);
      }
    });
    return first.concat(second).join("\u0001");
  }

  // null where the data file does not fit the page: the page is then fetched.
  function takeData(data) {
    var block = blocks.filter(function (b) { return b.id === data.table.id; })[0];
    if (!block || !block.body || headSignatureOf(block.table) !== headSignatureOfData(data.table)) return null;
    var changed = takeRows(block, rowsOfData(data.table, data.branches));
    var leer = block.element.querySelector(".leer");
    if (data.table.rows.length && leer) leer.remove();
    if (!data.table.rows.length && !leer) block.element.appendChild(element("p", ["class", "leer"], "Keine Teilnehmer."));
    var individual = block.columns.some(function (c) { return c.key === "NAME"; });
    var count = data.participants;
    setLive("teilnehmer", count + " " + (individual ? "Teilnehmer" : count === 1 ? "Mannschaft" : "Mannschaften"));
    setLive("gewertet", data.counted + " von " + count + " gewertet");
    follows = data.id + ":" + data.hash;
    return changed;
  }

  function setLive(name, text) {
    var e = document.querySelector('[data-live="' + name + '"]');
    if (e && e.textContent !== text) e.textContent = text;
  }

  // ---- asking for the next version ----

  function fetched(url, as) {
    return fetch(url, { cache: "no-store" }).then(function (response) {
      if (!response.ok) throw new Error(url + ": " + response.status);
      return as === "json" ? response.json() : response.text();
    });
  }

  // Whether a change of these age classes' hashes touches the page.
  function touched(stand) {
    if (follows === "*") return true;
    var hashes = {};
    (stand.ageClasses || []).forEach(function (c) { hashes[c.id] = c.hash; });
    return follows.split(" ").some(function (entry) {
      var at = entry.lastIndexOf(":");
      return hashes[entry.slice(0, at)] !== entry.slice(at + 1);
    });
  }

  function announce(changed, time) {
    var counted = changed === 1 ? "1 Ergebnis neu" : changed + " Ergebnisse neu";
    say("aktualisiert " + clock(time, true) + ", " + counted);
  }

  function takePage() {
    return fetched(location.href.split("#")[0], "text").then(function (text) {
      var doc = new DOMParser().parseFromString(text, "text/html");
      if (!doc.body || !doc.body.hasAttribute("data-version")) throw new Error("no page of the site");
      return keepingPlace(function () { return takeDocument(doc); });
    });
  }

  function takeStand(stand) {
    if (!stand || stand.format !== "vivure-site-stand") throw new Error("no version file");
    if (stand.version === version) return null;
    var time = stand.time;
    if (!touched(stand)) {
      version = stand.version;
      versionTime = time;
      return null;
    }
    var taking;
    if (dataFile) {
      taking = fetched(dataFile, "json").then(function (data) {
        if (!data || data.format !== "vivure-site-class") throw new Error("no data file");
        var changed = keepingPlace(function () { return takeData(data); });
        if (changed === null) return takePage();
        // A data file older than the version file (a site uploaded file by
        // file): the page takes it, and the next question tries again.
        if ((stand.ageClasses || []).some(function (c) { return c.id === data.id && c.hash === data.hash; })) {
          version = stand.version;
          versionTime = time;
          var own = document.querySelector("footer p");
          var text = standText(time);
          if (own && text) own.textContent = text;
        }
        return changed;
      });
    } else {
      taking = takePage();
    }
    return taking.then(function (changed) {
      applySearch();
      announce(changed, versionTime);
    });
  }

  function next(seconds) {
    setTimeout(ask, seconds * 1000);
  }

  function ask() {
    var stillLive = true;
    fetched("stand.json", "json")
      .then(function (stand) {
        if (offline) say("wieder verbunden \u2013 Stand " + clock(versionTime, false));
        offline = false;
        failures = 0;
        if (stand && stand.format === "vivure-site-stand") {
          stillLive = stand.live === true && stand.refreshSeconds > 0;
          if (stillLive) interval = Math.min(stand.refreshSeconds, longestPause * 12);
        }
        return takeStand(stand);
      })
      .then(
        function () { if (stillLive) next(interval); },
        function () {
          // Offline or a version half there: the page keeps what it shows and
          // asks again, each time after a longer pause.
          failures += 1;
          offline = true;
          say("keine Verbindung \u2013 Stand " + clock(versionTime, false));
          next(Math.min(interval * Math.pow(2, failures), Math.max(longestPause, interval)));
        },
      );
  }

  next(interval);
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
