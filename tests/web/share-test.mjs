// The day's level and the share on a phone-sized page (390 x 844 CSS px, touch): a
// returning player taps the day's card on the menu, hammers, spells the word, and on the
// end window taps SHARE. The line reaches navigator.share where the page has it
// (stubbed, as headless Chromium has none), and the clipboard when it has not
// (navigator.clipboard.writeText, stubbed to see the call); either way it is the line the
// game records, and it never holds the word. The page's layer of named buttons offers
// the card and the share button by name.
//
// Usage: node tests/web/share-test.mjs [--dir out/web-game] [--screenshots DIR]
import { mkdirSync } from "node:fs";
import path from "node:path";
import process from "node:process";

import { START_TIMEOUT_MS, STEP_TIMEOUT_MS, check, failures, folders, launch, scriptErrors, serveSite, untilGame } from "./harness.mjs";

const { siteDir, shotDir } = folders("share-test", "out/web-screenshots");

const PHONE = { width: 390, height: 844 };

async function dumpOf(page) {
  const line = await page.evaluate(() => (window.Module && Module.quorbleDump ? Module.quorbleDump() : null));
  return line ? JSON.parse(line) : null;
}

async function tap(page, rect) {
  await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

async function control(page, pattern) {
  const ui = await page.evaluate(() => Module.quorbleUi());
  return (ui.controls || []).find((c) => pattern.test(c.name)) || null;
}

// Stubs installed before the page's scripts: a returning player's store, a clipboard
// that records, and a share sheet that records or none at all.
function stubs(withShare) {
  window.qbShared = [];
  window.qbCopied = [];
  if (withShare) {
    Object.defineProperty(Navigator.prototype, "share", {
      configurable: true,
      value(data) {
        window.qbShared.push(data && data.text);
        return Promise.resolve();
      },
    });
  } else {
    delete Navigator.prototype.share;
  }
  Object.defineProperty(Navigator.prototype, "clipboard", {
    configurable: true,
    get() {
      return { writeText: (text) => (window.qbCopied.push(text), Promise.resolve()) };
    },
  });
  if (!localStorage.getItem("quorble.prefs"))
    localStorage.setItem("quorble.prefs", JSON.stringify({ quorble_prefs: 1, values: { TutorialCompleted: 1, PlayerName: "localplayer", PlayerMoney: 30 } }));
}

async function winTheDaysLevelAndShare(browser, base, withShare) {
  const name = withShare ? "with navigator.share" : "without navigator.share";
  const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await context.addInitScript(stubs, withShare);
  const page = await context.newPage();
  const logs = [];
  page.on("console", (m) => logs.push(m.text()));
  page.on("pageerror", (e) => logs.push("pageerror: " + e.message));
  try {
    await page.goto(base + "/");
    await page.waitForFunction(() => window.Module && typeof Module.quorbleDump === "function", null, { timeout: START_TIMEOUT_MS });
    let d = await untilGame(page, () => dumpOf(page), (x) => x.menu === true && x.word && x.daily, START_TIMEOUT_MS);
    if (!check(d, `${name}: the game starts with the day's card on the menu`, logs.slice(-5).join(" | "))) return;
    const day = d.daily.index;
    const named = await page.evaluate(() => [...document.querySelectorAll("#a11y button")].map((b) => b.getAttribute("aria-label")));
    check(named.includes("Play the object of the day"), `${name}: the page's layer names the day's card`, JSON.stringify(named));
    if (withShare) {
      mkdirSync(shotDir, { recursive: true });
      await page.screenshot({ path: path.join(shotDir, "web-daily-menu.png") });
    }

    const card = await control(page, /^Daily\/Card$/);
    if (!check(card, `${name}: the day's card is a control on the menu`)) return;
    await tap(page, card.rect);
    d = await untilGame(page, () => dumpOf(page), (x) => x.menu === false && x.level_index === day && x.keys.some((k) => k.shown), STEP_TIMEOUT_MS);
    if (!check(d, `${name}: a tap on the card plays level ${day + 1}, the day's`, logs.filter((l) => /Daily|driver/.test(l)).join(" | "))) return;

    // The word at once: named with nothing restored, so the win pays double and the bonus.
    const word = d.word;
    for (let slot = 0; slot < word.length; slot++) {
      const now = await dumpOf(page);
      const ui = await page.evaluate(() => Module.quorbleUi());
      const key = ui.keys.find((k, n) => k.rect && now.keys[n].shown && k.letter === word[slot]);
      if (!check(key, `${name}: a shown key for ${word[slot]}`)) return;
      await tap(page, key.rect);
      if (!(await untilGame(page, () => dumpOf(page), (x) => x.answer[slot] !== "_" || x.window, STEP_TIMEOUT_MS))) break;
      await page.waitForTimeout(300);
    }
    d = await untilGame(page, () => dumpOf(page), (x) => x.end_window && x.end_window.continue, STEP_TIMEOUT_MS);
    if (!check(d, `${name}: the day's level is won and the end window offers continue`, JSON.stringify(await dumpOf(page)))) return;
    check(d.daily.solved && d.streak.current === 1, `${name}: the day is solved and the streak is 1`, JSON.stringify([d.daily, d.streak]));

    const share = await control(page, /^EndGameWindow\/.*Share$/);
    if (!check(share, `${name}: the end window shows SHARE beside continue`)) return;
    await page.waitForTimeout(500);
    const offered = await page.evaluate(() => [...document.querySelectorAll("#a11y button")].map((b) => b.getAttribute("aria-label")));
    check(offered.includes("Share your result"), `${name}: the page's layer names the share button`, JSON.stringify(offered));
    if (withShare) await page.screenshot({ path: path.join(shotDir, "web-share.png") });
    await tap(page, share.rect);
    d = await untilGame(page, () => dumpOf(page), (x) => x.share_text, STEP_TIMEOUT_MS);
    if (!check(d, `${name}: the tap makes the share line`)) return;
    await page.waitForTimeout(300);
    const [shared, copied] = await page.evaluate(() => [window.qbShared, window.qbCopied]);
    const line = d.share_text;
    if (withShare) {
      check(JSON.stringify(shared) === JSON.stringify([line]) && copied.length === 0, `${name}: the line goes to the share sheet once`,
            JSON.stringify({ shared, copied }));
    } else {
      check(JSON.stringify(copied) === JSON.stringify([line]), `${name}: the line goes to the clipboard once`, JSON.stringify({ shared, copied }));
    }
    check(line.startsWith(`Quorble ${day + 1}: named at `) && line.includes("1-day streak"), `${name}: the line says the level and the streak`, line);
    check(!line.toUpperCase().includes(word), `${name}: the line never holds the word`, line);
    const errors = scriptErrors(logs, /Not shared/i);
    check(errors.length === 0, `${name}: no error on the page`, errors.join(" | "));
  } finally {
    await context.close();
  }
}

async function main() {
  const site = { root: siteDir };
  const server = await serveSite(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  console.log(`share-test: ${await browser.version()} on ${base}`);
  try {
    for (const withShare of [true, false]) await winTheDaysLevelAndShare(browser, base, withShare);
  } finally {
    await browser.close();
    server.close();
  }
  if (failures) {
    console.log(`share-test: ${failures} check(s) FAILED`);
    process.exit(1);
  }
  console.log("share-test: every check passed");
}

main().catch((e) => {
  console.error("share-test:", e && e.stack ? e.stack : e);
  process.exit(1);
});
