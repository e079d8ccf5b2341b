// What the web site's checks share beside Chromium (chromium.mjs): a page
// that lets nothing through but the site's own files, and a small static
// web server on 127.0.0.1.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

// A page that logs every request outside the site and every refusal of the
// security policy, and lets nothing outside through.
export async function openGuardedPage(browser, siteUrl, problems) {
  const page = await browser.newPage();
  await page.setRequestInterception(true);
  page.on("request", (request) => {
    const url = request.url();
    if (url.startsWith(siteUrl)) {
      request.continue();
    } else {
      problems.push(`request outside the site: ${url}`);
      request.abort();
    }
  });
  page.on("console", (message) => {
    if (message.type() === "error" && !/Failed to load resource/.test(message.text()))
      problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`script error: ${error.message}`));
  await page.evaluateOnNewDocument(() => {
    document.addEventListener("securitypolicyviolation", (e) => {
      console.error(`refused by the policy: ${e.violatedDirective} ${e.blockedURI}`);
    });
  });
  return page;
}

const types = {
  ".html": "text/html; charset=utf-8",
  ".json": "application/json",
  ".css": "text/css",
  ".js": "text/javascript",
};

// Serves the files of a folder, looked up anew at every request (so that a
// folder replaced as a whole is served at once), on 127.0.0.1 and a free
// port. Counts the bytes of every response by file name. stop() closes it
// and every connection; start() opens it again on the same port.
export async function startServer(folder) {
  const served = [];
  const sockets = new Set();
  let port = 0;
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname).replace(/^\/+/, "");
    const file = path.join(folder, name || "index.html");
    let body;
    try {
      if (!file.startsWith(folder + path.sep)) throw new Error("outside");
      body = fs.readFileSync(file);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("nicht gefunden");
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Content-Length": body.length });
    response.end(body);
    served.push({ name, bytes: body.length, at: Date.now() });
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  const listen = () =>
    new Promise((resolve, reject) => {
      server.once("error", reject);
      server.listen(port, "127.0.0.1", () => {
        port = server.address().port;
        resolve();
      });
    });
  await listen();
  return {
    get url() {
      return `http://127.0.0.1:${port}/`;
    },
    served,
    stop: () =>
      new Promise((resolve) => {
        server.close(() => resolve());
        for (const socket of sockets) socket.destroy();
      }),
    start: listen,
  };
}
