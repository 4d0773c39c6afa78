// What the browser game keeps in localStorage, tried the ways a player's browser treats
// it: a tab that dies in the middle of play, a storage that is full, a stored document
// that is damaged, two tabs of the game at once (with Web Locks and on a plain-http host
// name without them), and the analytics outbox delivered to
// a collector on 127.0.0.1 with the network on, off and refusing.
//
// Usage: node tests/web/storage-test.mjs [--dir out/web-game] [--screenshots out/web-screenshots]
// The pages come from a small static server of ours on 127.0.0.1; the notice of the
// second tab is kept as web-other-tab.png in the screenshot folder.
import { mkdirSync } from "node:fs";
import path from "node:path";
import process from "node:process";

import { START_TIMEOUT_MS, STEP_TIMEOUT_MS, check, failures, folders, launch, listen, serveSite, untilGame } from "./harness.mjs";

const { siteDir, shotDir } = folders("storage-test", "out/web-screenshots");

const PREFS = "quorble.prefs";
const LAN_HOST = "quorble-lan.test";
const OUTBOX = "quorble.analytics";
// A returning player with coins: the keys are up at the first tap, so a typed word wins.
const RETURNING = { quorble_prefs: 1, values: { TutorialCompleted: 1, PlayerName: "localplayer", PlayerMoney: 250 } };

// --- the servers ---------------------------------------------------------------------

// The analytics collector: every POST body is JSON lines, one event each.
function serveCollector(records) {
  return listen((req, res) => {
    if (req.method !== "POST") {
      res.writeHead(405).end();
      return;
    }
    let body = "";
    req.setEncoding("utf8");
    req.on("data", (chunk) => (body += chunk));
    req.on("end", () => {
      for (const line of body.split("\n")) {
        if (!line) continue;
        try {
          records.push(JSON.parse(line));
        } catch {
          records.push({ unparsed: line });
        }
      }
      res.writeHead(204).end();
    });
  });
}

// A desktop-sized page: the keyboard types the word, which wins a level in seconds.
async function desktop(browser, seed = RETURNING) {
  const context = await browser.newContext({ viewport: { width: 480, height: 800 } });
  if (seed) {
    await context.addInitScript(([key, doc]) => {
      if (!localStorage.getItem(key)) localStorage.setItem(key, doc);
    }, [PREFS, JSON.stringify(seed)]);
  }
  return context;
}


class Game {
  constructor(page) {
    this.page = page;
    this.console = [];
    page.on("console", (m) => this.console.push(m.text()));
    page.on("pageerror", (e) => this.console.push("pageerror: " + e.message));
  }

  static async open(context, url) {
    const game = new Game(await context.newPage());
    await game.page.goto(url);
    return game;
  }

  lines(fragment) {
    return this.console.filter((l) => l.includes(fragment));
  }

  async dump() {
    const line = await this.page.evaluate(() => (window.Module && Module.quorbleDump ? Module.quorbleDump() : null));
    return line ? JSON.parse(line) : null;
  }

  async until(test, timeout = STEP_TIMEOUT_MS) {
    return untilGame(this.page, () => this.dump(), test, timeout);
  }

  async running() {
    return this.until((d) => d.menu === true && d.word, START_TIMEOUT_MS);
  }

  async click(rect) {
    await this.page.mouse.click(rect.x + rect.width / 2, rect.y + rect.height / 2);
  }

  // From the menu: the start tap, the word typed, the level won and its coins counted in.
  async winLevel() {
    const ui = await this.page.evaluate(() => Module.quorbleUi());
    const before = await this.dump();
    if (!before.menu) return null;
    await this.click(ui.start);
    const d = await this.until((x) => x.menu === false && x.letters_ui === true);
    if (!d) return null;
    await this.page.keyboard.type(d.word.toLowerCase(), { delay: 60 });
    const won = await this.until((x) => x.window === "endgame" && x.end_window && x.end_window.continue);
    if (!won) return null;
    return this.until((x) => x.money > before.money);
  }

