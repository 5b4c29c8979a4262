// The page as a user meets it, in headless Chromium: it loads with no console
// error, the track picker lists the demo tracks by the requester's pattern,
// a pick starts the engine, F1 shows the desktop's key overlay, a key press
// reaches the engine (F10 flies), and Esc ends the program with status 0.
// usage: node page.mjs WEB_BUILD
import { resolve } from 'node:path';
import { openPage, startBrowser, startServer, waitForEnd } from './lib.mjs';

const webBuild = resolve(process.argv[2]);
const { browser, close } = await startBrowser();
const server = await startServer(webBuild);
const { page, errors } = await openPage(browser, server.url, {});
let passed = 0, failed = 0;
async function check(name, test) {
  try {
    const problem = await test();
    if (problem) throw new Error(problem);
    passed++;
    console.log(`ok: ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAILED ${name}: ${e.message}`);
  }
}
const record = () => page.evaluate(() => window.hamscape);

await check('the picker lists the demo tracks', async () => {
  await page.waitForSelector('#picker:not([hidden])', { timeout: 30000 });
  const names = await page.$$eval('#picker-list li.file button', (b) => b.map((x) => x.dataset.name));
  const want = ['Alpine.trk', 'Canyon.trk', 'Islands.trk', 'Valley.trk'];
  if (JSON.stringify(names) !== JSON.stringify(want)) return `listed ${JSON.stringify(names)}`;
  // The pattern leaves out the tracks' other files.
  const all = await page.$$eval('#picker-list li button', (b) => b.map((x) => x.textContent));
  return all.some((t) => /\.(alt|tex|obs)$/i.test(t)) ? `lists other files: ${all}` : '';
});
await check('a pick starts the engine', async () => {
  await page.click('#picker-list button[data-name="Valley.trk"]');
  await page.waitForFunction(() => window.hamscape.framesShown > 20, null, { timeout: 30000 });
  const r = await record();
  const size = await page.$eval('#screen', (c) => `${c.width}x${c.height}`);
  if (size !== '320x256') return `canvas ${size}`;
  return r.state === 1 ? '' : `engine state ${r.state}`;
});
await check('F1 shows the key overlay', async () => {
  await page.keyboard.press('F1');
  const text = await page.$eval('#keys', (k) => (k.hidden ? '' : k.textContent));
  if (!text.includes('show / hide these keys') || !text.includes('steer')) return `overlay: "${text}"`;
  await page.keyboard.press('F1');
  return (await page.$eval('#keys', (k) => k.hidden)) ? '' : 'F1 again leaves it shown';
});
await check('F10 makes the engine fly', async () => {
  await page.keyboard.press('F10');
  await page.waitForFunction(() => window.hamscape.state === 3, null, { timeout: 10000 });
  return '';
});
await check('Esc ends the program with status 0', async () => {
  await page.keyboard.press('Escape');
  const status = await waitForEnd(page, 10000);
  return status === 0 ? '' : `status ${status}`;
});
await check('no console error', async () => (errors.length ? errors.join(' | ') : ''));
await close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
