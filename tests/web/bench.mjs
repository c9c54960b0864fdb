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
    const server = spawn('python3', [path.join(here, '../../web/serve.py'), site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(d));
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
}

const { server, url } = await serve();
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let transferred = 0;
  const sizes = new Map();
  const urls = new Map();
  cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => {
    transferred += e.encodedDataLength;
    const name = (urls.get(e.requestId) || '?').replace(url, '') || 'index';
    sizes.set(name, (sizes.get(name) || 0) + e.encodedDataLength);
  });
  const start = Date.now();
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForSelector('#loading', { state: 'visible' });
  const loadingScreen = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => {
    if (!window.Module || !Module._upshot_ui_rect || !window.upshotPage || window.upshotPage.frames < 2) return false;
    const r = JSON.parse(Module.UTF8ToString(Module.ccall('upshot_ui_rect', 'number', ['string'], ['Canvas/BeginPanel/PlayButton'])));
    return r && r.shows;
  }, undefined, { timeout: 60000, polling: 50 });
  const usable = await page.evaluate(() => performance.now());
  // What the service worker fetches for offline play comes from the HTTP cache or the network
  // after the start screen; it is counted too.
  await page.waitForTimeout(3000);
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log('browser first visit (Chromium headless, served locally with brotli)');
  for (const [name, size] of [...sizes].sort((a, b) => b[1] - a[1])) console.log(`  ${name.padEnd(24)} ${mb(size)}`);
  console.log(`  transferred               ${mb(transferred).padStart(9)}   goal <= 6 MB`);
  console.log(`  navigation -> loading     ${(loadingScreen / 1000).toFixed(2).padStart(6)} s    goal <= 3 s`);
  console.log(`  navigation -> start screen${(usable / 1000).toFixed(2).padStart(6)} s    goal <= 5 s`);
  console.log(`  (wall clock of the whole visit ${((Date.now() - start) / 1000).toFixed(1)} s)`);
} finally {
  await browser.close();
  server.kill();
}
