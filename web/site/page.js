// The page: the window's surface, button and labels over the walk's core in WebAssembly, the
// Morvane menu with the Options tree, a recipe read from the address, frames paced by
// requestAnimationFrame, and recordings encoded in a worker.
import createMorvane from "./morvane.js";
import { buildMenubar, check, enable, mark, rename } from "./menu.js";
import { readRecipe, textInCore, writeRecipe } from "./recipe.js";

// Once visited, the site opens and records with no network.
navigator.serviceWorker?.register("service-worker.js").catch(() => {});

const core = await createMorvane();
const design = JSON.parse(core.UTF8ToString(core._designTables()));
const width = design.surface.width;
const height = design.surface.height;
const frameIntervalNs = design.frameIntervalNs;
const statusLine = document.getElementById("status");
const say = (text) => { statusLine.textContent = text; };

// Only the zoom and the speed are remembered between visits.
const remembered = {
  zoom() {
    const zoom = Number(localStorage.getItem("morvane.zoom"));
    return zoom >= design.zooms.smallest && zoom <= design.zooms.largest ? zoom : undefined;
  },
  speed() {
    return design.speeds.find((s) => s.key === localStorage.getItem("morvane.speed"))?.rate;
  },
  store(key, value) {
    try { localStorage.setItem(key, value); } catch { /* a private window stores nothing */ }
  },
};

const read = readRecipe(location.search, core);
const recipe = read.recipe ?? { choices: [], run: false };
if (read.error) say(read.error);

// Every walk has a seed, drawn here when the address gives none, so that its link replays it.
function drawnSeed() {
  return crypto.getRandomValues(new BigUint64Array(1))[0];
}

const walk = {
  seed: recipe.seed ?? drawnSeed(),
  speed: recipe.speed ?? remembered.speed() ?? design.speeds[0].rate,
  zoom: recipe.zoom ?? remembered.zoom() ?? design.zooms.smallest,
  background: recipe.background ?? 1,
  running: false,
  paused: false,
  full: false,
};

function seedHalves(seed) {
  return [Number(seed >> 32n), Number(seed & 0xffffffffn)];
}

core._walkBegin(...seedHalves(walk.seed), 0);
for (const [setting, code] of recipe.choices) core._walkChoose(setting, code);
if (recipe.background) core._walkSetBackground(recipe.background);
core._walkSetSpeed(walk.speed);
// The settings the walk starts from; what changes after is noted with the passes it came after.
const startCodes = () => design.groups.map((g) => core._walkCode(g.setting));
const start = { codes: startCodes(), background: walk.background };
core._walkForgetChanges();
if (recipe.changes !== undefined) {
  const text = textInCore(core, recipe.changes);
  const problem = core._walkReplayChanges(text, recipe.passes ?? 0);
  core._free(text);
  if (core.UTF8ToString(problem)) say(core.UTF8ToString(problem));
  core._free(problem);
}

// The client: every control where the design places it, scaled by the zoom.
const client = document.getElementById("client");
const controls = new Map();
for (const control of design.controls) {
  let element;
  if (control.name === "Picture1") {
    element = document.createElement("canvas");
    element.width = width;
    element.height = height;
    element.id = "surface";
    element.setAttribute("role", "img");
    element.setAttribute("aria-label", "the walk");
  } else if (control.width > 0) {
    element = document.createElement("button");
    element.type = "button";
    element.textContent = control.text;
  } else {
    element = document.createElement("span");
    element.textContent = control.text;
  }
  if (control.name !== "Picture1") element.id = control.name;
  controls.set(control.name, { element, control });
  client.append(element);
}
const surface = controls.get("Picture1").element;
const toggleButton = controls.get("Command1").element;
const xLabel = controls.get("Label1").element;
const yLabel = controls.get("Label2").element;
const stateLabel = controls.get("Label5").element;
for (const label of [xLabel, yLabel]) label.classList.add("position");
xLabel.setAttribute("aria-label", "x position of the wandering pixel");
yLabel.setAttribute("aria-label", "y position of the wandering pixel");
stateLabel.setAttribute("aria-label", "whether the walk is running");
document.documentElement.style.setProperty(
  "--position-colour", "#" + design.positionColour.toString(16).padStart(6, "0"));

