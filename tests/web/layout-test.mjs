// The browser build on six screens in headless Chromium: a small and a large phone held
// upright and the large one on its side (both with the insets of a notched phone), a
// tablet upright and on its side (one touch page, resized in turn as a
// turned device is), and a desktop window with a mouse. On each, every control of the
// play screen and of the settings and store windows must lie on the screen and outside
// the safe-area insets without overlapping another, the keys must be at least 44 CSS px
// and keep off the object, and on a landscape screen the whole object must be in view.
// On each landscape screen a level is won and the end-of-level window (and an ad, when
// one plays before the next level) is checked the same way. The menu is checked on each
// touch screen first, with the page's full-screen button among its controls. On every
// screen checked, each label the game names is measured in a screenshot: its colour
// against the pixels around its letters must reach 4.5:1 (3:1 for large text). A
// screenshot of each play screen is kept, of the small phone's menu and of the end
// window in landscape.
//
// Usage: node tests/web/layout-test.mjs [--dir out/web-game] [--screenshots docs/screenshots]
// The pages come from a small static server on 127.0.0.1; screenshots are layout-WxH.png.
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import process from "node:process";

import { PNG } from "pngjs";

import { START_TIMEOUT_MS, STEP_TIMEOUT_MS, check, finish, folders, launch, run, scriptErrors, serveSite, untilGame } from "./harness.mjs";

const { siteDir, shotDir } = folders("layout-test", "docs/screenshots");

// Insets are CSS px: top, right, bottom, left, as a notched phone reports them. The
// touch screens are one page turned and resized in turn, as a phone or tablet is turned;
// the desktop window is a page of its own with a mouse.
const TOUCH_SCREENS = [
  { name: "small phone", width: 320, height: 568, insets: [0, 0, 0, 0] },
  { name: "phone", width: 390, height: 844, insets: [47, 0, 34, 0] },
  { name: "phone on its side", width: 844, height: 390, insets: [0, 47, 21, 47] },
  { name: "tablet", width: 820, height: 1180, insets: [24, 0, 20, 0] },
  { name: "tablet on its side", width: 1180, height: 820, insets: [24, 0, 20, 0] },
];
const DESKTOP_SCREENS = [{ name: "desktop window", width: 1280, height: 800, insets: [0, 0, 0, 0] }];
// Device scale 1 keeps the software rasteriser quick; rectangles are CSS px either way.
const TOUCH_RATIO = 1;
const MIN_KEY_CSS_PX = 44;
// The least a finger can hit surely (the web's accessibility guidelines' target size).
const MIN_TARGET_CSS_PX = 44;
const WINDOWS = { settings: "SettingsWindow", store: "StoreWindow", endgame: "EndGameWindow" };
// The web's accessibility guidelines' contrast: 4.5:1, and 3:1 for large text (24 CSS px,
// or 18.66 px bold).
const MIN_CONTRAST = 4.5;
const MIN_CONTRAST_LARGE = 3;
const LARGE_PX = 24;
const LARGE_BOLD_PX = 18.66;
// A pixel is the label's own when no channel is further than this from its colour; the
// pixels behind it are those 2 to 6 px from its letters (nearer ones blend the two).
const INK_TOLERANCE = 40;
const RING_FROM = 2, RING_TO = 6;
// The share of those pixels allowed below the ratio: where the ring crosses the edge of
// a badge or the hammer's handle.
const CONTRAST_PERCENTILE = 0.1;


const E = 0.01;
const inside = (a, b) => a.x >= b.x - E && a.y >= b.y - E && a.x + a.width <= b.x + b.width + E && a.y + a.height <= b.y + b.height + E;
const overlap = (a, b) => a.x + E < b.x + b.width && b.x + E < a.x + a.width && a.y + E < b.y + b.height && b.y + E < a.y + a.height;
const box = (r) => `[${[r.x, r.y, r.width, r.height].map((v) => v.toFixed(1)).join(", ")}]`;

