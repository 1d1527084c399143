import { launch, watchConsole, waitFor, sleep } from './lib/browser.mjs';
import { StaticServer } from './lib/server.mjs';
import { mkdtempSync } from 'node:fs';
const server = new StaticServer('/work/wt/uisize/build/web');
await server.start();
const [w, h, dpr, scene, out, wait, tapX, tapY, out2] = process.argv.slice(2);
const { browser, page } = await launch({ profile: mkdtempSync('/tmp/uis/prof-'), width: +w, height: +h, dpr: +dpr, mobile: true });
watchConsole(page);
await page.goto(`${server.origin}/?test&scene=${scene}&seed=3`);
await waitFor('first frame', () => page.evaluate(() => !!window.firstGameFrameMs), { timeoutMs: 90000 });
await sleep(+wait);
await page.screenshot({ path: out });
if (tapX) {
  await page.touchscreen.tap(+tapX, +tapY);
  await sleep(2500);
  await page.screenshot({ path: out2 });
}
await browser.close();
process.exit(0);
