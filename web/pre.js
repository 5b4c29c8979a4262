// The program's side of the page (joined to hamscape.js by --pre-js): what the
// web back-end (src/platform/backend_web.cpp) calls, and window.hamscape, the
// record the page and its tests read: frames shown, the engine's time per
// pass, whether the program ended and with what status.
var hamscapeRecord = (typeof window !== 'undefined') ? (window.hamscape = window.hamscape || {}) : {};
hamscapeRecord.framesShown = 0;
hamscapeRecord.ended = false;
hamscapeRecord.exitStatus = null;
hamscapeRecord.passMs = 0;   // the engine's own time over the passes, in ms
hamscapeRecord.passes = 0;

Module.webCanvas = function () {
  if (!Module.canvasElement) Module.canvasElement = document.getElementById('screen');
  return Module.canvasElement;
};

Module.webSizeCanvas = function (width, height) {
  var canvas = Module.webCanvas();
  canvas.width = width;
  canvas.height = height;
  Module.webImage = null;
  if (Module.onCanvasSized) Module.onCanvasSized(width, height);
};

// width × height RGB triples at rgb in the heap, as the native headless
// frames are, into the canvas unchanged.
Module.webPutFrame = function (rgb, width, height) {
  var canvas = Module.webCanvas();
  if (canvas.width !== width || canvas.height !== height) Module.webSizeCanvas(width, height);
  var context = Module.webContext || (Module.webContext = canvas.getContext('2d', { alpha: false }));
  if (!Module.webImage) Module.webImage = context.createImageData(width, height);
  var out = Module.webImage.data;
  var heap = HEAPU8;
  for (var i = 0, j = rgb, n = width * height * 4; i < n; i += 4, j += 3) {
    out[i] = heap[j];
    out[i + 1] = heap[j + 1];
    out[i + 2] = heap[j + 2];
    out[i + 3] = 255;
  }
  context.putImageData(Module.webImage, 0, 0);
  hamscapeRecord.framesShown++;
  if (Module.onFrame) Module.onFrame();
};

Module.webPassTime = function (ms) {
  hamscapeRecord.passMs += ms;
  hamscapeRecord.passes++;
};

Module.webShowPointer = function (visible) {
  Module.webCanvas().style.cursor = visible ? 'default' : 'none';
};

Module.webWindowSize = function () {
  var ratio = window.devicePixelRatio || 1;
  return [Math.round(window.innerWidth * ratio), Math.round(window.innerHeight * ratio)];
};

// The free pace: the engine's next turn as the next task, with no wait for
// the display (a MessageChannel, which timers' clamping does not slow).
Module.webNextTask = function (wakeUp) {
  if (!Module.webChannel) {
    Module.webChannel = new MessageChannel();
    Module.webWaiting = [];
    Module.webChannel.port1.onmessage = function () {
      var next = Module.webWaiting.shift();
      if (next) next();
    };
  }
  Module.webWaiting.push(wakeUp);
  Module.webChannel.port2.postMessage(0);
};

Module.webState = function (state) {
  hamscapeRecord.state = state;
  if (Module.onState) Module.onState(state);
};

Module.webMessage = function (title, text) {
  if (Module.onMessage) Module.onMessage(title, text);
};

// The picker: shown with the requester's listing, answered by the page
// (Module.pickerAnswer: an entry's index, -2 parent, -1 cancel; -3 while
// the user has not decided).
Module.pickerAnswer = -3;
Module.webShowPicker = function (listing) {
  Module.pickerAnswer = -3;
  if (Module.onPicker) Module.onPicker(listing);
};
Module.webPickerAnswer = function () {
  var answer = Module.pickerAnswer;
  if (answer !== -3) Module.pickerAnswer = -3;
  return answer;
};

// The end of the program: from its start-up code (after the loop's last
// turn), or from the runtime when main returned before any frame.
Module.webEnded = function (status) {
  if (hamscapeRecord.ended) return;
  hamscapeRecord.ended = true;
  hamscapeRecord.exitStatus = status;
  if (Module.onEnded) Module.onEnded(status);
};
Module.onExit = Module.webEnded;
