// The phone page without a network after a short first visit: a visit that leaves a
// second after the menu has come still starts the game offline (the service worker takes
// the game's core first), and a first visit that loses the network with a later level's
// model still to come passes that level over at the continue, saying why, rather than
// holding the end window; the model comes as soon as the network returns.
//
// Usage: node tests/web/offline-test.mjs [--dir out/web-game] [--screenshots out/web-screenshots]
// The pages come from a small static server of ours on 127.0.0.1; the passed-over line
// is kept as web-offline-skip.png in the screenshot folder.
import { mkdirSync, readFileSync } from "node:fs";
import path from "node:path";
import process from "node:process";

import { START_TIMEOUT_MS, STEP_TIMEOUT_MS, check, finish, folders, launch, repo, run, scriptErrors, serveSite, untilGame } from "./harness.mjs";

const { siteDir, shotDir } = folders("offline-test", "out/web-screenshots");

const PHONE = { width: 390, height: 844 };
// How long a short first visit stays once the menu is up.
const SHORT_VISIT_MS = 1000;
// A model that could not come is asked for again as the network returns, not on a timer.
const BACK_MS = 5000;
const RETURNING = { quorble_prefs: 1, values: { TutorialCompleted: 1, PlayerName: "localplayer", PlayerMoney: 250 } };

class Game {
  constructor(page) {
    this.page = page;
    this.console = [];
    page.on("console", (m) => this.console.push(m.text()));
    page.on("pageerror", (e) => this.console.push("pageerror: " + e.message));
  }
  async dump() {
    const line = await this.page.evaluate(() => (window.Module && Module.quorbleDump ? Module.quorbleDump() : null)).catch(() => null);
    return line ? JSON.parse(line) : null;
  }
  until(test, timeout = STEP_TIMEOUT_MS) {
    return untilGame(this.page, () => this.dump(), test, timeout);
  }
  menu() {
    return this.until((d) => d.menu === true && d.word, START_TIMEOUT_MS);
  }
  async click(rect) {
    await this.page.mouse.click(rect.x + rect.width / 2, rect.y + rect.height / 2);
  }
  note() {
    return this.page.evaluate(() => {
      const n = document.getElementById("note");
      return n && !n.hidden ? n.textContent : "";
    });
  }
}

async function phone(browser, seed) {
  const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  if (seed) {
    await context.addInitScript((doc) => {
      if (!localStorage.getItem("quorble.prefs")) localStorage.setItem("quorble.prefs", doc);
    }, JSON.stringify(seed));
  }
  return context;
}

// A first visit that leaves a second after the menu, then a reload with no network.
async function shortVisitThenOffline(browser, base) {
  const context = await phone(browser, null);
  try {
    const game = new Game(await context.newPage());
    const began = Date.now();
    await game.page.goto(base + "/");
    if (!check(await game.menu(), "a first visit reaches the menu")) return;
    const menuAt = Date.now();
    await game.page.waitForTimeout(SHORT_VISIT_MS);
    const worker = await game.page.evaluate(() => !!(navigator.serviceWorker && navigator.serviceWorker.controller));
    console.log(`     (the menu ${((menuAt - began) / 1000).toFixed(1)} s after the load; the worker serves the page ` +
                `${SHORT_VISIT_MS / 1000} s later: ${worker})`);
    await context.setOffline(true);
    await game.page.reload().catch((e) => game.console.push("reload: " + e.message));
    const d = await game.menu();
    check(d, "reloaded with no network a second after the first visit's menu, the game starts again",
          game.console.filter((l) => /offline|reload|cannot/.test(l)).slice(-4).join(" | "));
    const errors = scriptErrors(game.console);
    check(errors.length === 0, "no script errors on the short visit", errors.join(" | "));
  } finally {
    await context.close();
  }
}

