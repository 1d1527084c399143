// Debian's Chromium, headless, with its software WebGL2, driven over the DevTools protocol.
import puppeteer from 'puppeteer-core';
import { existsSync } from 'node:fs';

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

export function chromiumArgs({ width, height }) {
  const args = [
    '--headless=new',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    // A page in a background tab is throttled; this one is the only tab and must run at full rate
    // until the test hides it on purpose.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
    `--window-size=${width},${height}`,
  ];
  // Chromium's sandbox cannot start as root; as any other user it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// One browser with one page. `profile` is a folder kept between launches so storage, the HTTP
// cache and the service worker survive a restart, as they do on a phone.
// `executable` stands in for the browser (a wrapper that pins it to cores); `extraArgs` add flags.
export async function launch({ profile, width = 1280, height = 720, dpr = 1, mobile = false, touch = true,
  executable = CHROMIUM, extraArgs = [] } = {}) {
  if (!existsSync(CHROMIUM)) throw new Error(`no browser at ${CHROMIUM} (make deps installs chromium)`);
  const browser = await puppeteer.launch({
    executablePath: executable,
    headless: true,
    args: [...chromiumArgs({ width, height }), ...extraArgs],
    userDataDir: profile,
    defaultViewport: { width, height, deviceScaleFactor: dpr, isMobile: mobile, hasTouch: touch },
    protocolTimeout: 120000,
  });
  const pages = await browser.pages();
  const page = pages.length ? pages[0] : await browser.newPage();
  return { browser, page };
}

// Collects what the page says on its console and what goes wrong, for the error check and for
// reading the game's own log.
export function watchConsole(page) {
  const seen = { lines: [], errors: [] };
  page.on('console', (msg) => {
    const text = msg.text();
    seen.lines.push({ type: msg.type(), text, at: Date.now() });
    if (msg.type() === 'error') seen.errors.push(`console error: ${text}`);
  });
  page.on('pageerror', (e) => seen.errors.push(`uncaught: ${e.message || e}`));
  page.on('requestfailed', (r) => {
    const why = r.failure() ? r.failure().errorText : 'failed';
    // A navigation abandoned by a reload is not a fault of the page.
    if (why !== 'net::ERR_ABORTED') seen.errors.push(`request failed: ${r.url()} (${why})`);
  });
  page.on('response', (r) => {
    if (r.status() >= 400) seen.errors.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return seen;
}

export async function waitFor(what, check, { timeoutMs = 30000, everyMs = 100 } = {}) {
  const until = Date.now() + timeoutMs;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > until) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