  async continueLevel() {
    const ui = await this.page.evaluate(() => Module.quorbleUi());
    const level = (await this.dump()).level_index;
    await this.click(ui.continue);
    return this.until((x) => x.window === null && x.level_index !== level);
  }

  async item(key) {
    return this.page.evaluate((k) => localStorage.getItem(k), key);
  }

  async storedMoney() {
    try {
      return JSON.parse(await this.item(PREFS)).values.PlayerMoney;
    } catch {
      return undefined;
    }
  }
}

// --- the scenarios -------------------------------------------------------------------

// A tab closed right after coins came in, without the game hearing of it (no pagehide,
// no quit, as when a phone kills the browser): what the game showed is what the next
// tab finds, and the closed tab leaves nothing locked.
async function tabKilledMidPlay(browser, base) {
  const context = await desktop(browser);
  // Listeners ahead of the game's, which cut its hide notifications off once asked to.
  await context.addInitScript(() => {
    const deaf = (e) => window.quorbleDeaf && e.stopImmediatePropagation();
    window.addEventListener("pagehide", deaf, true);
    document.addEventListener("visibilitychange", deaf, true);
  });
  const game = await Game.open(context, base + "/");
  if (!check(await game.running(), "the game starts for a returning player")) return context;
  const won = await game.winLevel();
  if (!check(won && won.money > 250, "a won level's coins reach the wallet", JSON.stringify(await game.dump()))) return context;
  // The game must not hear the tab go: its hide listeners are cut off, as a kill would.
  await game.page.evaluate(() => (window.quorbleDeaf = true));
  const shown = (await game.dump()).money;
  const saves = game.lines("<SAVE>").length;
  await game.page.close();
  check(game.lines("<SAVE>").length === saves, "the closed tab ran no quit", game.console.slice(-6).join(" | "));
  const next = await Game.open(context, base + "/");
  const d = await next.running();
  check(d && d.money === shown, "after the tab was killed mid-play, a new tab plays with the coins last shown", `${shown} -> ${d && d.money}`);
  return context;
}

// localStorage filled to the last byte while the game runs.
async function storageFull(browser, base) {
  const context = await desktop(browser);
  const game = await Game.open(context, base + "/");
  if (!check(await game.running(), "the game starts before the storage fills")) return context;
  const filled = await game.page.evaluate(() => {
    let bytes = 0;
    let n = 0;
    for (let size = 1 << 20; size >= 1; ) {
      try {
        localStorage.setItem("filler-" + n++, "x".repeat(size));
        bytes += size;
      } catch {
        size >>= 1;
      }
    }
    return bytes;
  });
  console.log(`     (localStorage filled with ${(filled / 1048576).toFixed(1)} M characters)`);
  const before = await game.item(PREFS);
  const won = await game.winLevel();
  check(won && won.money > 250, "with the storage full, a level is still won and its coins counted in", JSON.stringify(await game.dump()));
  const refusals = game.lines("[Prefs] Could not save to localStorage 'quorble.prefs'");
  check(refusals.length === 1 && /quota/i.test(refusals[0]), "the refused write is reported once, naming the key and the quota",
        game.lines("Prefs").join(" | "));
  check((await game.item(PREFS)) === before, "the stored document is left whole as it was");
  const next = await game.continueLevel();
  check(next, "play goes on to the next level", JSON.stringify(await game.dump()));
  const money = (await game.dump()).money;

  await game.page.evaluate(() => {
    for (const k of Object.keys(localStorage)) if (k.startsWith("filler-")) localStorage.removeItem(k);
  });
  await game.until((x) => x.frame > next.frame + 5);
  check((await game.storedMoney()) === money && game.lines("Saved to localStorage 'quorble.prefs' again").length === 1,
        "once there is room, the kept changes are saved and the recovery is said", `${await game.storedMoney()} vs ${money}`);
  const reopened = await Game.open(context, base + "/");
  await game.page.close();
  const d = await reopened.running();
  check(d && d.money === money, "a new tab then has every coin", `${money} -> ${d && d.money}`);
  return context;
}