// The window's layout is the design's in CSS pixels at the zoom, whatever the device pixel ratio.
// The surface takes a whole number of device pixels for each of its pixels, on whole device
// pixels: the most that fit the design's place for it, centred there; in full screen, the most
// that fit the screen, centred on black.
const windowElement = document.getElementById("window");

function wholeScale(deviceWidth, deviceHeight) {
  return Math.max(1, Math.floor(Math.min(deviceWidth / width, deviceHeight / height) + 1e-9));
}

// Places the surface at this scale with its top left corner nearest to (left, top), in CSS pixels
// of the client, on a whole device pixel.
function placeSurface(scale, left, top) {
  const ratio = devicePixelRatio;
  surface.style.width = `${(width * scale) / ratio}px`;
  surface.style.height = `${(height * scale) / ratio}px`;
  const origin = client.getBoundingClientRect();
  const snapped = (start, offset) => (Math.round((start + offset) * ratio) / ratio) - start;
  surface.style.left = `${snapped(origin.left, left)}px`;
  surface.style.top = `${snapped(origin.top, top)}px`;
}

function layOutSurface() {
  const ratio = devicePixelRatio;
  if (document.fullscreenElement === windowElement) {
    const scale = wholeScale(innerWidth * ratio, innerHeight * ratio);
    placeSurface(scale, (innerWidth - (width * scale) / ratio) / 2,
      (innerHeight - (height * scale) / ratio) / 2);
    return;
  }
  const place = controls.get("Picture1").control;
  const zoom = walk.zoom;
  const scale = wholeScale(width * zoom * ratio, height * zoom * ratio);
  placeSurface(scale, place.left * zoom + (width * zoom - (width * scale) / ratio) / 2,
    place.top * zoom + (height * zoom - (height * scale) / ratio) / 2);
}

// Whether the window at that zoom fits the page's viewport, as the desktop's fits its screen.
function zoomFits(zoom) {
  const frame = windowElement.getBoundingClientRect();
  const margin = 2 * parseFloat(getComputedStyle(document.body).paddingLeft);
  const across = ((frame.width - 2) / walk.zoom) * zoom + 2;
  const down = ((frame.height - 2) / walk.zoom) * zoom + 2;
  return zoom === design.zooms.smallest ||
    (across + margin <= document.documentElement.clientWidth && down <= innerHeight);
}

function layOut() {
  const zoom = walk.zoom;
  document.documentElement.style.setProperty("--zoom", zoom);
  client.style.width = `${design.client.width * zoom}px`;
  client.style.height = `${design.client.height * zoom}px`;
  for (const { element, control } of controls.values()) {
    element.style.left = `${control.left * zoom}px`;
    element.style.top = `${control.top * zoom}px`;
    if (control.fontPixels) {
      element.style.fontSize = `${control.fontPixels * zoom}px`;
      element.style.fontWeight = control.bold ? "bold" : "normal";
    }
    if (control.width) {
      element.style.width = `${control.width * zoom}px`;
      element.style.height = `${control.height * zoom}px`;
    }
  }
  layOutSurface();
  for (let z = design.zooms.smallest; z <= design.zooms.largest; ++z)
    enable(`${design.menus.zoom.name}${z}`, zoomFits(z));
}

// The largest zoom up to the one wanted at which the window fits the viewport.
function fittingZoom(wanted) {
  let zoom = wanted;
  while (zoom > design.zooms.smallest && !zoomFits(zoom)) --zoom;
  return zoom;
}

// A viewport that changed its size or its device pixel ratio (the browser's zoom, another screen)
// lays the window out again, at a zoom that fits it.
function followViewport() {
  layOut();
  const zoom = fittingZoom(walk.zoom);
  if (zoom !== walk.zoom) showZoom(zoom);
}
function watchRatio() {
  matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener("change", () => {
    followViewport();
    watchRatio();
  }, { once: true });
}
watchRatio();

