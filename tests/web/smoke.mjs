// The browser build played in Debian's chromium, headless, as on a phone: the day's sign-in
// claimed by touch, Play touched and a first shot aimed by touch, level 1 won with the pilot
// (?autoplay) and its ghost shared as a link, the coins and the level found again after a reload,
// a second tab refused, a friend's ghost from a link raced and a damaged link refused, the
// screenshots not blank and the label audit clean. Usage: node smoke.mjs SITE_DIR [SHOT_DIR]
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '../../build/web/site'));
const shots = path.resolve(process.argv[3] || path.join(here, '../../build/web/smoke'));
const now = '2026-12-23T09:00:00';
const deadline = setTimeout(() => fail('took longer than 9 minutes'), 9 * 60 * 1000);
let server;
let browser;
let current; // the page being tested, for a picture of a failure

function fail(why) {
  console.error('web smoke: FAILED: ' + why);
  cleanup().finally(() => process.exit(1));
}
async function cleanup() {
  clearTimeout(deadline);
  if (browser) await browser.close().catch(() => {});
  if (server) server.kill();
}
function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log('web smoke: ok: ' + what);
}

/// Serves the site on a free port; resolves to its address.
function serve() {
  return new Promise((resolve, reject) => {
    server = spawn('python3', [path.join(here, '../../web/serve.py'), site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(d));
      if (m) resolve(m[1]);
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
}

async function waitFor(page, what, predicate, arg, timeout = 60000) {
  try {
    await page.waitForFunction(predicate, arg, { timeout, polling: 100 });
  } catch (e) {
    throw new Error('waiting for ' + what + ': ' + e.message.split('\n')[0]);
  }
}
const dump = (page) => page.evaluate(() => window.upshotPage.dump());
/// Past the game's own loading screen, with a moment for the panels' opening.
async function started(page) {
  await waitFor(page, 'the start screen', () => {
    const d = window.upshotPage && window.upshotPage.frames > 5 && window.upshotPage.dump();
    return d && d.panels.UILoadingPanel === false;
  });
  await page.waitForTimeout(800);
}

/// The centre of the UI object at `name` in CSS pixels, once it shows.
async function centreOf(page, name) {
  await waitFor(page, name + ' to show', (n) => {
    const r = JSON.parse(Module.UTF8ToString(Module.ccall('upshot_ui_rect', 'number', ['string'], [n])));
    return r && r.shows;
  }, name);
  return page.evaluate((n) => {
    const r = JSON.parse(Module.UTF8ToString(Module.ccall('upshot_ui_rect', 'number', ['string'], [n])));
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const sx = box.width / r.screenWidth;
    const sy = box.height / r.screenHeight;
    return { x: box.left + (r.x + r.width / 2) * sx, y: box.top + (r.screenHeight - r.y - r.height / 2) * sy };
  }, name);
}
async function touch(page, name) {
  const at = await centreOf(page, name);
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForTimeout(400);
}
/// A finger's press on the UI object at `name`, held `ms` (several frames) before it lifts.
async function hold(page, client, name, ms = 150) {
  const at = await centreOf(page, name);
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await page.waitForTimeout(ms);
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(400);
}

/// A screenshot that shows something: more than a handful of colours.
async function shot(page, name) {
  const file = path.join(shots, name + '.png');
  await page.screenshot({ path: file });
  const colours = Number(execFileSync('identify', ['-format', '%k', file]).toString());
  check(colours > 50, `screenshot ${name} shows the game (${colours} colours)`);
}

/// What a ghost's bytes say of themselves: the header's level and time, the samples deflated.
function ghostHeader(bytes) {
  return {
    magic: bytes.subarray(0, 8).toString('latin1'),
    kind: bytes[9],
    level: bytes.readUInt32LE(10),
    centiseconds: bytes.readUInt32LE(26),
    samples: bytes.readUInt32LE(30),
  };
}
const fromFragment = (link) => Buffer.from(decodeURIComponent(link.split('#ghost=')[1] || ''), 'base64url');

/// A ghost of level 1 made by the desktop build: its pilot wins the level and the store keeps
/// the finish's ghost (base64 text) under Ghost1.
function desktopGhost(native) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'upshot-ghost-'));
  try {
    execFileSync(native, ['--headless', '--autoplay', '--frames', '2000', '--seed', '4', '--now', now,
      '--data-dir', dir, '--dump-state', path.join(dir, 'state.json')], { stdio: 'ignore', timeout: 240000 });
    const text = JSON.parse(readFileSync(path.join(dir, 'state.json'), 'utf8')).store.Ghost1;
    return text ? Buffer.from(text, 'base64') : null;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/// A page at `address` in a context of its own (a player who has not played), its console kept,
/// started; closing it closes the context, and the game's one-tab lock with it.
async function open(options, address) {
  const context = await browser.newContext(options);
  const tab = await context.newPage();
  tab.on('close', () => context.close().catch(() => {}));
  current = tab;
  const lines = [];
  tab.on('console', (m) => lines.push(m.text()));
  tab.on('pageerror', (e) => lines.push('page error: ' + e.message));
  await tab.goto(address);
  await started(tab);
  return { tab, lines };
}

async function main() {
  mkdirSync(shots, { recursive: true });
  const url = await serve();
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
  const context = await browser.newContext(phone);
  // The clipboard refuses, as on a page without its permission; the link then comes in a prompt.
  await context.addInitScript(() => {
    window.upshotCopied = [];
    const refuse = (text) => {
      window.upshotCopied.push(text);
      return Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
    };
    if (navigator.clipboard) navigator.clipboard.writeText = refuse;
    else Object.defineProperty(navigator, 'clipboard', { value: { writeText: refuse } });
  });
  const prompts = [];
  const page = await context.newPage();
  page.on('dialog', (d) => {
    prompts.push({ type: d.type(), message: d.message(), value: d.defaultValue() });
    d.dismiss().catch(() => {});
  });
  current = page;
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));

  // The first visit: the sign-in is due; claimed by touch.
  await page.goto(url + '?now=' + now);
  await started(page);
  await page.evaluate(() => document.getElementById('no-fullscreen').click());
  await shot(page, '1-start');
  await touch(page, 'Canvas/SignInPanel/Win/Days/Day0');
  await waitFor(page, 'the sign-in to be stored', () => window.upshotPage.dump().store.SignNum === 1);
  check((await dump(page)).totalCoin === 100, "the day's reward is claimed by touch");
  // Closed as a finger does, the press held for several frames before it lifts.
  const client = await context.newCDPSession(page);
  await hold(page, client, 'Canvas/SignInPanel/Win/CloseButton');
  await waitFor(page, 'the sign-in to close on a held press', () => window.upshotPage.dump().panels.UISignInPanel === false);
  check(true, 'a press held for several frames closes the sign-in');
  await page.waitForTimeout(1000);

  // Play by touch, and a first shot: press, hold to aim below, release.
  await touch(page, 'Canvas/BeginPanel/PlayButton');
  await page.waitForTimeout(1000);
  const before = (await dump(page)).player.y;
  const at = { x: 195, y: 700 };
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  for (let i = 0; i < 5; ++i) {
    await page.waitForTimeout(60);
    await client.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 195, y: 720 + 10 * i }] });
  }
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitFor(page, 'the run to start', () => window.upshotPage.dump().isStart, undefined, 10000);
  await page.waitForTimeout(300);
  await shot(page, '2-first-shot');
  const after = (await dump(page)).player.y;
  check(after > before + 0.5, `a touch aims and fires: the recoil lifts the character (${before.toFixed(1)} -> ${after.toFixed(1)})`);

  // Hiding the page pauses the run, as minimizing the window does; the back gesture closes
  // the pause panel again, as Escape does.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange', { bubbles: true }));
  });
  check((await dump(page)).panels.UIPausePanel === true, 'a hidden page pauses the run');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: false, configurable: true });
    document.dispatchEvent(new Event('visibilitychange', { bubbles: true }));
    history.back();
  });
  await waitFor(page, 'the back gesture to close the pause panel', () => window.upshotPage.dump().panels.UIPausePanel === false, undefined, 10000);
  check(true, "the back gesture reaches the game's back");

  // F12's screenshot comes out of the page as a download.
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 15000 }), page.keyboard.press('F12')]);
  check(/^screenshot-.*\.png$/.test(download.suggestedFilename()), 'F12 downloads a screenshot: ' + download.suggestedFilename());

  // The pilot plays level 1 from the start screen until it wins.
  await page.goto(url + '?autoplay&verbose&seed=4&now=' + now);
  await started(page);
  await waitFor(page, 'a wake lock while the run is played', () => window.upshotPage.awake, undefined, 30000);
  check(true, 'the screen is kept on while a run is played');
  // The pilot wins this run and leaves the victory to the player's touches.
  await page.evaluate(() => Module._upshot_pilot_leave());
  await waitFor(page, 'the pilot to win level 1 and its coins', () => {
    const store = window.upshotPage.dump().store;
    return store.MapLevel >= 2 && store.TotalCoin > 100;
  }, undefined, 180000);
  await shot(page, '3-won');
  // "Share ghost" offers the won level's ghost as a link: the clipboard first, else a prompt.
  // Touched again while the settlement opens and does not yet take presses.
  for (let i = 0; i < 8 && !(await page.evaluate(() => window.upshotCopied.length)); ++i) {
    await touch(page, 'Canvas/SuccessSettlePanel/Win/ShareGhostButton');
    await page.waitForTimeout(600);
  }
  await waitFor(page, 'the link to be offered (the game said: ' + (await dump(page)).ghost.notice + ')',
    () => window.upshotCopied.length > 0, undefined, 5000);
  for (let i = 0; i < 50 && prompts.length === 0; ++i) await page.waitForTimeout(100);
  const copied = await page.evaluate(() => window.upshotCopied[0]);
  const offered = prompts[0] || {};
  check(offered.type === 'prompt' && offered.value === copied,
    `a refused clipboard falls back to a prompt with the same link (${offered.type}: ${offered.message})`);
  check(new RegExp('^' + url.replace(/[.]/g, '\\.') + '#ghost=[A-Za-z0-9_-]+$').test(copied),
    'the link is the page with the ghost in its fragment, none of the sharer\'s flags: ' + copied.slice(0, 60) + '...');
  const shared = ghostHeader(fromFragment(copied));
  check(shared.magic === 'UPSHOTGH' && shared.kind === 0 && shared.level === 1 && shared.samples > 50 && shared.centiseconds > 0,
    `the link carries level 1's ghost (${shared.samples} samples, ${shared.centiseconds / 100} s)`);
  check((await dump(page)).ghost.notice === 'Ghost link ready to share', 'the player is told the link is ready');
  // Frozen, written out, then reloaded: the coins and the level are found again.
  await page.evaluate(() => Module.pauseMainLoop());
  await page.evaluate(() => window.upshotPage.persist());
  await waitFor(page, 'the store to be written', () => !window.upshotPage.syncing());
  const won = (await dump(page)).store;
  check(won.TotalCoin > 100, `level 1 won with coins (${won.TotalCoin})`);
  await page.goto(url + '?now=' + now);
  await started(page);
  const kept = (await dump(page)).store;
  check(kept.MapLevel === won.MapLevel && kept.TotalCoin === won.TotalCoin,
    `the level (${kept.MapLevel}) and the coins (${kept.TotalCoin}) are kept across a reload`);
  // Offline, once the service worker keeps the game: it starts from what it kept.
  await waitFor(page, 'the service worker to keep the game', async () => {
    const names = await caches.keys();
    const cache = names.find((n) => n.startsWith('upshot-')) && (await caches.open(names.find((n) => n.startsWith('upshot-'))));
    return cache && (await cache.keys()).length >= 10 && navigator.serviceWorker.controller !== null;
  }, undefined, 30000);
  await context.setOffline(true);
  await page.goto(url + '?now=' + now);
  await started(page);
  check((await dump(page)).store.MapLevel === won.MapLevel, 'offline, the game starts from what the service worker kept, with its progress');
  await context.setOffline(false);
  const audit = (await dump(page)).labelProblems;
  check(Array.isArray(audit) && audit.length === 0, 'the label audit finds no problem: ' + JSON.stringify(audit));

  // A second tab of the game is refused plainly.
  const second = await context.newPage();
  current = second;
  await second.goto(url);
  await waitFor(second, 'the refusal', () => !document.getElementById('message').hidden);
  const said = await second.textContent('#message');
  check(/already open in another tab/.test(said), 'a second tab is refused: ' + said);
  await shot(second, '4-second-tab');

  // One seed lays out one level the same here as on the desktop: the game draws its own random
  // numbers, the same with emscripten's libc++ as with the desktop's libstdc++.
  const native = process.env.UPSHOT_NATIVE;
  check(!!native, 'a desktop build to compare the layouts with (UPSHOT_NATIVE): ' + native);
  const layouts = await browser.newContext();
  for (const [level, seed] of [[9, 4], [48, 7]]) {
    const flags = ['--layout-digest', String(level), '--seed', String(seed)];
    const desktop = execFileSync(native, flags, { encoding: 'utf8' }).trim();
    const tab = await layouts.newPage();
    current = tab;
    const lines = [];
    tab.on('console', (m) => lines.push(m.text()));
    await tab.goto(url + `?layout-digest=${level}&seed=${seed}`);
    await waitFor(tab, 'the layout digest', () => window.upshotPage.exited === true || document.getElementById('message').hidden === false, undefined, 60000).catch(() => {});
    const browserLine = lines.find((l) => l.startsWith('layout-digest ')) || '(none)';
    check(browserLine === desktop, `level ${level} at seed ${seed} is laid out as on the desktop: ${browserLine}`);
    await tab.close();
  }
  current = second;
  await second.close();

  // A friend's ghost from a link: one made by the desktop build (the same bytes on both), and
  // the one the browser shared above; each raced on level 1 by a player who has not played.
  const desktop = desktopGhost(native);
  check(desktop && ghostHeader(desktop).level === 1, 'the desktop build keeps a ghost of level 1 it won');
  await page.close();
  for (const [who, bytes] of [['desktop', desktop], ['browser', fromFragment(copied)]]) {
    const time = ghostHeader(bytes).centiseconds;
    const { tab } = await open(phone, url + '?autoplay&seed=4&now=' + now + '#ghost=' + bytes.toString('base64url'));
    await waitFor(tab, "the friend's ghost to be raced", () => {
      const d = window.upshotPage.dump();
      return d.isStart && d.ghost.rival.shown;
    }, undefined, 60000);
    const d = await dump(tab);
    const says = `${Math.floor(time / 100)}.${String(time % 100).padStart(2, '0')}`;
    check(d.ghost.rival.centiseconds === time && d.labels.some((l) => l.text.includes(says)),
      `the ${who}'s ghost is raced on level 1 with the friend's time shown (${says} s)`);
    if (who === 'desktop') await shot(tab, '5-ghost-race');
    if (who === 'browser') {
      // A link pasted into the open page changes only its fragment: the game reads it there,
      // and it is not the back gesture (the run is not paused).
      await tab.evaluate(() => (location.hash = '#ghost=AAAA'));
      await waitFor(tab, 'the pasted link to be read', () => /^Ghost refused: /.test(window.upshotPage.dump().ghost.notice), undefined, 10000);
      const after = await dump(tab);
      check(after.isStart && !after.panels.UIPausePanel, 'a link pasted into the open page is read, and the run plays on: ' + after.ghost.notice);
    }
    await tab.close();
  }
  // A damaged link: refused with its reason, and the game plays on without it.
  const cut = fromFragment(copied);
  cut[cut.length - 6] ^= 0x5a;
  for (const [what, fragment] of [['changed', cut.toString('base64url')], ['not base64url', 'not*a*ghost'], ['not a ghost', Buffer.from('hello there').toString('base64url')]]) {
    const { tab, lines } = await open(phone, url + '?autoplay&seed=4&now=' + now + '#ghost=' + fragment);
    const notice = (await dump(tab)).ghost.notice;
    const said = lines.find((l) => l.includes("the link's ghost")) || '(nothing said)';
    check(/^Ghost refused: ./.test(notice) && said.endsWith(notice.replace('Ghost refused: ', '')),
      `a ${what} link is refused, on screen and in the log: ${notice}`);
    await waitFor(tab, 'the run to start without the ghost', () => window.upshotPage.dump().isStart, undefined, 60000);
    check(!(await dump(tab)).ghost.rival.shown, `the game plays on without the ${what} link's ghost`);
    await tab.close();
  }

  const errors = log.filter((l) => /page error|Aborted|exception/i.test(l));
  check(errors.length === 0, 'no script errors' + (errors.length ? ': ' + errors.join(' | ') : ''));
  await cleanup();
  console.log('web smoke: passed');
}

main().catch(async (e) => {
  if (current) await current.screenshot({ path: path.join(shots, 'failure.png') }).catch(() => {});
  fail(e.message + (current ? ' (see failure.png)' : ''));
});
