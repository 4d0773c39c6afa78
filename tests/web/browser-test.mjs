// Plays the browser build in headless Chromium on a phone-sized page (390 x 844 CSS px,
// device scale 2, touch): the page loads and the game starts, a tap on the start
// button, a finger held on the object while the hammer strikes, the word typed by
// tapping its keys, and the level won. Then what the page must survive: a reload keeps
// the wallet (localStorage), a stored document that is not ours is set aside, and a
// page that cannot have WebGL 2 or its files says so on the page.
//
// Usage: node tests/web/browser-test.mjs [--dir out/web-game] [--screenshots docs/screenshots]
//          [--update-runs N]
// --update-runs N runs only the installing and updating section, N times over, and
// prints each run's swap and a tally: for chasing a swap that stalls now and then.
// The pages come from a small static server of ours on 127.0.0.1. Phone screenshots
// go to the screenshot folder as web-*.png.
import { createHash } from "node:crypto";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, unlinkSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import process from "node:process";

import { START_TIMEOUT_MS, STEP_TIMEOUT_MS, argument, check, failures, folders, launch, launchWithProfile, repo, scriptErrors, serveSite, untilGame } from "./harness.mjs";

const { siteDir, shotDir } = folders("browser-test", "docs/screenshots");

const PHONE = { width: 390, height: 844 };
const HOLD_MS = 4000;
const MAX_HOLDS = 8;

// DevTools' network profiles (bytes per second, milliseconds), the phone's CPU slowed
// four times, and what a cold start must reach on them.
const PROFILES = [
  { name: "Fast 4G", latency: 60 * 2.75, downloadThroughput: (9e6 / 8) * 0.9, uploadThroughput: (1.5e6 / 8) * 0.9, firstFrameS: 3 },
  { name: "Slow 4G", latency: 150 * 3.75, downloadThroughput: (1.6e6 / 8) * 0.9, uploadThroughput: (750e3 / 8) * 0.9, firstFrameS: 6 },
];
const CPU_SLOWDOWN = 4;
const LONGEST_START_TASK_MS = 200;
const PAGE_GZIP_BYTES = 1.5 * 1024 * 1024;

// Installed before the page's own scripts: long tasks from the start on, and the time
// each animation frame's callback takes while `qbPerf.recording` is set.
function perfProbe() {
  window.qbPerf = { tasks: [], frames: [], recording: false };
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.qbPerf.tasks.push({ start: e.startTime, duration: e.duration });
    }).observe({ type: "longtask", buffered: true });
  } catch {
    // no long-task timing in this browser: the figure is left out
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    raf((t) => {
      const began = performance.now();
      try {
        callback(t);
      } finally {
        if (window.qbPerf.recording) window.qbPerf.frames.push(performance.now() - began);
      }
    });
}

function percentile(values, p) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function phone(browser, deviceScaleFactor = 2) {
  return browser.newContext({
    viewport: PHONE,
    deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
  });
}

// --- checks --------------------------------------------------------------------------

