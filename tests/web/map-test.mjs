// The level map on the phone page in headless Chromium, as a returning player who has
// solved the first two levels: the menu's LEVELS button (and its named button in the
// screen-reader layer) opens the map, which shows those two solved and the third open;
// a drag and the wheel scroll it; a tap on the open level builds it, and winning it
// marks it solved. The map's controls must lie on the screen, outside the safe-area
// insets, at least 44 CSS px and clear of each other, upright, on its side, on a tablet
// both ways and in a desktop window, where the arrow keys and Enter play a level.
//
// Usage: node tests/web/map-test.mjs [--dir out/web-game] [--screenshots DIR]
// Screenshots: map-390x844.png and map-844x390.png (the others as map-WxH.png too).
import { mkdirSync } from "node:fs";
import path from "node:path";
import process from "node:process";

import { START_TIMEOUT_MS, STEP_TIMEOUT_MS, check, finish, folders, launch, run, scriptErrors, serveSite, untilGame } from "./harness.mjs";

const { siteDir, shotDir } = folders("map-test", "out/web-screenshots");

const PHONE = { name: "phone", width: 390, height: 844, insets: [47, 0, 34, 0] };
const OTHER_TOUCH = [
  { name: "phone on its side", width: 844, height: 390, insets: [0, 47, 21, 47] },
  { name: "tablet", width: 820, height: 1180, insets: [24, 0, 20, 0] },
  { name: "tablet on its side", width: 1180, height: 820, insets: [24, 0, 20, 0] },
];
const DESKTOP = { name: "desktop window", width: 1280, height: 800, insets: [0, 0, 0, 0] };
const MIN_TARGET_CSS_PX = 44;
// Two levels solved, the second doubled: the third is open, the rest locked.
const RECORDS = "sd";

const E = 0.01;
const inside = (a, b) => a.x >= b.x - E && a.y >= b.y - E && a.x + a.width <= b.x + b.width + E && a.y + a.height <= b.y + b.height + E;
const overlap = (a, b) => a.x + E < b.x + b.width && b.x + E < a.x + a.width && a.y + E < b.y + b.height && b.y + E < a.y + a.height;
const box = (r) => `[${[r.x, r.y, r.width, r.height].map((v) => v.toFixed(1)).join(", ")}]`;
const cells = (ui) => ui.controls.filter((c) => /^LevelMapWindow\/.*\/Level\d+$/.test(c.name));
const numberOf = (c) => Number(/Level(\d+)$/.exec(c.name)[1]);

class Game {
  constructor(page, touch) {
    this.page = page;
    this.touch = touch;
    this.console = [];
    page.on("console", (m) => this.console.push(m.text()));
    page.on("pageerror", (e) => this.console.push("pageerror: " + e.message));
  }
  async dump() {
    const line = await this.page.evaluate(() => (window.Module && Module.quorbleDump ? Module.quorbleDump() : null));
    return line ? JSON.parse(line) : null;
  }
  ui() {
    return this.page.evaluate(() => Module.quorbleUi());
  }
  until(test, timeout = STEP_TIMEOUT_MS) {
    return untilGame(this.page, () => this.dump(), test, timeout);
  }
  async tap(rect) {
    const x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
    if (this.touch) await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
  }
  async control(name) {
    return (await this.ui()).controls.find((c) => c.name === name);
  }
  // The controls once they have stopped moving.
  async settled() {
    let last = "";
    for (let i = 0; i < 40; i++) {
      await this.page.waitForTimeout(200);
      const ui = await this.ui();
      const now = JSON.stringify(ui.controls);
      if (now === last) return ui;
      last = now;
    }
    return this.ui();
  }
}

async function openPage(browser, base, touch) {
  const context = await browser.newContext({
    viewport: touch ? { width: PHONE.width, height: PHONE.height } : { width: DESKTOP.width, height: DESKTOP.height },
    deviceScaleFactor: touch ? 2 : 1,
    isMobile: touch,
    hasTouch: touch,
  });
  await context.addInitScript((records) => {
    if (!localStorage.getItem("quorble.prefs"))
      localStorage.setItem("quorble.prefs", JSON.stringify({ quorble_prefs: 1, values: { TutorialCompleted: 1, PlayerName: "localplayer", PlayerMoney: 200, LevelRecords: records } }));
    document.addEventListener("DOMContentLoaded", () => {
      const style = document.createElement("style");
      style.id = "test-insets";
      document.head.appendChild(style);
    });
  }, RECORDS);
  const page = await context.newPage();
  const game = new Game(page, touch);
  await page.goto(base + "/");
  await page.waitForFunction(() => window.Module && typeof Module.quorbleDump === "function", null, { timeout: START_TIMEOUT_MS });
  const d = await game.until((x) => x.menu === true && x.word, START_TIMEOUT_MS);
  check(d, `the game starts on a ${touch ? "phone" : "desktop"} page`, game.console.slice(-5).join(" | "));
  return { context, game: d ? game : null };
}

