// What the browser tests share: Debian's Chromium started headless through
// playwright-core, build-web/ served on 127.0.0.1 with the isolation
// headers, the native program for comparison, and a PNG reader for its frames.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../../web/serve.mjs';

export const chromiumPath = process.env.HAMSCAPE_CHROMIUM || '/usr/bin/chromium';

// Chromium with a fresh profile; the sandbox is left off only as root, where
// Chromium refuses to start with it.
export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'hamscape-chromium-'));
  // playwright passes the profile as --user-data-dir.
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args, headless: true, viewport: { width: 1280, height: 800 },
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export async function startServer(folder) {
  const server = await serve(folder, 0);
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// Opens the page with program options; console errors and page errors are
// collected in errors.
export async function openPage(browser, url, options = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  const query = new URLSearchParams();
  if (options.args) query.set('args', options.args);
  if (options.pace) query.set('pace', options.pace);
  if (options.build) query.set('build', options.build);
  await page.goto(`${url}index.html?${query}`);
  return { page, errors };
}

// Waits for the program to end; its status.
export async function waitForEnd(page, timeoutMs) {
  await page.waitForFunction(() => window.hamscape && window.hamscape.ended, null,
    { timeout: timeoutMs, polling: 100 });
  return page.evaluate(() => window.hamscape.exitStatus);
}

// The canvas #screen: its size and its RGBA bytes.
export async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const pixels = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000)
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, data: btoa(text) };
  });
  return { width, height, rgba: Buffer.from(data, 'base64') };
}

// An 8-bit RGB or RGBA PNG (as the program writes them): size and RGB bytes.
export function readPng(path) {
  const file = readFileSync(path);
  let at = 8, width = 0, height = 0, channels = 3;
  const parts = [];
  while (at + 8 <= file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
        throw new Error(`${path}: not an 8-bit RGB PNG`);
      channels = body[9] === 2 ? 3 : 4;
    } else if (type === 'IDAT') parts.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? row[x - channels] : 0, b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[x] = v & 0xff;
    }
    for (let x = 0; x < width; x++)
      row.copy(out, (y * width + x) * 3, x * channels, x * channels + 3);
    [previous, row] = [row, previous];
  }
  return { width, height, rgb: out };
}

// Runs the native program; throws when it fails.
export function runNative(program, args, cwd) {
  const run = spawnSync(program, args, { cwd, encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`${program} ${args.join(' ')}: ${run.stderr}`);
  return run;
}

// The first differing byte of a canvas (RGBA) and a native frame (RGB), or -1.
export function firstDifference(rgba, rgb) {
  if (rgba.length !== (rgb.length / 3) * 4) return 0;
  for (let i = 0, j = 0; j < rgb.length; i += 4, j += 3)
    if (rgba[i] !== rgb[j] || rgba[i + 1] !== rgb[j + 1] || rgba[i + 2] !== rgb[j + 2] || rgba[i + 3] !== 255)
      return j / 3;
  return -1;
}