// Documents that are not a store of ours: each is set aside under its own key, said on
// the console, and the game starts afresh on a new store. Then a store of ours holding
// values of the wrong type.
async function damagedDocuments(browser, base) {
  const cases = [
    ["not JSON", "{not json"],
    ["JSON of someone else", '{"theme":"dark"}'],
    ["a store of a later format", '{"quorble_prefs":2,"values":{"PlayerMoney":900}}'],
    ["our store cut short", '{"quorble_prefs":1,"values":{"PlayerMoney":9'],
  ];
  const context = await desktop(browser, null);
  for (const [what, text] of cases) {
    const page = await context.newPage();
    await page.goto(base + "/404-blank");
    await page.evaluate(([key, t]) => {
      localStorage.clear();
      localStorage.setItem(key, t);
    }, [PREFS, text]);
    const game = new Game(page);
    await page.goto(base + "/");
    const d = await game.running();
    const items = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
    const aside = Object.keys(items).filter((k) => k.startsWith(PREFS + ".corrupt-"));
    let fresh = null;
    try {
      fresh = JSON.parse(items[PREFS]);
    } catch {
      fresh = null;
    }
    check(d && d.money !== 900 && aside.length === 1 && items[aside[0]] === text && fresh && fresh.quorble_prefs === 1 &&
          game.lines(aside[0] || "corrupt-").length === 1,
          `${what}: set aside whole under ${aside[0] || "(none)"}, said once on the console, a fresh store started`,
          JSON.stringify({ money: d && d.money, items: Object.keys(items), lines: game.lines("[Prefs]") }));
    await page.close();
  }

  // A store of ours with a wallet stored as text and a counter as a real: read as the
  // numbers they hold, each said once, and the document kept as found before a save.
  const wrong = JSON.stringify({ quorble_prefs: 1, values: { TutorialCompleted: 1, PlayerName: "localplayer", PlayerMoney: "500", GlobalLevelCount: 4.5 } });
  const page = await context.newPage();
  await page.goto(base + "/404-blank");
  await page.evaluate(([key, t]) => {
    localStorage.clear();
    localStorage.setItem(key, t);
  }, [PREFS, wrong]);
  const game = new Game(page);
  await page.goto(base + "/");
  const d = await game.running();
  const items = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
  const copy = Object.keys(items).filter((k) => k.startsWith(PREFS + ".as-found-"));
  const said = game.lines("[Prefs] 'PlayerMoney' in localStorage 'quorble.prefs' holds text '500' where an int is expected; using 500.");
  check(d && d.money === 500 && said.length === 1 && game.lines("'GlobalLevelCount' in localStorage").length === 1,
        "wrong-typed stored values are read as the numbers they hold and each is said once", JSON.stringify({ money: d && d.money, lines: game.lines("[Prefs]") }));
  check(copy.length === 1 && items[copy[0]] === wrong, "the document as found is kept aside before the first save over it", JSON.stringify(Object.keys(items)));
  await page.close();
  return context;
}