// A target is a figure the page aims at on this machine's software GPU and throttled
// CPU: one that is missed is printed as such and listed at the end, but, unlike a
// check, does not fail the run.
const missed = [];
function target(ok, what, detail) {
  if (ok) {
    console.log(`ok   ${what}`);
  } else {
    missed.push(what);
    console.log(`MISS ${what}${detail === undefined ? "" : ": " + detail}`);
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
    return untilGame(this.page, () => this.dump(), test, timeout);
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
      const l = document.getElementById("loading");
      const s = document.getElementById("status");
      return l && s && getComputedStyle(l).display !== "none" ? { text: s.textContent, error: l.className === "error" } : null;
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
  // The page makes the context while the files load and the game takes it over: it must
  // be the one the renderer expects.
  const made = await game.page.evaluate(() => document.getElementById("canvas").getContext("webgl2").getContextAttributes());
  check(made.alpha === false && made.depth === true && made.stencil === false && made.antialias === true && made.premultipliedAlpha === false,
        "the game draws with the context the page made: no alpha, depth, no stencil, multisampled", JSON.stringify(made));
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

  // The first visit leaves the whole build in the service worker's cache and the page
  // installable; from here on the phone has no network at all.
  const cached = await cachedForOffline(game.page);
  check(cached.complete, `the service worker keeps every file of the build (${workerFiles(siteDir).length})`, JSON.stringify(cached));
  const cdp = await context.newCDPSession(game.page);
  const { errors: manifestErrors, data: manifestText } = await cdp.send("Page.getAppManifest");
  const manifest = manifestText ? JSON.parse(manifestText) : {};
  const sizes = (manifest.icons || []).map((i) => `${i.sizes} ${i.purpose || "any"}`);
  check(manifestErrors.length === 0 && manifest.display === "standalone" && manifest.theme_color && sizes.includes("192x192 any") &&
        sizes.includes("512x512 any") && sizes.includes("512x512 maskable"),
        "the manifest names the game, its theme colour, a standalone display and icons of 192 and 512 px", JSON.stringify({ manifestErrors, sizes }));
  await cdp.detach();
  await context.setOffline(true);

  d = await game.start(base + "/");
  if (!check(d, "the game starts again after a reload, with no network")) return context;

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
  // The clip comes after the start; a sound counts as started only once its clip is in.
  check((won.sounds.Victoty || 0) >= 1 && game.console.some((l) => /^content: sound victory\.wav arrived/.test(l)),
        "the victory sound, fetched after the start, plays at the win", JSON.stringify(won.sounds));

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
  check(won.money > before.money, "with no network the whole level was played and won");

  const errors = scriptErrors(game.console);
  check(errors.length === 0, "no script errors on the page", errors.join(" | "));
  return context;
}

// --- offline, installing and updating ----------------------------------------------

// The files a build's service worker keeps (read from its sw.js).
function workerFiles(dir) {
  const m = /const FILES = (\[.*\]);/.exec(readFileSync(path.join(dir, "sw.js"), "utf8"));
  return m ? JSON.parse(m[1]) : [];
}

function pageBuild(page) {
  return page.evaluate(() => document.querySelector('meta[name="quorble-build"]').content);
}

// Waits until the page's service worker controls it and one cache of ours holds the
// whole build.
async function cachedForOffline(page, build = null, timeoutMs = 60000) {
  return page.evaluate(async ({ want, build, timeoutMs }) => {
    await navigator.serviceWorker.ready;
    const began = Date.now(), end = began + timeoutMs;
    for (;;) {
      const names = (await caches.keys()).filter((k) => k.startsWith("quorble-"));
      // Only the one cache left is opened: opening a cache the worker is deleting just
      // then would make it anew.
      const one = names.length === 1 && (!build || names[0] === "quorble-" + build);
      const count = one ? (await (await caches.open(names[0])).keys()).length : 0;
      const complete = one && count >= want && !!navigator.serviceWorker.controller;
      if (complete || Date.now() > end) {
        // Which worker is where, for a miss to tell an install that did not come from an
        // activation that did not happen.
        const r = await navigator.serviceWorker.getRegistration();
        const at = (w) => (w ? new URL(w.scriptURL).search || "(no build)" : null);
        const workers = r ? { installing: at(r.installing), waiting: at(r.waiting), active: at(r.active) } : null;
        return { complete, names, count, want, workers, seconds: (Date.now() - began) / 1000 };
      }
      await new Promise((r) => setTimeout(r, 250));
    }
  }, { want: workerFiles(siteDir).length, build, timeoutMs });
}

// Waits until one worker serves the page with none installing or waiting, and asks it
// its build (the address may name an older one: the browser's check of an address
// takes what the host serves now). Each worker is asked once: a question to the
// outgoing worker during the swap would be one of the requests that hold it up.
async function servedBy(page, build, timeoutMs = 60000) {
  return page.evaluate(async ({ build, timeoutMs }) => {
    const began = Date.now(), end = began + timeoutMs;
    const at = (w) => (w ? new URL(w.scriptURL).search || "(no build)" : null);
    const answers = new Map();
    const buildOf = (w) => {
      if (!answers.has(w))
        answers.set(w, new Promise((resolve) => {
          const channel = new MessageChannel();
          setTimeout(() => resolve(null), 2000);
          channel.port1.onmessage = (e) => resolve(e.data && e.data.build);
          w.postMessage({ quorble: "build?" }, [channel.port2]);
        }));
      return answers.get(w);
    };
    for (;;) {
      const r = await navigator.serviceWorker.getRegistration();
      const workers = r ? { installing: at(r.installing), waiting: at(r.waiting), active: at(r.active) } : null;
      const settled = !!r && !r.installing && !r.waiting && !!r.active && navigator.serviceWorker.controller === r.active;
      const serving = settled ? await buildOf(r.active) : null;
      const complete = serving === build;
      if (complete || Date.now() > end) return { complete, serving, workers, seconds: (Date.now() - began) / 1000 };
      await new Promise((r) => setTimeout(r, 100));
    }
  }, { build, timeoutMs });
}

// The build of the worker that serves the page, as it answers.
function controllerBuild(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const w = navigator.serviceWorker.controller;
    if (!w) return resolve(null);
    const channel = new MessageChannel();
    setTimeout(() => resolve(null), 2000);
    channel.port1.onmessage = (e) => resolve(e.data && e.data.build);
    w.postMessage({ quorble: "build?" }, [channel.port2]);
  }));
}