class Game {
  constructor(page, touch) {
    this.page = page;
    this.touch = touch;
    this.screen = null;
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
  async until(test, timeout = STEP_TIMEOUT_MS) {
    return untilGame(this.page, () => this.dump(), test, timeout);
  }
  async tap(rect) {
    const x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
    if (this.touch) await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
  }
  async tapControl(name) {
    const c = (await this.ui()).controls.find((k) => k.name === name);
    if (!check(c, `${this.screen.name}: ${name} is shown`)) return false;
    await this.tap(c.rect);
    return true;
  }
  async size() {
    const ui = await this.ui();
    ui.viewport = { width: this.screen.width, height: this.screen.height };
    return ui;
  }
  // The controls of `group` once they have stopped moving (a window slides in).
  async settled(group) {
    let last = "";
    for (let i = 0; i < 100; i++) {
      await this.page.waitForTimeout(250);
      const ui = await this.size();
      const now = JSON.stringify(ui.controls.filter((c) => c.group === group));
      if (now === last) return ui;
      last = now;
    }
    return this.size();
  }
}

// The controls a finger can reach now: those of the open window (or the ad's, named by
// its group), else of the play screen. What covers the whole screen (the start button, a window's backdrop) is left
// out: it is meant to reach under the insets.
function reachable(ui, window) {
  const group = window ? WINDOWS[window] || window : null;
  const windowGroups = Object.values(WINDOWS);
  return ui.controls.filter((c) => {
    // A banner ad stays above everything, windows included.
    if (group ? c.group !== group && c.group !== "AdBanner" : windowGroups.includes(c.group) || c.group.startsWith("AdOverlay_")) return false;
    return !(c.rect.width >= ui.viewport.width - 0.5 && c.rect.height >= ui.viewport.height - 0.5);
  });
}

function checkControls(screen, ui, what, window) {
  const controls = reachable(ui, window);
  const viewport = { x: 0, y: 0, width: ui.viewport.width, height: ui.viewport.height };
  const outside = controls.filter((c) => !inside(c.rect, viewport));
  const inInsets = controls.filter((c) => !inside(c.rect, ui.safe));
  const pairs = [];
  for (let i = 0; i < controls.length; i++)
    for (let j = i + 1; j < controls.length; j++)
      if (overlap(controls[i].rect, controls[j].rect)) pairs.push(`${controls[i].name} ${box(controls[i].rect)} / ${controls[j].name} ${box(controls[j].rect)}`);
  check(controls.length > 0 && outside.length === 0, `${screen.name}: ${what}: all ${controls.length} controls lie on the screen`,
        outside.map((c) => c.name + " " + box(c.rect)).join(", "));
  check(inInsets.length === 0, `${screen.name}: ${what}: none reaches into the safe-area insets ${box(ui.safe)}`,
        inInsets.map((c) => c.name + " " + box(c.rect)).join(", "));
  check(pairs.length === 0, `${screen.name}: ${what}: no two overlap`, pairs.join("; "));
  // Every control a finger can take is big enough for one; the meter only shows.
  const tappable = controls.filter((c) => !c.name.includes("/Meter/") && c.group !== "AdBanner");
  const small = tappable.filter((c) => c.rect.width < MIN_TARGET_CSS_PX - E || c.rect.height < MIN_TARGET_CSS_PX - E);
  check(small.length === 0, `${screen.name}: ${what}: every control is at least ${MIN_TARGET_CSS_PX} x ${MIN_TARGET_CSS_PX} CSS px`,
        small.map((c) => c.name + " " + box(c.rect)).join(", "));
}

// Relative luminance of an sRGB colour (0-255 channels).
function luminance(r, g, b) {
  const lin = (v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
const ratio = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);

// The contrast of one label in a screenshot: its colour against the pixels around its
// letters, the low end of them (null when none of its pixels is its colour).
function labelContrast(png, label, scale) {
  const hex = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(label.color);
  if (!hex) return null;
  const ink = [1, 2, 3].map((i) => parseInt(hex[i], 16));
  // The label's box in whole pixels (bx1, by1 past its end), and the part of the
  // picture searched: the box and the ring around it.
  const bx0 = Math.max(0, Math.round(label.rect.x * scale)), by0 = Math.max(0, Math.round(label.rect.y * scale));
  const bx1 = Math.min(png.width, Math.round((label.rect.x + label.rect.width) * scale));
  const by1 = Math.min(png.height, Math.round((label.rect.y + label.rect.height) * scale));
  const x0 = Math.max(0, bx0 - RING_TO), y0 = Math.max(0, by0 - RING_TO);
  const x1 = Math.min(png.width, bx1 + RING_TO), y1 = Math.min(png.height, by1 + RING_TO);
  const w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return null;
  const at = (x, y) => 4 * (y * png.width + x);
  // Distance (in px, the larger of the two axes) from each pixel to the nearest of the
  // label's own, counted out to the ring's far side; its own are only sought inside its box.
  const far = RING_TO + 1;
  const dist = new Uint8Array(w * h).fill(far);
  let own = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++) {
      const inBox = x >= bx0 && x < bx1 && y >= by0 && y < by1;
      const i = at(x, y);
      if (inBox && Math.max(Math.abs(png.data[i] - ink[0]), Math.abs(png.data[i + 1] - ink[1]), Math.abs(png.data[i + 2] - ink[2])) <= INK_TOLERANCE) {
        dist[(y - y0) * w + (x - x0)] = 0;
        own++;
      }
    }
  // Ink that reaches the box's edge is not the letters' (which stand inside their box)
  // but what is behind them in the label's colour: a white card around a white label's
  // button.
  const stack = [];
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      if (dist[y * w + x] !== 0) continue;
      const gx = x + x0, gy = y + y0;
      const edge = gx === bx0 || gy === by0 || gx === bx1 - 1 || gy === by1 - 1;
      if (!edge) continue;
      dist[y * w + x] = far;
      own--;
      stack.push(y * w + x);
      while (stack.length) {
        const p = stack.pop(), px = p % w, py = (p - px) / w;
        for (const [nx, ny] of [[px - 1, py], [px + 1, py], [px, py - 1], [px, py + 1], [px - 1, py - 1], [px + 1, py - 1], [px - 1, py + 1], [px + 1, py + 1]]) {
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || dist[ny * w + nx] !== 0) continue;
          dist[ny * w + nx] = far;
          own--;
          stack.push(ny * w + nx);
        }
      }
    }
  if (own === 0) return null;
  // Two passes of a chessboard distance.
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      let d = dist[y * w + x];
      if (x > 0) d = Math.min(d, dist[y * w + x - 1] + 1);
      if (y > 0) d = Math.min(d, dist[(y - 1) * w + x] + 1, x > 0 ? dist[(y - 1) * w + x - 1] + 1 : far, x + 1 < w ? dist[(y - 1) * w + x + 1] + 1 : far);
      dist[y * w + x] = d;
    }
  for (let y = h - 1; y >= 0; y--)
    for (let x = w - 1; x >= 0; x--) {
      let d = dist[y * w + x];
      if (x + 1 < w) d = Math.min(d, dist[y * w + x + 1] + 1);
      if (y + 1 < h) d = Math.min(d, dist[(y + 1) * w + x] + 1, x + 1 < w ? dist[(y + 1) * w + x + 1] + 1 : far, x > 0 ? dist[(y + 1) * w + x - 1] + 1 : far);
      dist[y * w + x] = d;
    }
  const lt = luminance(ink[0], ink[1], ink[2]);
  const ratios = [];
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) {
      const d = dist[y * w + x];
      if (d < RING_FROM || d > RING_TO) continue;
      const i = at(x + x0, y + y0);
      ratios.push(ratio(lt, luminance(png.data[i], png.data[i + 1], png.data[i + 2])));
    }
  if (!ratios.length) return null;
  ratios.sort((a, b) => a - b);
  return { low: ratios[Math.floor(CONTRAST_PERCENTILE * (ratios.length - 1))], own };
}

