// The replay suite in headless Chromium: each replay of tests/replay/suite,
// and enhanced drives at 1280x720 recorded now by the native program from
// the suite's event scripts, played in the page (index.html?args=--play ...);
// the canvas's last frame must be byte for byte the native headless program's
// last frame of the same replay. Designed and enhanced, on 1 thread (the
// default build) and 4 (the threaded build, on the isolated page). Nothing is
// compared with stored hashes. Reports, without asserting: ms per pass in
// the page beside native, and the compressed sizes of the wasm and data.
// usage: node replays.mjs NATIVE_BUILD WEB_BUILD
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { canvasPixels, firstDifference, openPage, readPng, runNative, startBrowser,
  startServer, waitForEnd } from './lib.mjs';

const [nativeBuild, webBuild] = process.argv.slice(2).map((p) => resolve(p));
const source = resolve(new URL('../..', import.meta.url).pathname);
const suite = join(source, 'tests/replay/suite');
const native = join(nativeBuild, 'hamscape');
const work = mkdtempSync(join(tmpdir(), 'hamscape-web-replays-'));
runNative('bash', [join(source, 'scripts/make-demo-tracks.sh'), nativeBuild, join(work, 'RData')], work);

// The replays the page fetches live in build-web/replays/.
const served = join(webBuild, 'replays');
rmSync(served, { recursive: true, force: true });
mkdirSync(served);
const cases = [];
for (const name of readdirSync(suite).filter((f) => f.endsWith('.replay')).sort()) {
  copyFileSync(join(suite, name), join(served, name));
  cases.push({ name: basename(name, '.replay'), threads: 1, build: 'st' });
}
cases.push({ name: 'drive', threads: 4, build: 'mt' });
for (const input of ['drive', 'fly']) {
  const track = readFileSync(join(suite, `${input}.input`), 'utf8').split('\n')[0].split(/\s+/)[2];
  const name = `enhanced-${input}`;
  runNative(native, ['--headless', '--track', track, '--input', join(suite, `${input}.input`),
    '--enhanced', '--render', '1280x720', '--record', join(served, `${name}.replay`)], work);
  cases.push({ name, threads: 1, build: 'st' }, { name, threads: 4, build: 'mt' });
}

// The native program's last frame of a replay, and its time per pass.
const nativeFrames = new Map();
function nativeLast(name) {
  if (nativeFrames.has(name)) return nativeFrames.get(name);
  const shots = join(work, `shots-${name}`);
  mkdirSync(shots, { recursive: true });
  const replay = join(served, `${name}.replay`);
  runNative(native, ['--headless', '--play', replay, '--shot-every', '1', '--shot-dir', shots], work);
  const frames = readdirSync(shots).filter((f) => f.startsWith('frame-')).sort();
  const result = { frames: frames.length, png: readPng(join(shots, frames[frames.length - 1])) };
  nativeFrames.set(name, result);
  return result;
}

const { browser, close } = await startBrowser();
const server = await startServer(webBuild);
let passed = 0, failed = 0;
for (const c of cases) {
  const want = nativeLast(c.name);
  const args = `--play replays/${c.name}.replay --threads ${c.threads}`;
  const { page, errors } = await openPage(browser, server.url, { args, pace: 'free', build: c.build });
  const label = `${c.name} (${c.build}, ${c.threads} thread${c.threads > 1 ? 's' : ''})`;
  try {
    const status = await waitForEnd(page, 300000);
    const record = await page.evaluate(() => window.hamscape);
    const got = await canvasPixels(page);
    const at = firstDifference(got.rgba, want.png.rgb);
    const problems = [];
    if (c.build === 'mt' && !record.threaded) problems.push('the threaded build did not run');
    if (status !== 0) problems.push(`exit status ${status}`);
    if (record.framesShown !== want.frames) problems.push(`${record.framesShown} frames shown, native ${want.frames}`);
    if (got.width !== want.png.width || got.height !== want.png.height)
      problems.push(`canvas ${got.width}x${got.height}, native ${want.png.width}x${want.png.height}`);
    else if (at >= 0) problems.push(`last frame differs from pixel ${at} on`);
    if (errors.length) problems.push(`console errors: ${errors.join(' | ')}`);
    if (problems.length) {
      failed++;
      console.log(`FAILED ${label}: ${problems.join('; ')}`);
    } else {
      passed++;
      console.log(`same: ${label}, ${want.frames} frames, last frame ${got.width}x${got.height}`);
    }
  } catch (e) {
    failed++;
    console.log(`FAILED ${label}: ${e.message}`);
  }
  await page.close();
}

// Speed: a run of Frames frames on Valley, in the page (the engine's own
// time per pass) and native (a run of Frames less a run of one frame, each
// the fastest of three).
const Frames = 500;
function nativeMs(mode) {
  const timed = (count) => {
    let best = Infinity;
    for (let i = 0; i < 3; i++) {
      const start = process.hrtime.bigint();
      runNative(native, ['--headless', '--track', 'Valley.trk', ...mode, '--frames', String(count)], work);
      best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e6);
    }
    return best;
  };
  return (timed(Frames) - timed(1)) / (Frames - 1);
}
console.log(`Speed over ${Frames} frames on Valley.trk (reported, not asserted):`);
const enhanced = ['--enhanced', '--render', '1280x720'];
for (const [label, mode, build] of [
  ['designed', ['--threads', '1'], 'st'],
  ['enhanced 1280x720, 1 thread', [...enhanced, '--threads', '1'], 'st'],
  ['enhanced 1280x720, 4 threads', [...enhanced, '--threads', '4'], 'mt'],
]) {
  const { page } = await openPage(browser, server.url,
    { args: `--track Valley.trk --frames ${Frames} ${mode.join(' ')}`, pace: 'free', build });
  await waitForEnd(page, 300000);
  const record = await page.evaluate(() => window.hamscape);
  await page.close();
  console.log(`  ${label}: ${(record.passMs / record.passes).toFixed(2)} ms per pass in Chromium` +
    ` (${build}), ${nativeMs(mode).toFixed(2)} ms native`);
}
await close();
server.close();
rmSync(work, { recursive: true, force: true });
console.log('Sizes, gzip -9:');
for (const f of ['hamscape.wasm', 'hamscape-mt.wasm', 'hamscape.js', 'hamscape.data']) {
  const bytes = readFileSync(join(webBuild, f));
  console.log(`  ${f}: ${bytes.length} bytes, ${gzipSync(bytes, { level: 9 }).length} compressed`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