// A file as the page gets it: its status and the SHA-256 of its bytes.
function fetchedBy(page, url) {
  return page.evaluate(async (url) => {
    const r = await fetch(url);
    const digest = await crypto.subtle.digest("SHA-256", await r.arrayBuffer());
    return { status: r.status, sha: [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("") };
  }, url);
}

// In a browser with a profile, as a phone's is: the page is installable, and a next
// build on the server (the same game with one model renamed, as a changed file of a new
// build is, its old name gone from the server; a new page and worker) is taken on the
// visit after it appeared, its worker replacing the old build's cache. Before that, a
// second tab opens on the new build while the game plays on in the first (it waits for
// that one: one game at a time): the game that plays keeps the old build's worker and
// still gets a file only the old build has.
async function installsAndTakesAnUpdate(site, base) {
  const profile = mkdtempSync(path.join(os.tmpdir(), "quorble-profile-"));
  const next = mkdtempSync(path.join(os.tmpdir(), "quorble-next-build-"));
  const context = await launchWithProfile(profile, { viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const game = new Game(context.pages()[0] || (await context.newPage()));
  const cleanUp = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  try {
    let d = await game.start(base + "/");
    if (!check(d, "the game starts in a browser with a profile")) return { close: cleanUp };
    const old = await pageBuild(game.page);
    const first = await cachedForOffline(game.page, old);
    if (!check(first.complete, "the first build is cached", JSON.stringify(first))) return { close: cleanUp };
    const cdp = await context.newCDPSession(game.page);
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0, "Chromium finds the page installable", JSON.stringify(installabilityErrors));
    await cdp.detach();

    cpSync(siteDir, next, { recursive: true });
    const build = "0".repeat(12) === old ? "1".repeat(12) : "0".repeat(12);
    const late = JSON.parse(/var LATE = (\[.*?\]);/.exec(readFileSync(path.join(siteDir, "index.html"), "utf8"))[1]);
    const moved = late[late.length - 1][1];
    const renamed = moved.replace(/\.[0-9a-f]{12}\./, `.${build}.`);
    for (const ext of ["", ".gz", ".br"]) {
      rmSync(path.join(next, moved + ext), { force: true });
      cpSync(path.join(siteDir, moved + ext), path.join(next, renamed + ext));
    }
    for (const name of ["index.html", "sw.js"]) {
      const file = path.join(next, name);
      writeFileSync(file, readFileSync(file, "utf8").replaceAll(old, build).replaceAll(moved, renamed));
      for (const ext of [".gz", ".br"]) rmSync(file + ext, { force: true });
    }
    site.root = next;
    const second = await context.newPage();
    await second.goto(base + "/");
    await second.waitForFunction(() => document.getElementById("quorble-other-tab"), null, { timeout: START_TIMEOUT_MS });
    // The browser checks the worker's address on that visit and finds the new build's
    // worker, which waits. The tab stays open until then: one closed while the check ran
    // held the registration's next step up for a minute here.
    const found = await game.page.evaluate(async () => {
      const began = Date.now();
      while (Date.now() - began < 20000) {
        const r = await navigator.serviceWorker.getRegistration();
        if (r && r.waiting) return (Date.now() - began) / 1000;
        await new Promise((resolve) => setTimeout(resolve, 250));
      }
      return null;
    });
    const serving = await controllerBuild(game.page);
    const file = await fetchedBy(game.page, moved);
    const want = createHash("sha256").update(readFileSync(path.join(siteDir, moved))).digest("hex");
    check(found !== null && serving === old && file.status === 200 && file.sha === want,
          "while the game plays on the old build and a second tab holds the new build's page, the new build's worker waits, " +
          "the old build's serves the game and a model the server no longer has still comes", JSON.stringify({ found, serving, file }));
    await second.close();

    d = await game.start(base + "/");
    check(d && (await pageBuild(game.page)) === build, "the next visit takes the new build", `${old} -> ${d && (await pageBuild(game.page))}`);
    // The page asks the new build's worker to take over once its late files are in; it
    // is a target with a minute's wait. Should the page go away under this wait, that
    // too is the target missed, with the reason.
    const swapped = await servedBy(game.page, build).catch((e) => ({ complete: false, seconds: 0, error: e.message }));
    target(swapped.complete, `its service worker takes over (after ${swapped.seconds.toFixed(1)} s)`,
           JSON.stringify(swapped) + "; the page: " + game.console.filter((l) => /^(content|offline):/.test(l)).slice(-4).join(" | "));
    const replaced = await cachedForOffline(game.page, build, 10000).catch((e) => ({ complete: false, seconds: 0, error: e.message }));
    check(replaced.complete, "and the new build's cache replaces the old one's", JSON.stringify(replaced));
    const renamedFile = await fetchedBy(game.page, renamed);
    check(renamedFile.status === 200 && renamedFile.sha === want, "the new build's page gets its renamed model", JSON.stringify(renamedFile));
    return { close: cleanUp, swapped: { ...swapped, complete: swapped.complete && replaced.complete } };
  } finally {
    site.root = siteDir;
    rmSync(next, { recursive: true, force: true });
  }
}

// A worker whose host sends it a page of another build (a deploy that landed while the
// worker fetched its files) must not keep that page: offline it would start a game whose
// files the cache does not hold. The site here serves a worker of one build beside the
// page of another; its install fails and leaves no cache.
async function refusesAPageOfAnotherBuild(browser, site, base) {
  const mixed = mkdtempSync(path.join(os.tmpdir(), "quorble-mixed-build-"));
  cpSync(siteDir, mixed, { recursive: true });
  const pageOf = /<meta name="quorble-build" content="([0-9a-f]+)">/.exec(readFileSync(path.join(siteDir, "index.html"), "utf8"))[1];
  const other = "2".repeat(pageOf.length) === pageOf ? "3".repeat(pageOf.length) : "2".repeat(pageOf.length);
  const worker = path.join(mixed, "sw.js");
  writeFileSync(worker, readFileSync(worker, "utf8").replaceAll(pageOf, other));
  for (const ext of [".gz", ".br"]) rmSync(worker + ext, { force: true });
  site.root = mixed;
  const context = await phone(browser);
  try {
    const game = new Game(await context.newPage());
    const d = await game.start(base + "/");
    if (!check(d, "a page whose host serves a worker of another build starts")) return context;
    // Registered at once, as a later visit's page does, rather than after the late files.
    // The install's own end is awaited (its worker turns redundant, or installed), not a
    // span of wall-clock time: on two busy cores the install of a whole build can take
    // longer than any fixed wait, and a poll could miss a short-lived installing worker.
    const seen = await game.page.evaluate(async ({ pageOf, other }) => {
      const began = Date.now();
      const r = await navigator.serviceWorker.register("sw.js?build=" + pageOf).catch(() => null);
      const worker = r && (r.installing || r.waiting || r.active);
      if (!worker) return { installing: false, caches: await caches.keys(), other };
      const installing = worker.state === "installing";
      const end = await new Promise((resolve) => {
        const settled = () => worker.state === "redundant" || worker.state === "installed" || worker.state === "activating" ||
                              worker.state === "activated";
        if (settled()) resolve(worker.state);
        worker.addEventListener("statechange", () => settled() && resolve(worker.state));
      });
      return { installing, end, caches: await caches.keys(), seconds: (Date.now() - began) / 1000, other };
    }, { pageOf, other });
    check(seen.installing && seen.end === "redundant" && !seen.caches.includes("quorble-" + other),
          `a worker that gets a page of another build fails its install and keeps no cache (after ${(seen.seconds || 0).toFixed(1)} s)`, JSON.stringify(seen));
  } finally {
    site.root = siteDir;
    rmSync(mixed, { recursive: true, force: true });
  }
  return context;
}

// --- start-up, frames and sound on a slow phone ----------------------------------------

// A first visit on a network profile with the CPU slowed four times: the time to the
// first frame of the menu, the longest task before it and the bytes it took. With
// `play`, the game is then played through a level switch, for the time per frame and
// the sound's largest gap.
async function coldStart(browser, base, profile, deviceScaleFactor, play) {
  const context = await phone(browser, deviceScaleFactor);
  await context.addInitScript(perfProbe);
  // A player who has seen the first level's guide, so the keys are up when play starts
  // and the level can be won by typing (what is stored changes nothing of the download).
  if (play) {
    await context.addInitScript(() => {
      if (!localStorage.getItem("quorble.prefs"))
        localStorage.setItem("quorble.prefs", JSON.stringify({ quorble_prefs: 1, values: { TutorialCompleted: 1 } }));
    });
  }
  const page = await context.newPage();
  const game = new Game(page);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: profile.latency, downloadThroughput: profile.downloadThroughput, uploadThroughput: profile.uploadThroughput,
  });
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: CPU_SLOWDOWN });
  await page.goto(base + "/");
  await page.waitForFunction(() => performance.getEntriesByName("quorble-first-frame").length > 0, null, { timeout: START_TIMEOUT_MS });
  const start = await page.evaluate(() => {
    const at = performance.getEntriesByName("quorble-first-frame")[0].startTime;
    const before = window.qbPerf.tasks.filter((t) => t.start < at);
    const loaded = performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource")).filter((r) => r.responseEnd <= at);
    return {
      at,
      longest: before.reduce((m, t) => Math.max(m, t.duration), 0),
      longTasks: before.length,
      bytes: loaded.reduce((sum, r) => sum + (r.encodedBodySize || 0), 0),
      files: loaded.length,
    };
  });
  const d = await game.until((x) => x.menu === true && x.word, START_TIMEOUT_MS);
  const what = `${profile.name}, ${CPU_SLOWDOWN}x CPU, DPR ${deviceScaleFactor}`;
  const pieces = game.console.filter((l) => /^start: /.test(l) && +(/took (\d+) ms/.exec(l) || [0, 0])[1] > 50);
  if (pieces.length) console.log(`     (${what}: ${pieces.map((l) => l.replace(/^start: /, "")).join("; ")})`);
  console.log(`     (${what}: first menu frame at ${(start.at / 1000).toFixed(2)} s; ${(start.bytes / 1024).toFixed(0)} KB in ${start.files} files ` +
              `before it; longest task before it ${start.longest ? start.longest.toFixed(0) + " ms" : "under 50 ms"} of ${start.longTasks} over 50 ms)`);
  check(d, `the menu comes up (${what})`);
  target(start.at <= profile.firstFrameS * 1000, `the first menu frame within ${profile.firstFrameS} s (${what})`, `${(start.at / 1000).toFixed(2)} s`);
  target(start.longest <= LONGEST_START_TASK_MS, `no task before the menu over ${LONGEST_START_TASK_MS} ms (${what})`, `${start.longest.toFixed(0)} ms`);
  const ui = await game.ui();
  check(ui.pixel_ratio <= 2 && ui.width === Math.round(PHONE.width * Math.min(2, deviceScaleFactor)),
        `the drawing buffer's ratio is at most 2 (${what})`, JSON.stringify([ui.width, ui.height, ui.pixel_ratio]));
  if (play && d) await playAcrossALevelSwitch(game, what);
  await cdp.detach();
  return context;
}