// The surface's pixels: the raster's 0xFFRRGGBB words as the canvas' RGBA bytes.
const context = surface.getContext("2d", { alpha: false });
const image = context.createImageData(width, height);
const shownWords = new Uint32Array(image.data.buffer);

function rasterWords() {
  return new Uint32Array(core.HEAPU32.buffer, core._walkPixels(), width * height);
}

function paint(box) {
  const words = rasterWords();
  for (let y = box[1]; y < box[3]; ++y)
    for (let at = y * width + box[0], end = y * width + box[2]; at < end; ++at) {
      const word = words[at];
      shownWords[at] = 0xff000000 | ((word & 0xff) << 16) | (word & 0xff00) | ((word >>> 16) & 0xff);
    }
  context.putImageData(image, 0, 0, box[0], box[1], box[2] - box[0], box[3] - box[1]);
}

// Shows the walk as it stands: the pixels that changed, the position, and the recording's frame.
function showFrame(timeNs) {
  const changed = core._walkTakeChanged();
  const box = [...new Int32Array(core.HEAP32.buffer, core._walkChangedBox(), 4)];
  if (changed) paint(box);
  setText(xLabel, String(core._walkX()));
  setText(yLabel, String(core._walkY()));
  if (recording.live && changed) recording.frame(box, timeNs);
}

function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

// The frames. At Full each animation frame runs passes for half the time between the display's
// frames, measured as they come, and shows them; at a capped speed it runs the turn the schedule
// has due.
const fullSpeedShare = 0.5;
const display = { lastFrameMs: 0, frameGapMs: 1000 / 60 };

function onAnimationFrame(timeMs) {
  if (!walk.running || walk.paused) return;
  if (display.lastFrameMs)
    display.frameGapMs = 0.9 * display.frameGapMs + 0.1 * Math.min(timeMs - display.lastFrameMs, 50);
  display.lastFrameMs = timeMs;
  if (walk.speed === 0) {
    core._walkRunFor(fullSpeedShare * display.frameGapMs);
    showFrame(core._walkNow());
  } else if (core._walkTurn() !== 0) {
    showFrame(core._walkDeadline());
  }
  requestAnimationFrame(onAnimationFrame);
}

function startFrames() {
  core._walkStart(frameIntervalNs);
  display.lastFrameMs = 0;
  requestAnimationFrame(onAnimationFrame);
}

function setRunning(on) {
  if (on === walk.running) return;
  walk.running = on;
  setText(stateLabel, on ? design.runningText : design.standingText);
  if (on) {
    startFrames();
  } else {
    showFrame(core._walkNow());
  }
}
toggleButton.addEventListener("click", () => {
  if (!longWork.stop()) setRunning(!walk.running);
});

// Long work asked for by a recipe, a large passes= or a recording, runs in slices, its progress
// on the status line, so that the page answers throughout; Toggle or Escape stops it.
const longWork = {
  stopping: null,
  // Stops the work under way, if any; true when there was some.
  stop() {
    if (!this.stopping) return false;
    this.stopping();
    this.stopping = null;
    return true;
  },
};
document.addEventListener("keydown", (event) => {
  if (event.key === "Escape" && longWork.stop()) event.preventDefault();
});

const formatted = (n) => n.toLocaleString("en-US");

// Runs the passes a slice a frame, each slice some 8 ms, showing the picture as it grows; resolves
// to whether they all ran.
function drawPasses(total) {
  return new Promise((resolve) => {
    let done = 0;
    let slice = 10_000;
    longWork.stopping = () => {
      say(`Stopped after ${formatted(done)} of ${formatted(total)} passes.`);
      resolve(false);
    };
    const step = () => {
      if (!longWork.stopping) return;
      const count = Math.min(slice, total - done);
      const start = performance.now();
      core._walkRunPasses(count);
      done += count;
      const spent = performance.now() - start;
      slice = Math.max(1_000, Math.min(slice * 4, Math.round((count * 8) / Math.max(spent, 0.1))));
      showFrame(core._walkNow());
      if (done >= total) {
        longWork.stopping = null;
        return resolve(true);
      }
      say(`Drawing ${formatted(done)} of ${formatted(total)} passes\u2026 Toggle or Escape stops.`);
      requestAnimationFrame(step);
    };
    step();
  });
}

