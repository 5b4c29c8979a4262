// The page around the program: reads ?args= (program options, URL-encoded),
// fetches the files they name that are not preloaded, picks the build (the
// threaded one for --enhanced on a cross-origin isolated page), and keeps
// the page's own keys and controls: F1 keys, F2 frame rate, F12 a PNG of the
// canvas, sharp scaling, fullscreen, pointer lock, touch controls, game pads,
// and the settings in the browser's storage.
'use strict';

const query = new URLSearchParams(location.search);
const args = (query.get('args') || '').split(/\s+/).filter((a) => a.length > 0);
const settingsKey = 'hamscape.settings'; // the program's settings file
const pageKey = 'hamscape.page';         // the page's own choices
const settingsFile = '/home/web/.config/hamscape/settings.ini';
const releaseFlag = 0x80;

const page = Object.assign({ scale: 'integer', touch: null, hintShown: false },
  JSON.parse(localStorage.getItem(pageKey) || '{}'));
function savePage() { localStorage.setItem(pageKey, JSON.stringify(page)); }

const canvas = document.getElementById('screen');
const $ = (id) => document.getElementById(id);

// Options whose value names a file to read.
const fileOptions = ['--play', '--input'];
const wantsThreads = args.includes('--enhanced') || query.get('build') === 'mt';
const threaded = query.get('build') !== 'st' && wantsThreads && self.crossOriginIsolated === true;

// ---- sharp scaling ----
function fit() {
  const w = canvas.width, h = canvas.height;
  const ratio = window.devicePixelRatio || 1;
  const room = [window.innerWidth * ratio, window.innerHeight * ratio];
  let scale = Math.min(room[0] / w, room[1] / h);
  if (page.scale === 'integer' && scale >= 1) scale = Math.floor(scale);
  canvas.style.width = (w * scale / ratio) + 'px';
  canvas.style.height = (h * scale / ratio) + 'px';
}
window.addEventListener('resize', fit);
$('scale').value = page.scale;
$('scale').addEventListener('change', () => { page.scale = $('scale').value; savePage(); fit(); });

// ---- fullscreen and pointer lock ----
function toggleFullscreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else document.documentElement.requestFullscreen().catch(() => {});
}
$('fullscreen').addEventListener('click', toggleFullscreen);
canvas.addEventListener('click', () => {
  if (document.pointerLockElement !== canvas && canvas.requestPointerLock) canvas.requestPointerLock();
});

// ---- overlays: the desktop's texts ----
let engineState = 1;
function showKeys(on) {
  const table = $('keys-table');
  table.textContent = '';
  if (on && Module.calledRun) {
    const text = Module.UTF8ToString(Module._hamscape_web_keys(engineState));
    for (const line of text.split('\n')) {
      if (!line) continue;
      const [keys, action] = line.split('\t');
      const row = table.insertRow();
      if (!keys) {
        const th = document.createElement('th');
        th.colSpan = 2;
        th.textContent = action;
        row.appendChild(th);
      } else {
        const k = row.insertCell(); k.className = 'keys'; k.textContent = keys;
        row.insertCell().textContent = action;
      }
    }
  }
  $('keys').hidden = !on;
  if (on) $('hint').hidden = true;
}
function toggleKeys() { showKeys($('keys').hidden); }
function toggleFps() { $('fps').hidden = !$('fps').hidden; }
function message(text) {
  $('message').textContent = text;
  $('message').hidden = false;
  clearTimeout(message.timer);
  message.timer = setTimeout(() => { $('message').hidden = true; }, 4000);
}

// F12: the canvas as a PNG download.
function screenshot() {
  canvas.toBlob((blob) => {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = 'hamscape-' + new Date().toISOString().replace(/[:.]/g, '-') + '.png';
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
    message('saved ' + a.download);
  }, 'image/png');
}

const pageKeys = { F1: toggleKeys, F2: toggleFps, F12: screenshot };
window.addEventListener('keydown', (e) => {
  if (e.code === 'Enter' && e.altKey) { toggleFullscreen(); e.preventDefault(); return; }
  const act = pageKeys[e.code];
  if (act) { if (!e.repeat) act(); e.preventDefault(); }
});

// ---- touch controls and game pads, as raw keys ----
function key(raw, down) {
  if (Module.calledRun) Module._hamscape_web_key(raw | (down ? 0 : releaseFlag));
}
function showTouch(on) { $('touch').hidden = !on; page.touch = on; savePage(); }
$('touch-toggle').addEventListener('click', () => showTouch($('touch').hidden));
for (const button of document.querySelectorAll('#touch button')) {
  const raw = Number(button.dataset.key);
  const press = (down) => (e) => { e.preventDefault(); key(raw, down); };
  button.addEventListener('pointerdown', press(true));
  button.addEventListener('pointerup', press(false));
  button.addEventListener('pointercancel', press(false));
  button.addEventListener('pointerleave', press(false));
}
showTouch(page.touch === null ? matchMedia('(pointer: coarse)').matches : page.touch);

