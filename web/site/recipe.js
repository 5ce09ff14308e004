// A walk's recipe in the page's address, with the command line's option names, values and
// messages: ?seed=1029&speed=slow&lines&refresh=on-wrap&zoom=2.

const largestSeed = (1n << 64n) - 1n;
const decimal = /^([0-9]+(\.[0-9]*)?|\.[0-9]+)$/;

// The values each setting takes, as the command line names them, and what each sets.
function settingsOf(design) {
  const settings = new Map();
  settings.set("speed", design.speeds.map((s) => ({ name: s.key, speed: s.rate })));
  const zooms = [];
  for (let z = design.zooms.smallest; z <= design.zooms.largest; ++z) zooms.push({ name: String(z), zoom: z });
  settings.set("zoom", zooms);
  for (const group of design.groups) {
    if (group.setting === 0) continue; // marks: --lines
    settings.set(group.key, group.choices.map((c) => ({ name: c.key, choice: [group.setting, c.code] })));
  }
  const backgrounds = design.backgrounds.map((b) => ({ name: b.key, background: b.choice }));
  backgrounds.sort((a, b) => (a.name < b.name ? -1 : 1));
  settings.set("background", backgrounds);
  return settings;
}

// Why the browser would save a download of this name under another, or drop it: empty when it
// keeps the name as it is.
function downloadProblem(name) {
  if (new TextEncoder().encode(name).length > 200) return "is too long a name for a download: 200 bytes at the most";
  if (name.startsWith(".")) return "starts with a dot, which a browser takes off a download's name";
  if (/[\u0000-\u001f\u007f-\u009f<>:"|?*~]|\p{Cf}/u.test(name))
    return "holds a character a browser replaces in a download's name";
  if (/[. ]$/.test(name)) return "ends in a dot or a space, which a browser takes off a download's name";
  return "";
}

// Reads the recipe: { recipe } with what it sets, or { error } with the command line's message.
export function readRecipe(search, design) {
  const params = new URLSearchParams(search);
  const recipe = { choices: [], run: false };
  const settings = settingsOf(design);
  const flags = new Set(["lines", "run"]);
  const known = new Set([...settings.keys(), ...flags, "seed", "passes", "changes", "record", "seconds"]);
  for (const name of params.keys())
    if (!known.has(name)) return { error: `Unknown option '${name}'.` };
  if (params.has("lines")) recipe.choices.push([0, design.groups[0].choices[1].code]);
  recipe.run = params.has("run");
  for (const [name, values] of settings) {
    if (!params.has(name)) continue;
    const given = params.get(name);
    const value = values.find((v) => v.name === given.toLowerCase());
    if (!value)
      return { error: `--${name}: '${given}' is not one of ${values.map((v) => v.name).join(", ")}.` };
    if ("speed" in value) recipe.speed = value.speed;
    if ("zoom" in value) recipe.zoom = value.zoom;
    if ("choice" in value) recipe.choices.push(value.choice);
    if ("background" in value) recipe.background = value.background;
  }
  if (params.has("passes") && params.has("record"))
    return { error: "--render and --record cannot be given together." };
  if (params.has("seconds") && !params.has("record")) return { error: "--seconds goes with --record." };
  if (params.has("changes") && !params.has("passes")) return { error: "--changes goes with --render." };
  if (params.has("changes")) recipe.changes = params.get("changes");
  if (params.has("seed")) {
    const given = params.get("seed");
    if (!/^[0-9]+$/.test(given) || BigInt(given) > largestSeed)
      return { error: `--seed: '${given}' is not a whole number from 0 to ${largestSeed}.` };
    recipe.seed = BigInt(given);
  }
  if (params.has("passes")) {
    const given = params.get("passes");
    const largestPasses = design.largestPasses;
    if (/^[0-9]+$/.test(given) && BigInt(given) > BigInt(largestPasses))
      return { error: `--passes: '${given}' is too many: ${largestPasses} at the most.` };
    if (!/^[0-9]+$/.test(given) || Number(given) < 1)
      return { error: `--passes: '${given}' is not a whole number from 1 to ${largestPasses}.` };
    recipe.passes = Number(given);
  }
  if (params.has("record")) {
    const name = params.get("record");
    if (!params.has("seconds")) return { error: "--record needs --seconds: how long to record, 0.1 to 600." };
    const seconds = params.get("seconds");
    if (!decimal.test(seconds) || !(Number(seconds) >= 0.1 && Number(seconds) <= 600))
      return { error: `--seconds: '${seconds}' is not a number from 0.1 to 600.` };
    if (recipe.speed === 0) return { error: "--record: the speed must be fast, medium, slow or crawl, not full." };
    if (/[\/\\]/.test(name))
      return { error: `--record: '${name}' names a folder: the page saves a file by its name alone.` };
    const format = /\.gif$/i.test(name) ? "gif" : /\.webp$/i.test(name) ? "webp" : null;
    if (!format) return { error: `--record: '${name}' does not end in .gif or .webp.` };
    const changed = downloadProblem(name);
    if (changed) return { error: `--record: '${name}' ${changed}.` };
    recipe.record = { name, format, seconds: Number(seconds) };
  }
  return { recipe };
}

// The recipe of what is shown, as a query for the page's address.
export function writeRecipe(shown, design) {
  const params = new URLSearchParams();
  if (shown.seed !== undefined) params.set("seed", String(shown.seed));
  params.set("speed", design.speeds.find((s) => s.rate === shown.speed).key);
  params.set("zoom", String(shown.zoom));
  let query = "";
  for (const group of design.groups) {
    const choice = group.choices.find((c) => c.code === shown.codes[group.setting]);
    if (group.setting === 0) {
      if (choice.key === "lines") query = "lines";
      continue;
    }
    params.set(group.key, choice.key);
  }
  params.set("background", design.backgrounds[shown.background - 1].key);
  if (shown.passes) params.set("passes", String(shown.passes));
  // The changes' colons, equals signs and commas need no escape in a query.
  const changes = shown.changes ? `&changes=${shown.changes}` : "";
  return "?" + (query ? query + "&" : "") + params.toString() + changes;
}