// A hidden page sleeps; shown again, it goes on where it stood, its frames counted from then.
document.addEventListener("visibilitychange", () => {
  if (!walk.running) return;
  walk.paused = document.hidden;
  if (!walk.paused) startFrames();
});

// Downloads the bytes as a file of that name. The last minute's files are kept by name, for the
// tests to read in any browser.
const downloads = new Map();
function download(bytes, name, type) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  downloads.set(name, link.href);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => {
    URL.revokeObjectURL(link.href);
    if (downloads.get(name) === link.href) downloads.delete(name);
  }, 60_000);
}

function savePicture() {
  const zoom = walk.zoom;
  const picture = document.createElement("canvas");
  picture.width = width * zoom;
  picture.height = height * zoom;
  const drawing = picture.getContext("2d");
  drawing.imageSmoothingEnabled = false;
  drawing.drawImage(surface, 0, 0, width * zoom, height * zoom);
  picture.toBlob((blob) => {
    if (!blob) return say("The picture could not be made.");
    blob.arrayBuffer().then((bytes) => download(bytes, "morvane.png", "image/png"));
    say("Saved morvane.png");
  }, "image/png");
}

// Recordings: a worker encodes them, as the frames come or, for a recipe, all at once.
const recording = {
  worker: null,
  live: null,
  started: 0,
  timer: 0,
  start(format) {
    this.worker ??= makeWorker();
    this.live = format;
    this.started = performance.now();
    const picture = rasterWords().slice();
    this.worker.postMessage({ type: "begin", format, name: `morvane.${format}`, zoom: walk.zoom,
      background: walk.background, colours: core._walkCode(colours.setting),
      refresh: core._walkCode(refresh.setting), speed: walk.speed, picture, timeNs: core._walkNow() },
    [picture.buffer]);
    this.showTime();
    this.timer = setInterval(() => this.showTime(), 1000);
    for (const f of ["gif", "webp"]) enable(`mnuRecord${f.toUpperCase() === "GIF" ? "Gif" : "Webp"}`, f === format);
    rename(recordItemOf(format), "Stop Recording");
  },
  frame(box, timeNs) {
    const rowWidth = box[2] - box[0];
    const rows = new Uint32Array(rowWidth * (box[3] - box[1]));
    const words = rasterWords();
    for (let y = box[1]; y < box[3]; ++y)
      rows.set(words.subarray(y * width + box[0], y * width + box[2]), (y - box[1]) * rowWidth);
    this.worker.postMessage({ type: "frame", box, rows, timeNs }, [rows.buffer]);
  },
  stop() {
    const format = this.live;
    this.ended();
    this.worker.postMessage({ type: "finish", timeNs: core._walkNow() });
    say(`Finishing morvane.${format}…`);
  },
  // The menu as it is with no recording under way.
  ended() {
    const format = this.live;
    this.live = null;
    clearInterval(this.timer);
    rename(recordItemOf(format), format === "gif" ? "Record GIF" : "Record WebP");
    enable("mnuRecordGif", true);
    enable("mnuRecordWebp", true);
  },
  showTime() {
    const seconds = Math.floor((performance.now() - this.started) / 1000);
    say(`Recording ${this.live.toUpperCase()} ${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`);
  },
};

function recordItemOf(format) {
  return format === "gif" ? "mnuRecordGif" : "mnuRecordWebp";
}