// Every label of what is on screen (the open window's, or the play screen's and the
// menu's), measured in a screenshot of the page.
async function checkContrast(game, ui, what, window) {
  const screen = game.screen;
  const group = window ? WINDOWS[window] || window : null;
  const windowGroups = Object.values(WINDOWS);
  const labels = (ui.labels || []).filter((l) =>
    group ? l.group === group : !windowGroups.includes(l.group) && !l.group.startsWith("AdOverlay_"));
  // Two frames of the game after the layout was read, so the picture is of that layout.
  const frames = (u) => u.frames_drawn + u.frames_kept;
  const seen = frames(ui);
  for (let i = 0; i < 50 && frames(await game.ui()) < seen + 2; i++) await game.page.waitForTimeout(50);
  let png = PNG.sync.read(await game.page.screenshot());
  const scale = png.width / ui.viewport.width;
  const low = [], unseen = [];
  let least = Infinity;
  // A label still moving in (a pill sliding in under the end card) is measured again a
  // moment later; one that is too faint then fails.
  const measure = async (label) => {
    const first = labelContrast(png, label, scale);
    const need = label.px >= LARGE_PX || (label.bold && label.px >= LARGE_BOLD_PX) ? MIN_CONTRAST_LARGE : MIN_CONTRAST;
    if (!first || first.low >= need) return first;
    // On a throttled page a slide takes many frames: look again after some of the game's
    // own frames, a few times, before calling it faint.
    let last = first;
    for (let attempt = 0; attempt < 6; attempt++) {
      const at = frames(await game.ui());
      for (let i = 0; i < 60 && frames(await game.ui()) < at + 6; i++) await game.page.waitForTimeout(50);
      png = PNG.sync.read(await game.page.screenshot());
      last = labelContrast(png, label, scale);
      if (!last || last.low >= need) return last;
    }
    return last;
  };
  for (const label of labels) {
    const large = label.px >= LARGE_PX || (label.bold && label.px >= LARGE_BOLD_PX);
    const need = large ? MIN_CONTRAST_LARGE : MIN_CONTRAST;
    const measured = await measure(label);
    const text = `${JSON.stringify(label.text)} (${label.name}, ${label.color}, ${label.px.toFixed(1)} px)`;
    if (!measured) {
      unseen.push(text);
      continue;
    }
    least = Math.min(least, measured.low / need);
    if (measured.low < need) low.push(`${text} ${measured.low.toFixed(2)}:1 < ${need}:1`);
  }
  // The picture and the labels of a miss are kept, to see what the measure saw.
  if (low.length) {
    const base = path.join(shotDir, `contrast-${screen.width}x${screen.height}-${what.replace(/\W+/g, "-")}`);
    writeFileSync(base + ".png", PNG.sync.write(png));
    writeFileSync(base + ".json", JSON.stringify(labels, null, 1));
  }
  check(labels.length > 0 && low.length === 0,
        `${screen.name}: ${what}: the ${labels.length} labels reach ${MIN_CONTRAST}:1 (${MIN_CONTRAST_LARGE}:1 large) against what is behind them` +
        (labels.length ? ` (the least at ${least === Infinity ? "-" : least.toFixed(2)} times its need)` : ""), low.join("; "));
  // A label not drawn in its own colour anywhere (covered by what is drawn after it) is
  // one the screenshot cannot judge.
  if (unseen.length) console.log(`     (${screen.name}: ${what}: not seen in their colour: ${unseen.join("; ")})`);
}

