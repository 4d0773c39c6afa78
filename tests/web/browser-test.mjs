// Plays the browser build in headless Chromium on a phone-sized page (390 x 844 CSS px,
// device scale 2, touch): the page loads and the game starts, a tap on the start
// button, a finger held on the object while the hammer strikes, the word typed by
// tapping its keys, and the level won. Then what the page must survive: a reload keeps
// the wallet (localStorage), a stored document that is not ours is set aside, and a
// page that cannot have WebGL 2 or its files says so on the page.
//
// Usage: node tests/web/browser-test.mjs [--dir out/web-game] [--screenshots docs/screenshots]
// The pages come from a small static server of ours on 127.0.0.1. Phone screenshots
// go to the screenshot folder as web-*.png.
import { execFileSync } from "node:child_process";
import { createReadStream, mkdirSync, statSync } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";
import process from "node:process";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "../..");

function argument(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const siteDir = path.resolve(argument("--dir", path.join(repo, "out/web-game")));
const shotDir = path.resolve(argument("--screenshots", path.join(repo, "docs/screenshots")));

const PHONE = { width: 390, height: 844 };
// SwiftShader draws in software, so the game runs slower here than on a phone.
const START_TIMEOUT_MS = 120000;
const STEP_TIMEOUT_MS = 30000;
const HOLD_MS = 4000;
const MAX_HOLDS = 8;

// --- the static server -----------------------------------------------------------

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// Serves the files of `root` and nothing else: no listing, no path outside it.
function serve(root) {
  const server = createServer((req, res) => {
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
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(root, "." + path.posix.normalize(name));
    let info;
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
    res.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": info.size,
      "Cache-Control": "no-store",
    });
    if (req.method === "HEAD") res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

// --- the browser -------------------------------------------------------------------

function chromiumPath() {
  try {
    return execFileSync("which", ["chromium"], { encoding: "utf8" }).trim();
  } catch {
    throw new Error("no chromium on PATH (Debian packages chromium and chromium-driver)");
  }
}

async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Chromium's sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: process.getuid() !== 0,
    args: [
      "--disable-gpu",
      "--enable-unsafe-swiftshader",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-quic",
    ],
  });
}