// The standard mapping's buttons and the left stick, as the desktop's
// controller table: d-pad and stick steer, A or the right trigger drive,
// shoulders climb and descend, X, B, Y choose the state, Back the keys.
const padButtons = [[14, 0x4F], [15, 0x4E], [0, 0x4C], [5, 0x10], [4, 0x20], [2, 0x46], [1, 0x5F], [3, 0x59]];
const padHeld = new Map();
let padBack = false;
function pollPads() {
  const held = new Set();
  for (const pad of (navigator.getGamepads ? navigator.getGamepads() : [])) {
    if (!pad) continue;
    for (const [b, raw] of padButtons) if (pad.buttons[b] && pad.buttons[b].pressed) held.add(raw);
    if (pad.axes[0] < -0.5) held.add(0x4F);
    if (pad.axes[0] > 0.5) held.add(0x4E);
    if (pad.buttons[7] && pad.buttons[7].value > 0.5) held.add(0x4C);
    const back = !!(pad.buttons[8] && pad.buttons[8].pressed);
    if (back && !padBack) toggleKeys();
    padBack = back;
  }
  for (const raw of held) if (!padHeld.has(raw)) { padHeld.set(raw, true); key(raw, true); }
  for (const raw of [...padHeld.keys()]) if (!held.has(raw)) { padHeld.delete(raw); key(raw, false); }
}

// ---- the picker: the requester's listing, answered by the user ----
function showPicker(listing) {
  const lines = listing.split('\n');
  const drawer = lines[0], pattern = lines[1];
  $('picker-drawer').textContent = (drawer || 'the current drawer') + (pattern ? '  (' + pattern + ')' : '');
  const list = $('picker-list');
  list.textContent = '';
  lines.slice(2).forEach((line, index) => {
    if (!line) return;
    const drawerEntry = line.startsWith('d ');
    const name = drawerEntry ? line.slice(2) : line.slice(line.indexOf(' ', 2) + 1);
    const item = document.createElement('li');
    item.className = drawerEntry ? 'drawer' : 'file';
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = drawerEntry ? name + '/' : name.replace(/\.trk$/i, '');
    button.dataset.name = name;
    button.addEventListener('click', () => answer(index));
    item.appendChild(button);
    list.appendChild(item);
  });
  $('picker').hidden = false;
  const first = list.querySelector('button');
  if (first) first.focus();
}
function answer(value) {
  $('picker').hidden = true;
  Module.pickerAnswer = value;
  canvas.focus();
}
$('picker-parent').addEventListener('click', () => answer(-2));
$('picker-cancel').addEventListener('click', () => answer(-1));

// ---- the program ----
// Its exports are called directly: while the engine waits for its next turn,
// ccall would answer with a promise.
var Module = {
  webFreePace: query.get('pace') === 'free',
  print: (text) => console.log(text),
  printErr: (text) => { console.warn(text); if (text.startsWith('hamscape:')) message(text); },
  onCanvasSized: fit,
  onPicker: showPicker,
  onState: (state) => { engineState = state; if (!$('keys').hidden) showKeys(true); },
  onMessage: (title, text) => message(title + ': ' + text),
  onFrame: () => {
    pollPads();
    if (!$('fps').hidden && (window.hamscape.framesShown % 10) === 0)
      $('fps').textContent = Module.UTF8ToString(Module._hamscape_web_fps());
  },
  onEnded: (status) => {
    try {
      localStorage.setItem(settingsKey, FS.readFile(settingsFile, { encoding: 'utf8' }));
    } catch (e) { /* no settings written */ }
    if (document.pointerLockElement) document.exitPointerLock();
    message('hamscape ended' + (status ? ' (status ' + status + ')' : ''));
  },
  preRun: [() => {
    ENV.HOME = '/home/web';
    ENV.XDG_CONFIG_HOME = '/home/web/.config';
    FS.mkdirTree('/home/web/.config/hamscape');
    const saved = localStorage.getItem(settingsKey);
    if (saved !== null) FS.writeFile(settingsFile, saved);
  }],
  onRuntimeInitialized: async () => {
    // A file an option names and the preloaded data lacks comes from the page's folder.
    for (let i = 0; i + 1 < args.length; i++) {
      if (!fileOptions.includes(args[i])) continue;
      const name = args[i + 1];
      if (FS.analyzePath(name).exists) continue;
      const response = await fetch(name);
      if (!response.ok) { message('cannot fetch ' + name); continue; }
      const path = name.startsWith('/') ? name : '/' + name;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
      FS.writeFile(path, new Uint8Array(await response.arrayBuffer()));
    }
    if (!page.hintShown) {
      $('hint').hidden = false;
      setTimeout(() => { $('hint').hidden = true; }, 5000);
      page.hintShown = true;
      savePage();
    }
    canvas.focus();
    Module.callMain(args);
  },
};
window.hamscape = { framesShown: 0, ended: false, exitStatus: null, threaded, args };
fit();

// The preloaded tracks, then the program.
function load(src) {
  const script = document.createElement('script');
  script.src = src;
  script.async = false;
  document.body.appendChild(script);
}
load('hamscape-data.js');
load(threaded ? 'hamscape-mt.js' : 'hamscape.js');