// The page's full-screen button, as a control of the menu, when it is shown.
function fullscreenButton(page) {
  return page.evaluate(() => {
    const b = document.getElementById("fullscreen");
    if (!b || b.hidden) return null;
    const r = b.getBoundingClientRect();
    return { name: "Page/Fullscreen", group: "Hud", rect: { x: r.x, y: r.y, width: r.width, height: r.height } };
  });
}

function checkPlayScreen(screen, ui) {
  checkControls(screen, ui, "play screen");
  const keys = reachable(ui, null).filter((c) => c.name.startsWith("Letters/Keyboard/"));
  const small = keys.filter((k) => k.rect.width < MIN_KEY_CSS_PX || k.rect.height < MIN_KEY_CSS_PX);
  check(keys.length > 0 && small.length === 0,
        `${screen.name}: the ${keys.length} keys are at least ${MIN_KEY_CSS_PX} CSS px (${keys.length ? keys[0].rect.width.toFixed(1) : "-"} px)`,
        small.map((k) => k.name + " " + box(k.rect)).join(", "));
  if (!check(ui.object, `${screen.name}: the object's box is known`)) return;
  const covering = keys.filter((k) => overlap(k.rect, ui.object));
  check(covering.length === 0, `${screen.name}: no key covers the object ${box(ui.object)}`, covering.map((k) => k.name + " " + box(k.rect)).join(", "));
  // Upright, the object has always been framed to fill the width, its box a little past it.
  if (ui.landscape) {
    const viewport = { x: 0, y: 0, width: ui.viewport.width, height: ui.viewport.height };
    check(inside(ui.object, viewport), `${screen.name}: the whole object is in view`, box(ui.object));
  }
}

