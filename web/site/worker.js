// Encodes the page's recordings away from its frames: a recording of the walk as it runs, fed
// frame by frame, or a recording of a recipe's walk made here on the simulated clock, as the
// command line's --record makes it. Each ends with the file's bytes posted back.
import createMorvane from "./morvane.js";
import { textInCore } from "./recipe.js";

// Messages that come while the core loads wait for it, in order.
const waiting = [];
onmessage = ({ data }) => waiting.push(data);
const core = await createMorvane();
const design = JSON.parse(core.UTF8ToString(core._designTables()));
const width = design.surface.width;
const words = width * design.surface.height;

function picture() {
  return new Uint32Array(core.HEAPU32.buffer, core._recordingPicture(), words);
}

// The file made under the name, with what the recorder says of it, or why it could not be made;
// either way the recording is let go.
function fileOrProblem(ok, name) {
  if (!ok) {
    const problem = core.UTF8ToString(core._recordingProblem());
    core._recordingEnd();
    live = null;
    return { type: "failed", problem };
  }
  const bytes = new Uint8Array(core.HEAPU8.buffer, core._recordingBytes(), core._recordingSize()).slice();
  const named = textInCore(core, name);
  const said = core.UTF8ToString(core._recordingSaid(named));
  core._free(named);
  const message = { type: "file", name, bytes, seconds: core._recordingHeldSeconds(), said };
  core._recordingEnd();
  live = null;
  return message;
}

const formats = { gif: 0, webp: 1 };
// The name of the recording being fed frame by frame, until it ends.
let live = null;
// A recipe's recording being made, a simulated second a slice, so that the page hears how far it
// is and a word to stop it comes between two slices.
let made = null;

function makeSlice() {
  const state = core._recordingOfSecondsRun(1);
  if (made.stopped) {
    core._recordingEnd();
    made = null;
    return postMessage({ type: "stopped" });
  }
  if (state === 1) {
    postMessage({ type: "progress", seconds: core._recordingOfSecondsDone() });
    return setTimeout(makeSlice);
  }
  const name = made.name;
  made = null;
  postMessage(fileOrProblem(state === 2, name));
}

function take(data) {
  switch (data.type) {
  case "begin":
    if (!core._recordingMake(formats[data.format], data.zoom, data.background, data.colours, data.refresh,
                             data.speed))
      return postMessage({ type: "failed", problem: "The recording could not be made." });
    live = data.name;
    picture().set(data.picture);
    if (!core._recordingStart(data.timeNs)) postMessage(fileOrProblem(false));
    return;
  case "frame": {
    if (!live) return;
    const box = data.box;
    const across = box[2] - box[0];
    const into = picture();
    for (let y = box[1]; y < box[3]; ++y)
      into.set(data.rows.subarray((y - box[1]) * across, (y - box[1] + 1) * across), y * width + box[0]);
    const state = core._recordingShow(box[0], box[1], box[2], box[3], data.timeNs);
    // A limit ends the recording with its file whole.
    if (state !== 1) postMessage(fileOrProblem(state === 2, live));
    return;
  }
  case "finish":
    if (!live) return;
    return postMessage(fileOrProblem(core._recordingFinish(data.timeNs), live));
  case "recipe": {
    const r = data.recipe;
    core._walkBegin(r.seedHigh, r.seedLow, 1);
    for (const [setting, code] of r.choices) core._walkChoose(setting, code);
    if (r.background) core._walkSetBackground(r.background);
    core._walkSetSpeed(r.speed);
    if (!core._recordingOfSeconds(formats[r.format], r.zoom, r.background || 1, r.seconds))
      return postMessage(fileOrProblem(false));
    made = { name: r.name, stopped: false };
    return makeSlice();
  }
  case "stop":
    if (made) made.stopped = true;
    return;
  }
}
onmessage = ({ data }) => take(data);
for (const data of waiting.splice(0)) take(data);