async function playAcrossALevelSwitch(game, what) {
  const page = game.page;
  let ui = await game.ui();
  await game.tap(ui.start);
  let d = await game.until((x) => x.menu === false && x.hammer.blocked === false);
  if (!check(d, `play starts (${what})`)) return;
  await page.waitForFunction(() => Module.qbAudio && Module.qbAudio.stats().ready && Module.qbAudio.ctx.state === "running", null, { timeout: STEP_TIMEOUT_MS })
    .catch(() => null);
  await page.evaluate(() => {
    window.qbPerf.frames = [];
    window.qbPerf.recording = true;
  });
  const level = d.level_index;
  const drawn = await game.ui();
  await hold(page, drawn.free_point, 3000);
  // The gap counts from here: the level switch, not the sound's first seconds.
  await page.evaluate(() => Module.qbAudio.resetGap());
  // Winning the level opens the end window; its continue builds the next level. (Typed on
  // the keyboard: Tab, the designer's skip, is the browser's focus key on the page.)
  await page.keyboard.type(d.word.toLowerCase(), { delay: 40 });
  // On two busy cores the throttled page draws a few frames a second, and the game's
  // clock (a frame's step is capped) falls far behind the wall's: give the end window
  // the start's wait, not a step's.
  d = await game.until((x) => x.window === "endgame" && x.end_window && x.end_window.continue, START_TIMEOUT_MS);
  if (!check(d, `the level is won (${what})`, JSON.stringify(await game.dump()))) return;
  ui = await game.ui();
  await game.tap(ui.continue);
  d = await game.until((x) => x.level_index !== level && x.menu === true && !x.window);
  check(d, `the next level comes up (${what})`, JSON.stringify(await game.dump()));
  await page.waitForTimeout(1000);
  const r = await page.evaluate(() => {
    window.qbPerf.recording = false;
    return { frames: window.qbPerf.frames, audio: Module.qbAudio.stats() };
  });
  const after = await game.ui();
  const drawnShare = (after.frames_drawn - drawn.frames_drawn) / Math.max(1, after.frames_drawn - drawn.frames_drawn + after.frames_kept - drawn.frames_kept);
  console.log(`     (${what}: the game's time per frame p50 ${percentile(r.frames, 50).toFixed(1)} ms, p95 ${percentile(r.frames, 95).toFixed(1)} ms ` +
              `over ${r.frames.length} frames, ${(100 * drawnShare).toFixed(0)} % of them drawn; largest audio gap across the level switch ` +
              `${r.audio.maxGapMs.toFixed(1)} ms, with the worklet's queue at ${r.audio.leadMs.toFixed(0)} ms)`);
  check(r.audio.ready && r.audio.state === "running", `the sound plays through the worklet (${what})`, JSON.stringify(r.audio));
  target(r.audio.maxGapMs === 0, `no gap in the sound across the level switch (${what})`, `${r.audio.maxGapMs.toFixed(1)} ms`);
}