// Two tabs: the second says the game is open elsewhere and stays out of the store; when
// the first closes it takes over with the first one's coins, and keeps its own.
async function twoTabs(browser, base, withoutLocks = false) {
  const context = await desktop(browser);
  const first = await Game.open(context, base + "/");
  if (withoutLocks) {
    const locks = await first.page.evaluate(() => typeof navigator.locks);
    check(locks === "undefined", "the page on a plain-http host name has no Web Locks", locks);
  }
  if (!check(await first.running(), "the first tab plays")) return context;
  const second = await Game.open(context, base + "/");
  await second.page.waitForSelector("#quorble-other-tab", { timeout: START_TIMEOUT_MS }).catch(() => null);
  await second.page.waitForTimeout(1500);
  const notice = await second.page.evaluate(() => {
    const n = document.getElementById("quorble-other-tab");
    if (!n) return null;
    const r = n.getBoundingClientRect();
    return { text: n.innerText, width: r.width, height: r.height, hook: typeof (window.Module && Module.quorbleDump) };
  });
  check(notice && /open in another tab/.test(notice.text) && notice.width >= 480 && notice.height >= 800 && notice.hook === "undefined",
        "a second tab covers the page with a notice that the game is open in another tab, and does not start", JSON.stringify(notice));
  mkdirSync(shotDir, { recursive: true });
  if (!withoutLocks) await second.page.screenshot({ path: path.join(shotDir, "web-other-tab.png") });

  // A tab in the background gets no animation frames: the player goes back to the first.
  await first.page.bringToFront();
  const won = await first.winLevel();
  check(won && won.money > 250, "the first tab earns coins meanwhile", JSON.stringify(await first.dump()));
  const earned = (await first.dump()).money;
  check(second.lines("[Prefs]").length === 0 && second.lines("SAVE").length === 0, "the waiting tab never touched the store");

  await first.page.close();
  await second.page.bringToFront();
  const d = await second.running();
  check(d && d.money === earned && (await second.page.$("#quorble-other-tab")) === null,
        "once the first tab closes, the second takes over with its coins", `${earned} -> ${d && d.money}`);
  if (!d) return context;
  const again = await second.winLevel();
  check(again && again.money > earned, "the second tab earns coins on top", JSON.stringify(await second.dump()));
  const total = (await second.dump()).money;
  const third = await Game.open(context, base + "/");
  await second.page.close();
  const last = await third.running();
  check(last && last.money === total, "a later tab has the coins of both", `${total} -> ${last && last.money}`);
  return context;
}

// Embedded in another site's page, a browser that denies third-party storage throws on
// localStorage and refuses Web Locks ("The request was denied."): the page stopped with
// that line. It must play, without saving, and say so once.
async function storageDenied(browser, base) {
  const context = await desktop(browser, null);
  await context.addInitScript(() => {
    const denied = () => {
      throw new DOMException("Failed to read the 'localStorage' property from 'Window': Access is denied for this document.",
                             "SecurityError");
    };
    Object.defineProperty(window, "localStorage", { get: denied, configurable: true });
    if (navigator.locks) navigator.locks.request = () => Promise.reject(new DOMException("The request was denied.", "SecurityError"));
  });
  const game = await Game.open(context, base + "/");
  const d = await game.running();
  check(d, "with storage denied, the game starts", game.console.slice(-5).join(" | "));
  if (!d) return context;
  const note = await game.page.evaluate(() => {
    const n = document.getElementById("note");
    return n && !n.hidden ? n.textContent : null;
  });
  check(note && /not saved/.test(note) && game.lines("plays without saving").length === 1,
        "and says once that progress is not saved here", JSON.stringify({ note, lines: game.lines("storage") }));
  // A first visit (nothing could be stored): the start tap begins play and the guide.
  const ui = await game.page.evaluate(() => Module.quorbleUi());
  await game.click(ui.start);
  const playing = await game.until((x) => x.menu === false);
  check(playing, "and the start tap begins play", JSON.stringify(await game.dump()));
  check(game.lines("pageerror").length === 0 && game.lines("cannot start").length === 0, "with no error on the page",
        game.lines("pageerror").join(" | "));
  return context;
}

