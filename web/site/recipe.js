// A walk's recipe in the page's address, with the command line's option names, values and
// messages: ?seed=1029&speed=slow&lines&refresh=on-wrap&zoom=2.

// A text for the core, in its memory, which the caller frees.
export function textInCore(core, text) {
  const bytes = new TextEncoder().encode(text + "\0");
  const address = core._malloc(bytes.length);
  core.HEAPU8.set(bytes, address);
  return address;
}

// Reads the recipe with the command line's own reader in the core: { recipe } with what it sets,
// or { error } with the command line's message.
export function readRecipe(search, core) {
  const query = textInCore(core, search);
  const read = JSON.parse(core.UTF8ToString(core._recipeRead(query)));
  core._free(query);
  if (read.error !== undefined) return { error: read.error };
  const r = read.recipe;
  const recipe = { choices: r.choices, run: r.run };
  for (const name of ["speed", "zoom", "background", "passes", "changes", "record"])
    if (r[name] !== null) recipe[name] = r[name];
  if (r.seed !== null) recipe.seed = BigInt(r.seed);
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