// What the whole page weighs as served: every file once, compressed as a host serves it.
function pageWeight() {
  const names = ["index.html", "sw.js", ...workerFiles(siteDir).filter((n) => n !== "./")];
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of names) {
    const file = path.join(siteDir, name);
    const size = statSync(file).size;
    const packed = (ext) => {
      try {
        return statSync(file + ext).size;
      } catch {
        return size;
      }
    };
    raw += size;
    gzip += packed(".gz");
    brotli += packed(".br");
  }
  const mb = (n) => (n / 1024 / 1024).toFixed(2) + " MB";
  console.log(`     (the whole page: ${names.length} files, ${mb(raw)} raw, ${mb(gzip)} gzip, ${mb(brotli)} brotli)`);
  target(gzip <= PAGE_GZIP_BYTES, `the whole page is at most ${mb(PAGE_GZIP_BYTES)} gzipped`, mb(gzip));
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
  // A late clip that is not there and one that is damaged: each is named on the console,
  // its sounds stay silent and play goes on.
  await context.route(/\/sounds\/victory\.[0-9a-f]+\.wav$/, (route) => route.fulfill({ status: 404, body: "" }));
  await context.route(/\/sounds\/fail\.[0-9a-f]+\.wav$/, (route) => route.fulfill({ status: 200, body: "RIFF and nothing" }));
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
  const lines = game.console;
  const missing = () => lines.some((l) => /^content: the sound clip victory\.wav did not load/.test(l));
  const damaged = () => lines.some((l) => /^sound: the clip fail\.wav cannot be played/.test(l));
  for (let waited = 0; waited < STEP_TIMEOUT_MS && !(missing() && damaged()); waited += 200) await game.page.waitForTimeout(200);
  check(lines.some((l) => /^content: the sound clip victory\.wav did not load \(HTTP 404\); trying again/.test(l)) &&
        lines.some((l) => /^sound: the clip fail\.wav cannot be played, its sounds stay silent: .*fail\.wav/.test(l)) &&
        !lines.some((l) => /pageerror|Aborted/.test(l)),
        "a late clip that does not come or is damaged is named on the console and play goes on",
        lines.filter((l) => /wav/.test(l)).join(" | "));
  return context;
}

