// What the browser tests share: their command line, a static server of the built site on
// 127.0.0.1 and headless Chromium as the machine has it.
import { execFileSync } from "node:child_process";
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";
import process from "node:process";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

export function argument(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// --dir (the built site) and --screenshots (where pictures go), as absolute paths. A
// test stops with status 2 when there is no page to try.
export function folders(testName, defaultShots) {
  const siteDir = path.resolve(argument("--dir", path.join(repo, "out/web-game")));
  const shotDir = path.resolve(argument("--screenshots", path.join(repo, defaultShots)));
  try {
    statSync(path.join(siteDir, "index.html"));
  } catch {
    console.error(`${testName}: no page in ${siteDir}; build it with scripts/build-web.sh`);
    process.exit(2);
  }
  return { siteDir, shotDir };
}

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".json": "application/json",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".bake": "application/octet-stream",
  ".wav": "audio/wav",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};
// A name with a content hash never changes its bytes: a year in any cache. The page and
// its service worker are asked for anew each time.
const HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

export function listen(handler) {
  const server = createServer(handler);
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

// Serves the files of `site.root` (which a test may switch to another build) and nothing
// else: no listing, no path outside it, GET and HEAD only. Counts in `site` the bytes
// sent and the encodings used. As a host: with `precompressed`, a file's .br or .gz copy
// goes out when the browser accepts it, and hashed names may be cached for good, as a
// static host set up as the README says would do; otherwise every file goes out as it
// is and is never cached, so a test sees each build it serves. A name `site.refuse`
// holds true for gets its connection cut, as a network that went away would.
export function serveSite(site, { precompressed = false } = {}) {
  site.sent = 0;
  site.encodings = {};
  return listen((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (site.refuse && site.refuse(name)) {
      req.socket.destroy();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const root = site.root;
    const file = path.resolve(root, "." + path.posix.normalize(name));
    let info = null;
    if (file.startsWith(root + path.sep) && !name.includes("\0")) {
      try {
        info = statSync(file);
      } catch {
        info = null;
      }
    }
    if (!info || !info.isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
      return;
    }
    const accepts = precompressed ? String(req.headers["accept-encoding"] || "") : "";
    let body = file, encoding = null;
    for (const [token, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (!new RegExp(`\\b${token}\\b`).test(accepts)) continue;
      try {
        info = statSync(file + ext);
        body = file + ext;
        encoding = token;
        break;
      } catch {
        // no such copy: the next one, or the file as it is
      }
    }
    const headers = {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": info.size,
      "Cache-Control": !precompressed ? "no-store" : HASHED.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
    };
    if (precompressed) headers.Vary = "Accept-Encoding";
    if (encoding) headers["Content-Encoding"] = encoding;
    res.writeHead(200, headers);
    site.sent += info.size;
    site.encodings[encoding || "identity"] = (site.encodings[encoding || "identity"] || 0) + 1;
    if (req.method === "HEAD") res.end();
    else createReadStream(body).pipe(res);
  });
}

function chromiumPath() {
  try {
    return execFileSync("which", ["chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("no chromium on PATH (Debian packages chromium and chromium-driver)");
  }
}

export const LAUNCH = {
  headless: true,
  // Chromium's sandbox cannot start as root; everyone else keeps it.
  chromiumSandbox: process.getuid() !== 0,
  args: ["--disable-gpu", "--enable-unsafe-swiftshader", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--disable-quic"],
};

// `extraArgs`: more Chromium flags, e.g. a host name mapped to the loopback address.
export async function launch(extraArgs = []) {
  return chromium.launch({ executablePath: chromiumPath(), ...LAUNCH, args: [...LAUNCH.args, ...extraArgs] });
}

// A browser with a profile of its own on disk: only such a one installs pages (the
// other contexts are incognito ones).
export async function launchWithProfile(dir, contextOptions) {
  return chromium.launchPersistentContext(dir, { executablePath: chromiumPath(), ...LAUNCH, ...contextOptions });
}

// Waits until `test` holds for a dump of the game. Once the game runs, the wait counts on
// the game's own clock (the dump's `time`): on two busy cores a throttled page draws a
// few frames a second and its game time falls far behind the wall's, so a wall-clock wait
// gives up on a game that is only slow. The wall's WALL_FACTOR times as long still ends a
// wait on a game that stopped; before the game runs, the wall clock counts as it is.
const WALL_FACTOR = 6;
export async function untilGame(page, dumpOf, test, timeoutMs) {
  const start = Date.now();
  const wallEnd = start + timeoutMs * WALL_FACTOR;
  let began = null;
  while (Date.now() < wallEnd) {
    const d = await dumpOf().catch(() => null);
    if (d && test(d)) return d;
    if (d && typeof d.time === "number") {
      if (began === null) began = d.time;
      else if (d.time - began > timeoutMs / 1000) return null;
    } else if (began === null && Date.now() - start > timeoutMs) {
      return null;
    }
    await page.waitForTimeout(100);
  }
  return null;
}

// How long the game may take to come up on a page, and to answer one step of a test:
// SwiftShader draws in software, so the game runs slower here than on a phone.
export const START_TIMEOUT_MS = 120000;
export const STEP_TIMEOUT_MS = 30000;

// The page's error lines among what its console said: a script error, an abort, an
// exception, and whatever else `also` matches.
export function scriptErrors(lines, also) {
  return lines.filter((l) => /pageerror|Aborted|exception/i.test(l) || (also && also.test(l)));
}

// The last line of a test, and its exit status: 0 when every check passed.
export function finish(testName) {
  console.log(failures === 0 ? `${testName}: every check passed` : `${testName}: ${failures} check(s) FAILED`);
  process.exit(failures === 0 ? 0 : 1);
}

// Runs a test's main; an exception thrown out of it fails the test with its stack.
export function run(main) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}

// One line per check; a test ends by reading `failures` (a live count).
export let failures = 0;
export function check(ok, what, detail) {
  if (ok) {
    console.log(`ok   ${what}`);
  } else {
    failures++;
    console.log(`FAIL ${what}${detail === undefined ? "" : ": " + detail}`);
  }
  return ok;
}