async function openPage(browser, base, touch, screens) {
  const context = await browser.newContext({
    viewport: touch ? { width: TOUCH_SCREENS[0].width, height: TOUCH_SCREENS[0].height } : { width: 1280, height: 800 },
    deviceScaleFactor: touch ? TOUCH_RATIO : 1,
    isMobile: touch,
    hasTouch: touch,
  });
  // A returning player (no guide); the page's safe-area probe gets a style of its own
  // that each screen sets to the insets a notched phone reports, the same computed
  // padding the page reads from env().
  await context.addInitScript(() => {
    if (!localStorage.getItem("quorble.prefs"))
      localStorage.setItem("quorble.prefs", JSON.stringify({ quorble_prefs: 1, values: { TutorialCompleted: 1, PlayerName: "localplayer", PlayerMoney: 200 } }));
    document.addEventListener("DOMContentLoaded", () => {
      const style = document.createElement("style");
      style.id = "test-insets";
      document.head.appendChild(style);
    });
  });
  const page = await context.newPage();
  const game = new Game(page, touch);
  const started = Date.now();
  await page.goto(base + "/");
  await page.waitForFunction(() => window.Module && typeof Module.quorbleDump === "function", null, { timeout: START_TIMEOUT_MS });
  let d = await game.until((x) => x.menu === true && x.word, START_TIMEOUT_MS);
  if (!check(d, `the game starts on a ${touch ? "touch" : "desktop"} page`, game.console.slice(-5).join(" | "))) return { context, game: null };
  console.log(`     (${((Date.now() - started) / 1000).toFixed(1)} s from page load to the menu)`);
  mkdirSync(shotDir, { recursive: true });
  for (const screen of screens) await checkMenu(game, screen);
  await fit(game, screens[0]);
  const ui = await game.ui();
  await game.tap(ui.start);
  d = await game.until((x) => x.menu === false && x.letters_ui === true && x.keys.some((k) => k.shown));
  if (!check(d, "the start button starts play with the keys shown", JSON.stringify(await game.dump()))) return { context, game: null };
  return { context, game };
}

// The page resized and given the screen's insets, until the game's safe area follows.
async function fit(game, screen) {
  const page = game.page;
  game.screen = screen;
  await page.setViewportSize({ width: screen.width, height: screen.height });
  await page.evaluate((insets) => {
    document.getElementById("test-insets").textContent = `#safe-area { padding: ${insets.map((v) => v + "px").join(" ")} !important; }`;
  }, screen.insets);
  const [t, r, b, l] = screen.insets;
  const fits = (ui) => Math.abs(ui.safe.x - l) < 0.5 && Math.abs(ui.safe.y - t) < 0.5 && Math.abs(ui.safe.width - (screen.width - l - r)) < 0.5 &&
                       Math.abs(ui.safe.height - (screen.height - t - b)) < 0.5;
  let ui = null;
  for (let i = 0; i < 100 && !(ui && fits(ui)); i++) {
    await page.waitForTimeout(100);
    ui = await game.size();
  }
  check(fits(ui), `${screen.name} (${screen.width} x ${screen.height}): the game's safe area is the page less its insets`, box(ui.safe));
  return ui;
}

// The menu on a screen: its controls with the page's full-screen button (where the
// browser allows full screen) and its labels.
async function checkMenu(game, screen) {
  await fit(game, screen);
  const ui = await game.settled("Hud");
  // The page places its button on its own clock; one more look once the game's is still.
  await game.page.waitForTimeout(400);
  const allowed = await game.page.evaluate(() => !!document.fullscreenEnabled);
  const button = await fullscreenButton(game.page);
  check(!allowed || button, `${screen.name}: the menu offers full screen where the browser allows it`);
  if (button) ui.controls.push(button);
  checkControls(screen, ui, "menu");
  await checkContrast(game, ui, "menu");
  if (screen === TOUCH_SCREENS[0]) await game.page.screenshot({ path: path.join(shotDir, `layout-${screen.width}x${screen.height}-menu.png`) });
}