// Without a mouse: Enter starts, the keyboard spells the word, Enter continues; Tab walks
// a ring over the controls, whose hidden buttons a screen reader reads by their names,
// and the live region follows the level, the letters and the windows.
async function keyboardAndScreenReader(browser, base) {
  const context = await browser.newContext({ viewport: { width: 480, height: 800 } });
  await context.addInitScript(() => {
    if (!localStorage.getItem("quorble.prefs"))
      localStorage.setItem("quorble.prefs", JSON.stringify({ quorble_prefs: 1, values: { TutorialCompleted: 1, PlayerName: "localplayer", PlayerMoney: 250 } }));
  });
  const game = new Game(await context.newPage());
  let d = await game.start(base + "/");
  if (!check(d, "the game starts for keyboard play")) return context;
  const layer = async () => game.page.evaluate(() => ({
    names: [...document.querySelectorAll("#a11y button")].map((b) => b.getAttribute("aria-label") || ""),
    live: document.getElementById("a11y-live").textContent,
    focused: document.activeElement && document.activeElement.closest("#a11y") ? document.activeElement.getAttribute("aria-label") : null,
  }));
  await game.page.waitForFunction(() => document.querySelectorAll("#a11y button").length > 0, null, { timeout: STEP_TIMEOUT_MS }).catch(() => null);
  let seen = await layer();
  check(seen.names.includes("Play") && seen.names.includes("Settings") && seen.names.includes("Hammer store") && seen.names.every((n) => n.length > 0),
        "every control on the menu has a named button for a screen reader", JSON.stringify(seen.names));
  check(/^Level \d+$/.test(seen.live), "the live region says the level", seen.live);
  await game.page.keyboard.press("Enter");
  d = await game.until((x) => x.menu === false && x.letters_ui === true);
  if (!check(d, "Enter starts the level", JSON.stringify(await game.dump()))) return context;
  await game.page.waitForFunction(() => document.querySelectorAll("#a11y button[aria-label^='Letter ']").length > 0, null, { timeout: STEP_TIMEOUT_MS })
    .catch(() => null);
  seen = await layer();
  check(seen.names.filter((n) => n.startsWith("Letter ")).length >= d.word.length, "each letter key is a button named for its letter",
        JSON.stringify(seen.names));
  await game.page.keyboard.type(d.word.toLowerCase(), { delay: 60 });
  const won = await game.until((x) => x.window === "endgame" && x.end_window && x.end_window.continue);
  if (!check(won, "the word typed on the keyboard wins", JSON.stringify(await game.dump()))) return context;
  await game.page.waitForFunction(() => /Level complete/.test(document.getElementById("a11y-live").textContent), null, { timeout: STEP_TIMEOUT_MS })
    .catch(() => null);
  check(/Level complete, \+\d+ coins/.test((await layer()).live), "the live region says the level is complete and its coins", (await layer()).live);
  await game.page.keyboard.press("Enter");
  d = await game.until((x) => x.window === null && x.level_index !== won.level_index);
  check(d, "Enter continues to the next level", JSON.stringify(await game.dump()));
  await game.page.keyboard.press("Tab");
  seen = await layer();
  check(seen.focused, "Tab puts the focus ring on a control", JSON.stringify(seen));
  await game.page.focus("#a11y button[aria-label='Settings']").catch(() => null);
  await game.page.keyboard.press("Enter");
  const open = await game.until((x) => x.window === "settings");
  check(open, "Enter on the focused settings button opens settings, and only that", JSON.stringify(await game.dump()));
  check(open && open.menu === true, "the Enter on a focused button starts nothing beneath it", JSON.stringify(open));
  await game.page.keyboard.press("Escape");
  check(await game.until((x) => x.window === null), "Escape closes settings", JSON.stringify(await game.dump()));
  return context;
}