// The outbox delivered to a collector of ours: online, offline (the events wait in
// localStorage across a reload), and with the browser refusing beacons.
async function analyticsDelivery(browser, base, collector, records) {
  const context = await desktop(browser);
  // The hosting page's way to name a collector (the game's own page sets none).
  await context.addInitScript((url) => {
    let module;
    Object.defineProperty(window, "Module", {
      configurable: true,
      get: () => module,
      set: (m) => {
        if (m && typeof m === "object") m.quorbleAnalyticsEndpoint = url;
        module = m;
      },
    });
    if (sessionStorage.getItem("refuse-beacons")) navigator.sendBeacon = () => false;
  }, collector + "/events");
  const reported = []; // every "[Game Analytics]" line of every visit
  const visits = [];
  const visit = async () => {
    const game = await Game.open(context, base + "/");
    visits.push(game);
    return game;
  };
  const outbox = async (game) => {
    try {
      return JSON.parse(await game.item(OUTBOX)).events;
    } catch {
      return null;
    }
  };
  const arrived = async (n) => {
    const end = Date.now() + STEP_TIMEOUT_MS;
    while (records.length < n && Date.now() < end) await new Promise((r) => setTimeout(r, 100));
    return records.length >= n;
  };

  // Online: the launch's level_start, then the level's finish.
  let game = await visit();
  if (!check(await game.running(), "the game starts with a collector set")) return context;
  await game.winLevel();
  await arrived(2);
  check(records.length === 2 && records[0].event === "level_start" && records[1].event === "level_finish" &&
        records[1].data.result === "win", "online, the level's events reach the collector", JSON.stringify(records));
  check(JSON.stringify(await outbox(game)) === "[]", "and leave the outbox");

  // Offline: the next level's start waits in localStorage, also across the page hide.
  await context.setOffline(true);
  await game.continueLevel();
  await game.page.waitForTimeout(1500);
  const waiting = await outbox(game);
  check(records.length === 2 && waiting && waiting.length === 1 && waiting[0].event === "level_start",
        "offline, the event waits in the outbox", JSON.stringify(waiting));
  await game.page.close();
  await context.setOffline(false);

  // Beacons refused: the stored event and the launch's own wait too.
  game = await visit();
  await game.page.evaluate(() => sessionStorage.setItem("refuse-beacons", "1"));
  await game.page.reload();
  await game.running();
  await game.page.waitForTimeout(1500);
  const refused = await outbox(game);
  check(records.length === 2 && refused && refused.length >= 2, "with beacons refused, the events stay in the outbox",
        JSON.stringify(refused && refused.map((e) => e.event)));
  await game.page.evaluate(() => sessionStorage.removeItem("refuse-beacons"));

  // A reload with a working network delivers everything that waited.
  await game.page.reload();
  await game.running();
  for (const g of visits) reported.push(...g.lines("[Game Analytics]"));
  await arrived(reported.length);
  await game.page.waitForTimeout(1000);
  const ids = records.map((r) => r.id);
  const once = new Set(ids).size === ids.length;
  check(records.length === reported.length && once && !records.some((r) => r.unparsed),
        `each of the ${reported.length} events reported arrives exactly once`, JSON.stringify(records.map((r) => `${r.event}:${r.id}`)));
  check(JSON.stringify(await outbox(game)) === "[]", "after the reload the outbox is empty");
  return context;
}

async function main() {
  const records = [];
  const site = await serveSite({ root: siteDir });
  const collector = await serveCollector(records);
  const base = `http://127.0.0.1:${site.address().port}`;
  const browser = await launch();
  console.log(`storage-test: ${await browser.version()} on ${base}`);
  try {
    await (await tabKilledMidPlay(browser, base)).close();
    await (await storageFull(browser, base)).close();
    await (await damagedDocuments(browser, base)).close();
    await (await twoTabs(browser, base)).close();
    await (await storageDenied(browser, base)).close();
    // Plain http on a name other than localhost is no secure context, so the browser
    // offers no Web Locks there (as on a LAN address): the tabs must still be kept apart.
    const lan = await launch([`--host-resolver-rules=MAP ${LAN_HOST} 127.0.0.1`]);
    try {
      console.log("storage-test: two tabs again, without Web Locks");
      await (await twoTabs(lan, `http://${LAN_HOST}:${site.address().port}`, true)).close();
    } finally {
      await lan.close();
    }
    await (await analyticsDelivery(browser, base, `http://127.0.0.1:${collector.address().port}`, records)).close();
  } finally {
    await browser.close();
    site.close();
    collector.close();
  }
  if (failures) {
    console.log(`storage-test: ${failures} check(s) FAILED`);
    process.exit(1);
  }
  console.log("storage-test: every check passed");
}

main().catch((e) => {
  console.error("storage-test:", e && e.stack ? e.stack : e);
  process.exit(1);
});