async function setScreen(game, screen) {
  const page = game.page;
  await page.setViewportSize({ width: screen.width, height: screen.height });
  await page.evaluate((insets) => {
    document.getElementById("test-insets").textContent = `#safe-area { padding: ${insets.map((v) => v + "px").join(" ")} !important; }`;
  }, screen.insets);
  const [t, r, b, l] = screen.insets;
  for (let i = 0; i < 100; i++) {
    const ui = await game.ui();
    if (Math.abs(ui.safe.x - l) < 0.5 && Math.abs(ui.safe.y - t) < 0.5 && Math.abs(ui.safe.width - (screen.width - l - r)) < 0.5 &&
        Math.abs(ui.safe.height - (screen.height - t - b)) < 0.5)
      return;
    await page.waitForTimeout(100);
  }
  check(false, `${screen.name}: the game's safe area follows the page`);
}

// The map's controls (and the banner over it) where a finger can reach them.
function checkMap(screen, ui) {
  const controls = ui.controls.filter((c) => c.group === "LevelMapWindow" || c.group === "AdBanner")
    .filter((c) => !(c.rect.width >= screen.width - 0.5 && c.rect.height >= screen.height - 0.5));
  const viewport = { x: 0, y: 0, width: screen.width, height: screen.height };
  const outside = controls.filter((c) => !inside(c.rect, viewport));
  const inInsets = controls.filter((c) => c.group !== "AdBanner" && !inside(c.rect, ui.safe));
  const pairs = [];
  for (let i = 0; i < controls.length; i++)
    for (let j = i + 1; j < controls.length; j++)
      if (overlap(controls[i].rect, controls[j].rect)) pairs.push(`${controls[i].name} ${box(controls[i].rect)} / ${controls[j].name} ${box(controls[j].rect)}`);
  const small = controls.filter((c) => c.group !== "AdBanner" && (c.rect.width < MIN_TARGET_CSS_PX - E || c.rect.height < MIN_TARGET_CSS_PX - E));
  const shown = cells(ui).length;
  check(shown >= 6 && outside.length === 0, `${screen.name}: the map's ${controls.length} controls (${shown} levels shown) lie on the screen`,
        `${shown} levels; ` + outside.map((c) => c.name + " " + box(c.rect)).join(", "));
  check(inInsets.length === 0, `${screen.name}: none reaches into the safe-area insets ${box(ui.safe)}`, inInsets.map((c) => c.name + " " + box(c.rect)).join(", "));
  check(pairs.length === 0, `${screen.name}: no two overlap`, pairs.join("; "));
  check(small.length === 0, `${screen.name}: every control is at least ${MIN_TARGET_CSS_PX} x ${MIN_TARGET_CSS_PX} CSS px`,
        small.map((c) => c.name + " " + box(c.rect)).join(", "));
}

async function openMap(game, screen) {
  const button = await game.control("Menu/LevelsButton");
  if (!check(button, `${screen.name}: the menu shows the LEVELS button`)) return null;
  await game.tap(button.rect);
  if (!check(await game.until((x) => x.window === "levels"), `${screen.name}: LEVELS opens the map`)) return null;
  return game.settled();
}

async function closeMap(game, screen) {
  const close = await game.control("LevelMapWindow/Panel/Card/Close");
  if (close) await game.tap(close.rect);
  check(close && (await game.until((x) => x.window === null)), `${screen.name}: the map's close button closes it`);
}