function makeWorker() {
  const worker = new Worker(new URL("./worker.js", import.meta.url), { type: "module" });
  worker.onmessage = ({ data }) => {
    if (data.type === "file") {
      // A limit may have ended the recording under way.
      if (recording.live) recording.ended();
      download(data.bytes, data.name, data.name.endsWith(".gif") ? "image/gif" : "image/webp");
      say(data.said || `Saved ${data.name}: ${data.seconds.toFixed(1)} seconds, ${data.bytes.length} bytes`);
      document.body.dataset.recorded = data.name;
      longWork.stopping = null;
    } else if (data.type === "progress") {
      const r = recipe.record;
      say(`Recording ${r.name}: ${data.seconds.toFixed(1)} of ${r.seconds} seconds\u2026 Toggle or Escape stops.`);
    } else if (data.type === "stopped") {
      say(`The recording of ${recipe.record.name} was stopped; nothing was saved.`);
      longWork.stopping = null;
    } else if (data.type === "failed") {
      if (recording.live) recording.ended();
      longWork.stopping = null;
      say(`The recording could not be made: ${data.problem}`);
    }
  };
  return worker;
}

function toggleRecording(format) {
  if (recording.live === format) recording.stop();
  else if (!recording.live) recording.start(format);
}

// The link replays the picture shown: the seed, the settings the walk started from, the passes
// run and the changes made along them. Before the first pass, the settings as they are.
function copyLink() {
  const passes = core._walkPassCount();
  if (passes > design.largestPasses)
    return say(`A link replays ${formatted(design.largestPasses)} passes at the most; this walk has run ${formatted(passes)}.`);
  const shown = passes > 0
    ? { ...start, passes, changes: core.UTF8ToString(core._walkChangesText()) }
    : { codes: startCodes(), background: walk.background };
  const link = location.origin + location.pathname + writeRecipe({
    seed: walk.seed, speed: walk.speed, zoom: walk.zoom, ...shown,
  }, design);
  navigator.clipboard?.writeText(link).then(() => say(`Copied ${link}`), () => say(`The link: ${link}`))
    ?? say(`The link: ${link}`);
}

// The menu's check marks as the walk's settings stand, after a link's changes.
function showSettings() {
  for (const group of design.groups)
    check(group.choices.find((c) => c.code === core._walkCode(group.setting)).name);
  walk.background = core._walkBackground();
  check(`${design.menus.background.name}${walk.background}`);
}

function showZoom(zoom) {
  walk.zoom = zoom;
  check(`${design.menus.zoom.name}${zoom}`);
  layOut();
}

function setZoom(zoom) {
  if (!zoomFits(zoom)) return;
  remembered.store("morvane.zoom", String(zoom));
  showZoom(zoom);
}

function setSpeed(rate) {
  walk.speed = rate;
  core._walkSetSpeed(rate);
  remembered.store("morvane.speed", design.speeds.find((s) => s.rate === rate).key);
}

function setFullScreen(on) {
  if (on) document.getElementById("window").requestFullscreen?.().catch((e) => say(`Full screen: ${e.message}`));
  else if (document.fullscreenElement) document.exitFullscreen();
}
// WebKit shows a canvas moved into or out of full screen only once it is drawn again.
document.addEventListener("fullscreenchange", () => {
  mark(design.menus.fullScreen.name, !!document.fullscreenElement);
  layOut();
  paint([0, 0, width, height]);
});
addEventListener("resize", followViewport);
const followSize = new ResizeObserver(layOutSurface);
followSize.observe(document.documentElement);
followSize.observe(windowElement);

// In full screen, as on the desktop: Space or Enter starts and stops the walk, and so does a tap
// where there is no keyboard; Escape leaves, also where the browser does not see to it itself.
document.addEventListener("keydown", (event) => {
  if (document.fullscreenElement !== windowElement || event.repeat) return;
  if (event.key === " " || event.key === "Enter") {
    event.preventDefault();
    setRunning(!walk.running);
  } else if (event.key === "Escape") {
    event.preventDefault();
    setFullScreen(false);
  }
});
surface.addEventListener("click", () => {
  if (document.fullscreenElement === windowElement) setRunning(!walk.running);
});