async function playOn(game, screen) {
  const page = game.page;
  const started = Date.now();
  let ui = await fit(game, screen);
  // Between levels the menu comes back; its start button begins the next one.
  if ((await game.dump()).menu) {
    await game.tap(ui.start);
    check(await game.until((x) => x.menu === false && x.letters_ui === true), `${screen.name}: the start button starts the level`);
  }
  ui = await game.settled("Letters");
  checkPlayScreen(screen, ui);
  await checkContrast(game, ui, "play screen");
  mkdirSync(shotDir, { recursive: true });
  await page.screenshot({ path: path.join(shotDir, `layout-${screen.width}x${screen.height}.png`) });

  for (const [button, window, close, group] of [
    ["Hud/SettingsButton", "settings", "SettingsWindow/Card/Close", "SettingsWindow"],
    ["Hud/StoreButton", "store", "StoreWindow/Panel/Card/Close", "StoreWindow"],
  ]) {
    if (!(await game.tapControl(button))) continue;
    if (!check(await game.until((x) => x.window === window), `${screen.name}: the ${window} window opens`)) continue;
    const open = await game.settled(group);
    checkControls(screen, open, `${window} window`, window);
    await checkContrast(game, open, `${window} window`, window);
    await game.tapControl(close);
    check(await game.until((x) => x.window === null), `${screen.name}: the ${window} window closes`);
    await game.settled(group);
  }

  // On a landscape screen, win the level by tapping its keys, then the end window with
  // its continue button (upright, the headless scenarios check the end window; the
  // software rasteriser makes each win here cost seconds).
  if (screen.width <= screen.height) {
    console.log(`     (${((Date.now() - started) / 1000).toFixed(1)} s on ${screen.name})`);
    return;
  }
  let d = await game.dump();
  const word = d.word;
  for (let slot = 0; slot < word.length; slot++) {
    const now = await game.dump();
    if (now.window || now.answer[slot] !== "_") continue;
    const key = (await game.ui()).keys.find((k, n) => k.rect && now.keys[n].shown && k.letter === word[slot]);
    if (!check(key, `${screen.name}: a key for ${word[slot]}`)) break;
    await game.tap(key.rect);
    await game.until((x) => x.answer[slot] !== "_" || x.window);
    await page.waitForTimeout(150);
  }
  d = await game.until((x) => x.window === "endgame" && x.end_window && x.end_window.continue, STEP_TIMEOUT_MS);
  if (check(d, `${screen.name}: the level is won and the end window offers continue`, JSON.stringify(await game.dump()))) {
    const end = await game.settled("EndGameWindow");
    checkControls(screen, end, "end window", "endgame");
    await checkContrast(game, end, "end window", "endgame");
    await page.screenshot({ path: path.join(shotDir, `layout-${screen.width}x${screen.height}-end.png`) });
    await game.tapControl("EndGameWindow/Panel/Card/Continue");
    // Once the ad delay has passed, an interstitial plays before the next level.
    d = await game.until((x) => x.ad_on_screen || (x.window === null && x.keys.some((k) => k.shown)));
    if (d && d.ad_on_screen) {
      const group = "AdOverlay_" + d.ad_on_screen;
      checkControls(screen, await game.settled(group), `${d.ad_on_screen} ad`, group);
      await game.tapControl(group + "/Close");
    }
    check(await game.until((x) => !x.ad_on_screen && x.window === null && x.keys.some((k) => k.shown)), `${screen.name}: continue starts the next level`);
  }
  console.log(`     (${((Date.now() - started) / 1000).toFixed(1)} s on ${screen.name})`);
}

async function main() {
  const server = await serveSite({ root: siteDir });
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  try {
    for (const [touch, screens] of [[true, TOUCH_SCREENS], [false, DESKTOP_SCREENS]]) {
      const { context, game } = await openPage(browser, base, touch, screens);
      if (game) {
        for (const screen of screens) await playOn(game, screen);
        const errors = scriptErrors(game.console);
        check(errors.length === 0, `no script errors on the ${touch ? "touch" : "desktop"} page`, errors.join(" | "));
      }
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  finish("layout-test");
}

run(main);