async function phoneRun(game) {
  const page = game.page;
  await setScreen(game, PHONE);
  const named = await page.waitForFunction(() => document.querySelector('#a11y button[aria-label="Level map"]'), null, { timeout: STEP_TIMEOUT_MS })
    .then(() => true, () => false);
  check(named, "phone: the screen-reader layer names the LEVELS button");
  let ui = await openMap(game, PHONE);
  if (!ui) return;
  let d = await game.dump();
  check(d.map.length >= 3 && d.map[0].state === "solved" && !d.map[0].doubled && d.map[1].state === "solved" && d.map[1].doubled &&
        d.map[2].state === "open" && d.map.slice(3).every((m) => m.state === "locked"),
        "phone: the map shows levels 1 and 2 solved (2 doubled), 3 open and the rest locked", JSON.stringify(d.map.slice(0, 4)));
  const layer = await page.evaluate(() => [...document.querySelectorAll("#a11y button")].map((b) => b.getAttribute("aria-label")));
  check(layer.includes("Level 2, solved, doubled") && layer.includes("Level 3, open") && layer.includes("Level 4, locked"),
        "phone: the screen-reader layer names each level with its state", layer.filter((n) => n.startsWith("Level")).slice(0, 4).join(" | "));
  checkMap(PHONE, ui);
  mkdirSync(shotDir, { recursive: true });
  await page.screenshot({ path: path.join(shotDir, `map-${PHONE.width}x${PHONE.height}.png`) });

  // A drag up the grid brings the later levels in; the wheel takes them back.
  const before = cells(ui).map(numberOf);
  const grid = cells(ui);
  const from = grid[grid.length - 1].rect, to = grid[0].rect;
  const cdp = await page.context().newCDPSession(page);
  const point = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
  const a = point(from), b = point(to);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [a] });
  for (let i = 1; i <= 12; i++) {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: a.x, y: a.y + ((b.y - a.y) * i) / 12 }] });
    await page.waitForTimeout(30);
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  ui = await game.settled();
  const dragged = cells(ui).map(numberOf);
  check(Math.max(...dragged) > Math.max(...before) && !dragged.includes(1), "phone: a drag up the map scrolls to later levels",
        `${before.join(",")} -> ${dragged.join(",")}`);
  d = await game.dump();
  check(d.window === "levels" && d.menu === true && d.level_index === 0, "phone: the drag played no level");
  await page.mouse.move(point(to).x, point(to).y);
  await page.mouse.wheel(0, -3000);
  ui = await game.settled();
  check(cells(ui).map(numberOf).includes(1), "phone: the wheel scrolls back to the first level", cells(ui).map(numberOf).join(","));

  // The open level is played from the map, then won.
  const third = cells(ui).find((c) => numberOf(c) === 3);
  if (!check(third, "phone: level 3 is on the map")) return;
  await game.tap(third.rect);
  d = await game.until((x) => x.window === null && x.level_index === 2 && x.menu === true);
  if (!check(d, "phone: a tap on the open level 3 builds it, waiting for the start tap", JSON.stringify(await game.dump()))) return;
  check(d.level_caption === "LEVEL 3", "phone: the caption says LEVEL 3", d.level_caption);
  await game.tap((await game.ui()).start);
  d = await game.until((x) => x.menu === false && x.keys.some((k) => k.shown));
  if (!check(d, "phone: the start button starts level 3")) return;
  const word = d.word;
  for (let slot = 0; slot < word.length; slot++) {
    const now = await game.dump();
    if (now.window || now.answer[slot] !== "_") continue;
    const key = (await game.ui()).keys.find((k, n) => k.rect && now.keys[n].shown && k.letter === word[slot]);
    if (!check(key, `phone: a key for ${word[slot]}`)) return;
    await game.tap(key.rect);
    await game.until((x) => x.answer[slot] !== "_" || x.window);
    await page.waitForTimeout(150);
  }
  d = await game.until((x) => x.window === "endgame");
  check(d && d.map[2].state === "solved" && d.map[3].state === "open", "phone: winning level 3 marks it solved and opens level 4",
        d ? JSON.stringify(d.map.slice(0, 4)) : "no end window");
  d = await game.until((x) => x.end_window && x.end_window.continue);
  await game.tap((await game.ui()).continue);
  d = await game.until((x) => !x.ad_on_screen && x.window === null && x.menu === true);
  if (!d && (await game.dump()).ad_on_screen) {
    const adClose = (await game.ui()).controls.find((c) => /^AdOverlay_.*Close$/.test(c.name));
    if (adClose) await game.tap(adClose.rect);
    d = await game.until((x) => !x.ad_on_screen && x.window === null && x.menu === true);
  }
  check(d && d.level_index === 3, "phone: continue goes on to level 4, the next in the list", d ? String(d.level_index) : "");
}

async function layoutRun(game, screen) {
  await setScreen(game, screen);
  const ui = await openMap(game, screen);
  if (!ui) return;
  checkMap(screen, ui);
  await game.page.screenshot({ path: path.join(shotDir, `map-${screen.width}x${screen.height}.png`) });
  await closeMap(game, screen);
}

async function desktopRun(game) {
  await setScreen(game, DESKTOP);
  const ui = await openMap(game, DESKTOP);
  if (!ui) return;
  checkMap(DESKTOP, ui);
  await game.page.screenshot({ path: path.join(shotDir, `map-${DESKTOP.width}x${DESKTOP.height}.png`) });
  // The selection starts on the open level 3; one step left is the solved level 2.
  await game.page.keyboard.press("ArrowLeft");
  await game.page.keyboard.press("Enter");
  const d = await game.until((x) => x.window === null && x.level_index === 1 && x.menu === true);
  check(d, "desktop window: ArrowLeft then Enter plays level 2 again", JSON.stringify(await game.dump()));
  check(d && d.menu === true && d.letters_ui === false, "desktop window: Enter on the map does not also start the level");
}

async function main() {
  const server = await serveSite({ root: siteDir });
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  try {
    for (const touch of [true, false]) {
      const { context, game } = await openPage(browser, base, touch);
      if (game) {
        if (touch) {
          await phoneRun(game);
          for (const screen of OTHER_TOUCH) await layoutRun(game, screen);
        } else {
          await desktopRun(game);
        }
        const errors = scriptErrors(game.console);
        check(errors.length === 0, `no script errors on the ${touch ? "phone" : "desktop"} page`, errors.join(" | "));
      }
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  finish("map-test");
}

run(main);