// The Morvane menu: Options as the design lays it out, the speeds, the zooms, then the page's
// own items.
function groupMenu(group) {
  return {
    caption: group.caption, name: group.name,
    submenu: group.choices.map((choice) => ({
      caption: choice.caption, name: choice.name, checked: core._walkCode(group.setting) === choice.code,
      choose: () => { core._walkChoose(group.setting, choice.code); check(choice.name); },
    })),
  };
}
const menus = design.menus;
const [marks, refresh, spacing, colours] = design.groups;
const backgroundItems = design.backgrounds.map((b) => ({
  caption: b.caption, name: `${menus.background.name}${b.choice}`, checked: b.choice === walk.background,
  choose: () => {
    walk.background = b.choice;
    core._walkSetBackground(b.choice);
    check(`${menus.background.name}${b.choice}`);
    showFrame(core._walkNow());
  },
})).sort((a, b) => (a.caption < b.caption ? -1 : 1));
const zoomItems = [];
for (let zoom = design.zooms.smallest; zoom <= design.zooms.largest; ++zoom)
  zoomItems.push({ caption: `${zoom}\u00d7`, name: `${menus.zoom.name}${zoom}`, checked: zoom === walk.zoom,
    choose: () => setZoom(zoom) });
buildMenubar(document.getElementById("menubar"), [{
  caption: menus.program.caption, name: menus.program.name,
  submenu: [
    { caption: menus.options.caption, name: menus.options.name, submenu: [
      groupMenu(marks),
      { caption: menus.drawSettings.caption, name: menus.drawSettings.name, submenu: [groupMenu(refresh), groupMenu(spacing)] },
      groupMenu(colours),
      { caption: menus.background.caption, name: menus.background.name, submenu: backgroundItems },
    ] },
    { caption: menus.speed.caption, name: menus.speed.name, submenu: design.speeds.map((s) => ({
      caption: s.caption, name: s.name, checked: s.rate === walk.speed,
      choose: () => { setSpeed(s.rate); check(s.name); },
    })) },
    { caption: menus.zoom.caption, name: menus.zoom.name, submenu: zoomItems },
    { caption: menus.fullScreen.caption, name: menus.fullScreen.name, toggled: false,
      run: () => setFullScreen(!document.fullscreenElement) },
    "-",
    { caption: "Save Picture", name: "mnuSavePicture", run: savePicture },
    { caption: "Record GIF", name: "mnuRecordGif", run: () => toggleRecording("gif") },
    { caption: "Record WebP", name: "mnuRecordWebp", run: () => toggleRecording("webp") },
    { caption: "Copy Link", name: "mnuCopyLink", run: copyLink },
  ],
}]);

layOut();
showZoom(fittingZoom(walk.zoom));
paint([0, 0, width, height]);
showFrame(core._walkNow());
// What the tests and the benchmark read of the walk, beside what the page shows.
globalThis.morvane = {
  passes: () => core._walkPassCount(),
  download: (name) => downloads.get(name),
  // The milliseconds the core takes to run so many passes at once.
  timePasses(count) {
    const start = performance.now();
    core._walkRunPasses(count);
    return performance.now() - start;
  },
};
document.body.dataset.ready = "true";
const drawn = recipe.passes ? await drawPasses(recipe.passes) : true;
showSettings();
document.body.dataset.drawn = "true";
if (recipe.record) {
  const r = recipe.record;
  const [seedHigh, seedLow] = seedHalves(walk.seed);
  recording.worker = makeWorker();
  recording.worker.postMessage({ type: "recipe", recipe: {
    seedHigh, seedLow, choices: recipe.choices, background: recipe.background,
    speed: recipe.speed ?? design.speeds.find((s) => s.key === "slow").rate,
    format: r.format, zoom: recipe.zoom ?? design.zooms.smallest, seconds: r.seconds,
    name: r.name,
  } });
  say(`Recording ${r.name}\u2026`);
  longWork.stopping = () => recording.worker.postMessage({ type: "stop" });
}
if (recipe.run && drawn) setRunning(true);