// A first visit whose next level's model cannot come: the network goes after the other
// late files are in, the first level is won offline and the continue passes level 2
// over for level 3 with a line saying so. With the network back, the model comes at once.
async function passesOverWhatCannotCome(browser, site, base) {
  const levels = JSON.parse(readFileSync(path.join(repo, "content/levels.json"), "utf8"));
  const page = readFileSync(path.join(siteDir, "index.html"), "utf8");
  const late = JSON.parse(/var LATE = (\[.*?\]);/.exec(page)[1]);
  const missing = late.find((m) => m[0] === levels[1].model);
  if (!check(missing && levels[1].model !== levels[0].model && levels[2] && levels[2].model !== levels[1].model,
             "the second level has a late model of its own, the third another", JSON.stringify(levels.slice(0, 3)))) return;
  site.refuse = (name) => name === "/" + missing[1];
  const context = await phone(browser, RETURNING);
  try {
    const game = new Game(await context.newPage());
    await game.page.goto(base + "/");
    let d = await game.menu();
    if (!check(d, "a first visit reaches the menu")) return;
    const arrivedLines = () => game.console.filter((l) => /^content: model .* arrived/.test(l)).length;
    const end = Date.now() + STEP_TIMEOUT_MS;
    while (Date.now() < end && arrivedLines() < late.length - 1) await game.page.waitForTimeout(100);
    const everyOther = arrivedLines() === late.length - 1;
    check(everyOther && game.console.some((l) => l.includes(`model ${missing[0]} did not load`)),
          `every late model but level 2's (${missing[0]}) comes, and that one is reported as not loaded`);
    await context.setOffline(true);

    const ui = await game.page.evaluate(() => Module.quorbleUi());
    await game.click(ui.start);
    d = await game.until((x) => x.menu === false && x.letters_ui === true);
    if (!check(d, "offline, the start tap starts level 1")) return;
    await game.page.keyboard.type(d.word.toLowerCase(), { delay: 60 });
    d = await game.until((x) => x.window === "endgame" && x.end_window && x.end_window.continue);
    if (!check(d, "offline, level 1 is won and the end window offers continue")) return;
    await game.click((await game.page.evaluate(() => Module.quorbleUi())).continue);
    d = await game.until((x) => x.window === null && x.menu === true && x.level_index === 2);
    const note = await game.note();
    check(d, "the continue passes level 2 over for level 3 rather than holding the end window", JSON.stringify(await game.dump()));
    check(note === "Level 2 needs the network: playing level 3", "a line says why",
          JSON.stringify(note) + " " + game.console.filter((l) => /passed over/.test(l)).join(" | "));
    mkdirSync(shotDir, { recursive: true });
    await game.page.screenshot({ path: path.join(shotDir, "web-offline-skip.png") });

    site.refuse = null;
    const back = Date.now();
    await context.setOffline(false);
    const came = await (async () => {
      while (Date.now() - back < BACK_MS * 4) {
        if (game.console.some((l) => l.startsWith(`content: model ${missing[0]} arrived`))) return (Date.now() - back) / 1000;
        await game.page.waitForTimeout(100);
      }
      return null;
    })();
    check(came !== null && came * 1000 < BACK_MS, `with the network back the missing model comes at once (after ${came === null ? "-" : came.toFixed(1)} s)`);
    const errors = scriptErrors(game.console);
    check(errors.length === 0, "no script errors on the page that lost its network", errors.join(" | "));
  } finally {
    site.refuse = null;
    await context.close();
  }
}

async function main() {
  const site = { root: siteDir };
  const server = await serveSite(site, { precompressed: true });
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  try {
    for (const [what, run] of [
      ["a short first visit, then offline", () => shortVisitThenOffline(browser, base)],
      ["a first visit that loses the network", () => passesOverWhatCannotCome(browser, site, base)],
    ]) {
      const began = Date.now();
      await run();
      console.log(`     (${what}: ${((Date.now() - began) / 1000).toFixed(1)} s)`);
    }
  } finally {
    await browser.close();
    server.close();
  }
  finish("offline-test");
}

run(main);