// A browser set to Spanish plays in Spanish: the screen reader's names and the live region
// are the game's Spanish words, and the settings' language button (pressed through its
// named button) turns the page back to English at once.
async function inTheBrowsersLanguage(browser, base) {
  const context = await browser.newContext({ viewport: { width: 480, height: 800 }, locale: "es-ES" });
  const game = new Game(await context.newPage());
  let d = await game.start(base + "/");
  if (!check(d, "the game starts in a browser set to Spanish")) return context;
  check(d.settings && d.settings.language === "es", "it plays in the browser's language", JSON.stringify(d.settings));
  const names = async () => game.page.evaluate(() => [...document.querySelectorAll("#a11y button")].map((b) => b.getAttribute("aria-label")));
  await game.page.waitForFunction(() => document.querySelectorAll("#a11y button").length > 0, null, { timeout: STEP_TIMEOUT_MS }).catch(() => null);
  let seen = await names();
  check(seen.includes("Jugar") && seen.includes("Ajustes"), "the buttons are named in Spanish", JSON.stringify(seen));
  const fullscreen = await game.page.waitForFunction(() => {
    const b = document.getElementById("fullscreen");
    return !document.fullscreenEnabled || (b && !b.hidden && b.getAttribute("aria-label"));
  }, null, { timeout: STEP_TIMEOUT_MS }).then((h) => h.jsonValue()).catch(() => null);
  check(fullscreen === true || fullscreen === "Pantalla completa", "and so is the menu's full-screen button", JSON.stringify(fullscreen));
  await game.page.waitForFunction(() => /^Nivel \d+$/.test(document.getElementById("a11y-live").textContent), null, { timeout: STEP_TIMEOUT_MS })
    .catch(() => null);
  check(/^Nivel \d+$/.test(await game.page.evaluate(() => document.getElementById("a11y-live").textContent)), "the live region says the level in Spanish");
  await game.page.focus("#a11y button[aria-label='Ajustes']").catch(() => null);
  await game.page.keyboard.press("Enter");
  if (!check(await game.until((x) => x.window === "settings"), "the settings open from their named button")) return context;
  await game.page.waitForFunction(() => [...document.querySelectorAll("#a11y button")].some((b) => /^Idioma/.test(b.getAttribute("aria-label"))),
                                  null, { timeout: STEP_TIMEOUT_MS }).catch(() => null);
  await game.page.focus("#a11y button[aria-label^='Idioma']").catch(() => null);
  await game.page.keyboard.press("Enter");
  d = await game.until((x) => x.settings && x.settings.language === "en");
  check(d && d.level_caption === "LEVEL 1", "the language button turns the game to English at once", JSON.stringify(d && d.settings));
  await game.page.waitForFunction(() => [...document.querySelectorAll("#a11y button")].some((b) => b.getAttribute("aria-label") === "Close settings"),
                                  null, { timeout: STEP_TIMEOUT_MS }).catch(() => null);
  seen = await names();
  check(seen.includes("Close settings"), "and the page's names follow", JSON.stringify(seen));
  return context;
}