async function phone(browser) {
  return browser.newContext({
    viewport: PHONE,
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
}

// --- checks --------------------------------------------------------------------------

let failures = 0;
function check(ok, what, detail) {
  if (ok) {
    console.log(`ok   ${what}`);
  } else {
    failures++;
    console.log(`FAIL ${what}${detail === undefined ? "" : ": " + detail}`);
  }
  return ok;
}

class Game {
  constructor(page) {
    this.page = page;
    this.console = [];
    page.on("console", (m) => this.console.push(m.text()));
    page.on("pageerror", (e) => this.console.push("pageerror: " + e.message));
  }

  async dump() {
    const line = await this.page.evaluate(() => (window.Module && Module.quorbleDump ? Module.quorbleDump() : null));
    return line ? JSON.parse(line) : null;
  }

  async ui() {
    return this.page.evaluate(() => Module.quorbleUi());
  }

  // Polls the dump until `test` holds; the last dump, or null on time-out.
  async until(test, timeout = STEP_TIMEOUT_MS) {
    const end = Date.now() + timeout;
    let d = null;
    while (Date.now() < end) {
      d = await this.dump().catch(() => null);
      if (d && test(d)) return d;
      await this.page.waitForTimeout(100);
    }
    return null;
  }

  async start(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.Module && typeof Module.quorbleDump === "function", null, {
      timeout: START_TIMEOUT_MS,
    });
    return this.until((d) => d.menu === true && d.word, START_TIMEOUT_MS);
  }

  async tap(rect) {
    await this.page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
  }

  async audioState() {
    return this.page.evaluate(() => (Module.qbAudio ? Module.qbAudio.ctx.state : "none"));
  }

  async statusLine() {
    return this.page.evaluate(() => {
      const s = document.getElementById("status");
      return s && getComputedStyle(s).display !== "none" ? { text: s.textContent, error: s.className === "error" } : null;
    });
  }

  async shot(name) {
    mkdirSync(shotDir, { recursive: true });
    const file = path.join(shotDir, `web-${name}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }
}

// A finger held still on the screen for `ms`, through the browser's own touch events.
async function hold(page, at, ms) {
  const cdp = await page.context().newCDPSession(page);
  const point = [{ x: at.x, y: at.y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point });
  await page.waitForTimeout(ms);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// --- the scenarios -------------------------------------------------------------------

// Hammers with a finger held on the object for a few seconds at a time, until `done`
// (or a few holds have gone by); the dumps before and after.
async function hammer(game, done) {
  const ui = await game.ui();
  const before = await game.dump();
  let after = before;
  for (let n = 0; n < MAX_HOLDS && !done(before, after); n++) {
    await hold(game.page, ui.free_point, HOLD_MS);
    after = (await game.until((x) => x.strikes.count > after.strikes.count, 5000)) || (await game.dump());
  }
  return { before, after };
}

// Spells the word on the keys, one tap per letter, each seen in the answer row first.
async function spell(game, word) {
  for (let i = 0; i < word.length; i++) {
    const now = await game.dump();
    if (now.window) return;
    const slot = now.answer.indexOf("_");
    if (slot < 0) return;
    const ui = await game.ui();
    const key = ui.keys.find((k, n) => k.rect && now.keys[n].shown && k.letter === word[slot]);
    if (!check(key, `a shown key for ${word[slot]}`, JSON.stringify(now.keys))) return;
    const free = now.answer.split("_").length - 1;
    await game.tap(key.rect);
    const typed = await game.until((x) => x.answer[slot] !== "_" || x.window);
    if (!check(typed, `the tap on ${word[slot]} fills slot ${slot}`)) return;
    // A touch is one tap, never also the mouse click a browser derives from it.
    await game.page.waitForTimeout(300);
    const settled = await game.dump();
    if (!settled.window && !check(settled.answer.split("_").length - 1 === free - 1, `the tap on ${word[slot]} types one letter`, settled.answer)) return;
    if (i === 1) await game.shot("4-typing");
  }
}

function storedDocument(text) {
  try {
    const doc = JSON.parse(text);
    return doc && doc.quorble_prefs === 1 && typeof doc.values === "object" ? doc : null;
  } catch {
    return null;
  }
}

// A first visit (the guide starts with the first tap), then a returning player who
// wins the level: the flow of a phone that opens the page twice.
async function playFirstLevel(browser, base) {
  const context = await phone(browser);
  const game = new Game(await context.newPage());
  const started = Date.now();
  let d = await game.start(base + "/");
  if (!check(d, "the game starts on a phone-sized page", game.console.slice(-5).join(" | "))) return context;
  console.log(`     (${((Date.now() - started) / 1000).toFixed(1)} s from page load to the menu; word ${d.word})`);
  check((await game.statusLine()) === null, "the loading line is gone once the game runs");

  let ui = await game.ui();
  check(ui.width === 780 && ui.height === 1688 && ui.pixel_ratio === 2, "the canvas draws 780 x 1688 pixels for 390 x 844 CSS px at ratio 2",
        JSON.stringify([ui.width, ui.height, ui.pixel_ratio]));
  check(ui.start && ui.start.x >= 0 && ui.start.y >= 0 && ui.start.x + ui.start.width <= PHONE.width && ui.start.y + ui.start.height <= PHONE.height,
        "the start button lies on the screen", JSON.stringify(ui.start));
  await game.shot("1-menu");

  // First visit: the start tap begins play and the first game's guide.
  const audioBefore = await game.audioState();
  await game.tap(ui.start);
  d = await game.until((x) => x.menu === false && x.hammer.blocked === false);
  if (!check(d, "a tap on the start button starts play with the hammer free", JSON.stringify(await game.dump()))) return context;
  const audioAfter = await game.page.waitForFunction(() => Module.qbAudio && Module.qbAudio.ctx.state === "running", null, { timeout: 5000 })
    .then(() => "running", () => game.audioState());
  // Whether audio may start before any touch is the browser's policy, so only the
  // state after the first touch is ours to check.
  check(audioAfter === "running", "sound plays once the page has been touched", `${audioBefore} -> ${audioAfter}`);
  check(d.tutorial.active, "a first visit starts the guide");
  let { before, after } = await hammer(game, (b, a) => a.strikes.count > b.strikes.count);
  check(after.strikes.count > before.strikes.count, "a finger held on the object makes the hammer strike it",
        `strikes ${before.strikes.count} -> ${after.strikes.count}`);
  await game.shot("2-hammering");

  // Reloading hides the page (the quit notification) and starts afresh, from the store.
  const firstVisit = storedDocument(await game.page.evaluate(() => localStorage.getItem("quorble.prefs")));
  check(firstVisit && firstVisit.values.TutorialCompleted === 1, "the store is one JSON document in localStorage, with the guide marked as seen",
        JSON.stringify(firstVisit));
  d = await game.start(base + "/");
  if (!check(d, "the game starts again after a reload")) return context;

  // The returning player: straight to the keys, hammer, spell, win.
  ui = await game.ui();
  await game.tap(ui.start);
  d = await game.until((x) => x.menu === false && x.letters_ui === true && x.keys.some((k) => k.shown));
  if (!check(d && !d.tutorial.active, "a returning player gets the keys at once", JSON.stringify(await game.dump()))) return context;
  // How much of the object is whole again after a few strikes is the game's business
  // (the headless scenarios check it); here the held finger must make them land.
  ({ before, after } = await hammer(game, (b, a) => a.strikes.count >= b.strikes.count + 2));
  check(after.strikes.count >= before.strikes.count + 2, "held on the object, the hammer keeps striking it",
        `strikes ${before.strikes.count} -> ${after.strikes.count}, restored ${before.restored} -> ${after.restored}`);
  await game.shot("3-keys");
  await spell(game, after.word);
  d = await game.until((x) => x.window === "endgame" && x.end_window, STEP_TIMEOUT_MS);
  check(d, "the level is won and the end window opens", JSON.stringify(await game.dump()));
  if (d) {
    await game.until((x) => x.end_window && x.end_window.continue, STEP_TIMEOUT_MS);
    await game.shot("5-won");
  }
  const won = await game.dump();
  check(won.money > before.money, "the winnings reach the wallet", `${before.money} -> ${won.money}`);

  // The page hidden (tab switched, phone locked) is the application's quit: the wallet is
  // saved and the store written at once. Shown again, play goes on.
  const saves = game.console.filter((l) => l.includes("<SAVE>")).length;
  await game.page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  const hidden = storedDocument(await game.page.evaluate(() => localStorage.getItem("quorble.prefs")));
  check(game.console.filter((l) => l.includes("<SAVE>")).length > saves && hidden && hidden.values.PlayerMoney === won.money,
        "hiding the page saves the wallet into localStorage at once", JSON.stringify(hidden && hidden.values));
  const shownAt = (await game.dump()).frame;
  await game.page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  check(await game.until((x) => x.frame > shownAt + 3), "shown again, the game goes on");

  d = await game.start(base + "/");
  check(d && d.money === won.money, "the wallet survives a reload", `${won.money} -> ${d && d.money}`);

  const errors = game.console.filter((l) => /pageerror|Aborted|exception/i.test(l));
  check(errors.length === 0, "no script errors on the page", errors.join(" | "));
  return context;
}

async function corruptStore(browser, base) {
  const context = await phone(browser);
  const game = new Game(await context.newPage());
  await context.addInitScript(() => {
    if (!sessionStorage.getItem("seeded")) {
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem("quorble.prefs", "{not json");
    }
  });
  const d = await game.start(base + "/");
  check(d && d.menu, "the game starts over a stored document that is not ours");
  const items = await game.page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
  const aside = Object.keys(items).filter((k) => k.startsWith("quorble.prefs.corrupt-"));
  check(aside.length === 1 && items[aside[0]] === "{not json", "the unreadable document is set aside under its own key", JSON.stringify(items));
  check(game.console.some((l) => l.includes("[Prefs]") && l.includes(aside[0] || "corrupt-")), "one console line says where it went",
        game.console.filter((l) => l.includes("Prefs")).join(" | "));
  let fresh = null;
  try {
    fresh = JSON.parse(items["quorble.prefs"]);
  } catch {
    fresh = null;
  }
  check(fresh && fresh.quorble_prefs === 1, "a fresh store takes its place", items["quorble.prefs"]);
  await survivesContextLoss(game);
  return context;
}

// The browser takes the GPU away and gives it back: the game waits, then draws again.
async function survivesContextLoss(game) {
  const page = game.page;
  await page.evaluate(() => {
    window.qbLose = document.getElementById("canvas").getContext("webgl2").getExtension("WEBGL_lose_context");
    window.qbLose.loseContext();
  });
  await page.waitForTimeout(500);
  const lost = await game.dump();
  await page.waitForTimeout(1000);
  const still = await game.dump();
  check(still.frame === lost.frame, "the game waits while the graphics are lost", `${lost.frame} -> ${still.frame}`);
  await page.evaluate(() => window.qbLose.restoreContext());
  const again = await game.until((x) => x.frame > still.frame + 3, STEP_TIMEOUT_MS);
  check(again && game.console.some((l) => l.includes("renderer: started again")) && (await game.statusLine()) === null,
        "once they are back the renderer starts again and play goes on", game.console.slice(-3).join(" | "));
}

// A desktop browser: no touch, the mouse and the keyboard play. The player has been
// here before (a stored document of ours), so the keys are up at once.
async function desktopMouseAndKeys(browser, base) {
  const context = await browser.newContext({ viewport: { width: 480, height: 800 } });
  await context.addInitScript(() => {
    if (!localStorage.getItem("quorble.prefs"))
      localStorage.setItem("quorble.prefs", JSON.stringify({ quorble_prefs: 1, values: { TutorialCompleted: 1, PlayerName: "localplayer", PlayerMoney: 250 } }));
  });
  const game = new Game(await context.newPage());
  let d = await game.start(base + "/");
  if (!check(d, "the game starts in a desktop browser")) return context;
  check(d.money === 250, "a stored document of ours is read back", `money ${d.money}`);
  const ui = await game.ui();
  await game.page.mouse.click(ui.start.x + ui.start.width / 2, ui.start.y + ui.start.height / 2);
  d = await game.until((x) => x.menu === false && x.letters_ui === true);
  if (!check(d, "a mouse click on the start button starts play", JSON.stringify(await game.dump()))) return context;
  await game.page.keyboard.press(d.word[0].toLowerCase());
  const typed = await game.until((x) => x.answer[0] === d.word[0]);
  check(typed, `the ${d.word[0]} key of the keyboard types it`, JSON.stringify(await game.dump()));
  await game.page.keyboard.press("Backspace");
  check(await game.until((x) => x.answer[0] === "_"), "Backspace takes it back", JSON.stringify(await game.dump()));
  return context;
}

async function failsOnThePage(browser, base, what, prepare, expect) {
  const context = await phone(browser);
  const page = await context.newPage();
  await prepare(context, page);
  await page.goto(base + "/");
  const game = new Game(page);
  let line = null;
  const end = Date.now() + START_TIMEOUT_MS;
  while (Date.now() < end) {
    line = await game.statusLine();
    if (line && line.error) break;
    await page.waitForTimeout(200);
  }
  check(line && line.error && expect.test(line.text), what, JSON.stringify(line));
  return { context, game };
}

async function main() {
  try {
    statSync(path.join(siteDir, "index.html"));
  } catch {
    console.error(`browser-test: no page in ${siteDir}; build it with scripts/build-web.sh`);
    process.exit(2);
  }
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  console.log(`browser-test: ${await browser.version()} on ${base}`);
  try {
    await (await playFirstLevel(browser, base)).close();
    await (await corruptStore(browser, base)).close();
    await (await desktopMouseAndKeys(browser, base)).close();

    let r = await failsOnThePage(browser, base, "without WebGL 2 the page says so",
      (context) => context.addInitScript(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
        };
      }),
      /WebGL 2/);
    await r.game.shot("6-no-webgl2");
    await r.context.close();

    r = await failsOnThePage(browser, base, "a game file that does not load is named on the page",
      (context) => context.route("**/quorble_web.data", (route) => route.fulfill({ status: 404, body: "" })),
      /quorble_web\.data/);
    await r.context.close();
  } finally {
    await browser.close();
    server.close();
  }
  if (failures) {
    console.log(`browser-test: ${failures} check(s) FAILED`);
    process.exit(1);
  }
  console.log("browser-test: every check passed");
}

main().catch((e) => {
  console.error("browser-test:", e && e.stack ? e.stack : e);
  process.exit(1);
});
