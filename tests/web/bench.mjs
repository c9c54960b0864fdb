// The browser build's first visit, measured in Debian's chromium headless with the site served
// locally (compressed as web/serve.py serves it): bytes transferred, and the times from the
// navigation to the loading screen and to a start screen that takes a tap. Figures only; the
// goals are printed beside them. Usage: node bench.mjs SITE_DIR
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '../../build/web/site'));

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '../../web/serve.py'), site, '--port', '0', '--count-bytes'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      for (const line of String(d).split('\n')) {
        const sent = /^sent (\S+) (\d+)$/.exec(line);
        if (sent) {
          const name = sent[1].replace(/\?.*$/, '');
          sizes.set(name, (sizes.get(name) || 0) + Number(sent[2]));
        }
      }
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(d));
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
}

// Bytes of each response body as the server sent them: the page's and its service worker's.
const sizes = new Map();
const { server, url } = await serve();
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const start = Date.now();
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForSelector('#loading', { state: 'visible' });
  const loadingScreen = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => window.upshotPage && window.upshotPage.frames > 0, undefined, { timeout: 60000, polling: 20 });
  const firstFrame = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => {
    // The start screen takes a tap once the game's own loading screen has gone.
    const d = window.upshotPage.dump();
    return d && d.panels.UILoadingPanel === false;
  }, undefined, { timeout: 60000, polling: 50 });
  const usable = await page.evaluate(() => performance.now());
  // What the service worker keeps for offline play comes from the browser's cache (a 304) or
  // the network after the start screen; it is counted too.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || navigator.serviceWorker.ready, undefined, { timeout: 30000 });
  await page.waitForTimeout(3000);
  const transferred = [...sizes.values()].reduce((a, b) => a + b, 0);
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log('browser first visit (Chromium headless, served locally with brotli)');
  for (const [name, size] of [...sizes].sort((a, b) => b[1] - a[1])) console.log(`  ${name.padEnd(24)} ${mb(size)}`);
  console.log(`  transferred               ${mb(transferred).padStart(9)}   goal <= 6 MB`);
  console.log(`  navigation -> loading     ${(loadingScreen / 1000).toFixed(2).padStart(6)} s    goal <= 3 s`);
  const times = await page.evaluate(() => window.upshotPage.times);
  console.log(`  navigation -> wasm ready  ${(times.runtime / 1000).toFixed(2).padStart(6)} s    (compiled, data unpacked, store read)`);
  console.log(`  navigation -> first frame ${(firstFrame / 1000).toFixed(2).padStart(6)} s    (the first scene's sprites drawn)`);
  console.log(`  navigation -> start screen${(usable / 1000).toFixed(2).padStart(6)} s    goal <= 5 s`);
  console.log(`  (wall clock of the whole visit ${((Date.now() - start) / 1000).toFixed(1)} s)`);
} finally {
  await browser.close();
  server.kill();
}