// The phone's vibrator: a key tap reaches navigator.vibrate with the designed length
// (stubbed here, to see the call); a browser without it plays on without a word. The
// first page asks for reduced motion and the other does not: the switch follows it
// while the player has never chosen.
async function vibratesOnAPhone(browser, base) {
  const designed = JSON.parse(readFileSync(path.join(repo, "content/tuning.json"), "utf8")).level.vibrationClick;
  for (const vibrator of [true, false]) {
    const name = vibrator ? "with navigator.vibrate" : "without navigator.vibrate";
    const context = await browser.newContext({
      viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true, reducedMotion: vibrator ? "reduce" : "no-preference",
    });
    await context.addInitScript((vibrator) => {
      if (vibrator) {
        window.qbVibrations = [];
        Object.defineProperty(Navigator.prototype, "vibrate", {
          configurable: true,
          value(pattern) {
            window.qbVibrations.push(pattern);
            return true;
          },
        });
      } else {
        delete Navigator.prototype.vibrate;
      }
      if (!localStorage.getItem("quorble.prefs"))
        localStorage.setItem("quorble.prefs", JSON.stringify({ quorble_prefs: 1, values: { TutorialCompleted: 1, PlayerName: "localplayer", PlayerMoney: 30 } }));
    }, vibrator);
    const game = new Game(await context.newPage());
    let d = await game.start(base + "/");
    if (!check(d, `${name}: the game starts`, game.console.slice(-5).join(" | "))) {
      await context.close();
      continue;
    }
    check(d.reduced_motion === vibrator, `${name}: reduced motion follows the browser's prefers-reduced-motion until the player chooses`,
          JSON.stringify(d.reduced_motion));
    check((await game.page.evaluate(() => "vibrate" in navigator)) === vibrator, `${name}: the page is as stubbed`);
    await game.tap((await game.ui()).start);
    d = await game.until((x) => x.menu === false && x.keys.some((k) => k.shown));
    if (!check(d, `${name}: the keys are up`, JSON.stringify(await game.dump()))) {
      await context.close();
      continue;
    }
    const key = (await game.ui()).keys.find((k, n) => k.rect && d.keys[n].shown && k.letter === d.word[0]);
    if (check(key, `${name}: a shown key for ${d.word[0]}`)) {
      await game.tap(key.rect);
      const typed = await game.until((x) => x.answer[0] !== "_");
      check(typed && typed.vibrations === d.vibrations + 1, `${name}: the key tap types and asks for one vibration`, JSON.stringify(typed && typed.vibrations));
      if (vibrator) {
        const felt = await game.page.evaluate(() => window.qbVibrations);
        check(JSON.stringify(felt) === JSON.stringify([designed]), `the key tap calls navigator.vibrate(${designed}) once`, JSON.stringify(felt));
      }
    }
    await hold(game.page, (await game.ui()).free_point, 1500);
    const after = await game.dump();
    const errors = scriptErrors(game.console, /Vibration/i);
    check(after && after.frame > d.frame && errors.length === 0, `${name}: play goes on with no error`, errors.join(" | "));
    await context.close();
  }
  return { close: async () => {} };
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

// --update-runs: the installing and updating section alone, over and over.
async function repeatTheUpdate(site, server, base, runs) {
  const swaps = [];
  try {
    for (let n = 1; n <= runs; n++) {
      const began = Date.now();
      const run = await installsAndTakesAnUpdate(site, base);
      await run.close();
      swaps.push(run.swapped);
      console.log(`     (run ${n}/${runs}: ${((Date.now() - began) / 1000).toFixed(1)} s; swap ${run.swapped && run.swapped.complete ? run.swapped.seconds.toFixed(1) + " s" : "missed"})`);
    }
  } finally {
    server.close();
  }
  const done = swaps.filter((s) => s && s.complete);
  console.log(`browser-test: ${done.length} of ${runs} updates swapped within the minute; swap seconds ${done.map((s) => s.seconds.toFixed(1)).join(" ")}`);
  process.exit(failures || done.length < runs ? 1 : 0);
}

async function main() {
  // Served as a host should: the compressed copies, hashed names cached for good.
  const site = { root: siteDir };
  const server = await serveSite(site, { precompressed: true });
  const base = `http://127.0.0.1:${server.address().port}`;
  const updateRuns = Number(argument("--update-runs", "0"));
  if (updateRuns > 0) return repeatTheUpdate(site, server, base, updateRuns);
  const browser = await launch();
  console.log(`browser-test: ${await browser.version()} on ${base}`);
  const timed = async (name, run) => {
    const began = Date.now();
    await (await run()).close();
    console.log(`     (${name}: ${((Date.now() - began) / 1000).toFixed(1)} s)`);
  };
  try {
    pageWeight();
    await timed("a level on a phone, then offline", () => playFirstLevel(browser, base));
    check(site.encodings.br > 0 || site.encodings.gzip > 0, "the files go out compressed", JSON.stringify(site.encodings));
    await timed("installing and an updated build", () => installsAndTakesAnUpdate(site, base));
    await timed("a worker given another build's page", () => refusesAPageOfAnotherBuild(browser, site, base));
    await timed("Fast 4G cold start and play", () => coldStart(browser, base, PROFILES[0], 2, true));
    await timed("Slow 4G cold start", () => coldStart(browser, base, PROFILES[1], 3, false));
    await (await corruptStore(browser, base)).close();
    await (await desktopMouseAndKeys(browser, base)).close();
    await (await keyboardAndScreenReader(browser, base)).close();
    await (await inTheBrowsersLanguage(browser, base)).close();
    await timed("vibration on a phone", () => vibratesOnAPhone(browser, base));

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
      (context) => context.route(/quorble_web\.[0-9a-f]+\.data$/, (route) => route.fulfill({ status: 404, body: "" })),
      /quorble_web\.[0-9a-f]+\.data/);
    await r.context.close();
  } finally {
    await browser.close();
    server.close();
  }
  if (failures) {
    console.log(`browser-test: ${failures} check(s) FAILED`);
    process.exit(1);
  }
  console.log(`browser-test: every check passed${missed.length ? `; ${missed.length} target(s) missed: ${missed.join("; ")}` : ", every target met"}`);
}

main().catch((e) => {
  console.error("browser-test:", e && e.stack ? e.stack : e);
  process.exit(1);
});
