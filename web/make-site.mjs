// Makes the served site from the emscripten build: every file but the page and its
// service worker renamed with its content's hash, the models and sound clips that come
// after the start as files of their own, the web app manifest with its icons, the page and the service
// worker written with those names, and a gzip and a brotli copy beside each file for a
// host that serves them as they are. Prints what each file weighs.
//
// Usage: node web/make-site.mjs --build DIR --late-dir DIR --late-list FILE
//          --late-sounds-dir DIR --late-sounds-list FILE --icons DIR --out DIR
//   --build      the emscripten output: quorble_web.js, .wasm, .data
//   --late-dir   the bake assets of the models fetched after the start
//   --late-list  their names in level order (the first package's bake/late.json)
//   --late-sounds-dir, --late-sounds-list  the same for the sound clips (sounds/late.json)
//   --icons      icon-192.png, icon-512.png, icon-maskable-512.png, apple-touch-icon.png
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import process from "node:process";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));

function argument(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) {
    console.error(`make-site: missing ${name} (see the usage at the top of web/make-site.mjs)`);
    process.exit(2);
  }
  return process.argv[i + 1];
}
const buildDir = argument("--build");
const lateDir = argument("--late-dir");
const lateList = argument("--late-list");
const lateSoundsDir = argument("--late-sounds-dir");
const lateSoundsList = argument("--late-sounds-list");
const iconDir = argument("--icons");
const outDir = argument("--out");

const THEME = "#7B6CF6";
const BACKGROUND = "#A08CFF";

rmSync(outDir, { recursive: true, force: true });
mkdirSync(outDir, { recursive: true });

const written = [];  // every served file, by its name in the site
function write(name, bytes) {
  const file = path.join(outDir, name);
  mkdirSync(path.dirname(file), { recursive: true });
  writeFileSync(file, bytes);
  written.push({ name, bytes: Buffer.from(bytes) });
}
// `dir/base.ext` becomes `dir/base.<hash>.ext`.
function hashed(name, bytes) {
  const hash = createHash("sha256").update(bytes).digest("hex").slice(0, 12);
  const ext = name.endsWith(".webmanifest") ? ".webmanifest" : path.extname(name);
  const out = `${name.slice(0, name.length - ext.length)}.${hash}${ext}`;
  write(out, bytes);
  return out;
}
function read(file) {
  try {
    return readFileSync(file);
  } catch (e) {
    console.error(`make-site: cannot read ${file}: ${e.message}`);
    process.exit(1);
  }
}

// The game's files, found by emscripten's loader through the page's name map.
const files = {};
for (const name of ["quorble_web.js", "quorble_web.wasm", "quorble_web.data"]) files[name] = hashed(name, read(path.join(buildDir, name)));

// A list of plain file names (no folders, nothing hidden), as bake/late.json and
// sounds/late.json hold.
function names(file, what) {
  try {
    const list = JSON.parse(read(file).toString("utf8"));
    if (!Array.isArray(list) || !list.every((n) => typeof n === "string" && /^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(n)))
      throw new Error(`expected a list of ${what}`);
    return list;
  } catch (e) {
    console.error(`make-site: ${file}: ${e.message}`);
    process.exit(1);
  }
}
const late = names(lateList, "model names").map((name) => [name, hashed(`models/${name}.bake`, read(path.join(lateDir, `${name}.bake`)))]);
const lateSounds = names(lateSoundsList, "clip file names").map((name) => [name, hashed(`sounds/${name}`, read(path.join(lateSoundsDir, name)))]);

const icons = {};
for (const name of ["icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png"])
  icons[name] = hashed(`icons/${name}`, read(path.join(iconDir, name)));

const manifest = {
  name: "Quorble",
  short_name: "Quorble",
  description: "Hammer a crumpled object back into shape, then spell its name.",
  start_url: "./",
  scope: "./",
  display: "standalone",
  orientation: "any",
  background_color: BACKGROUND,
  theme_color: THEME,
  icons: [
    { src: icons["icon-192.png"], sizes: "192x192", type: "image/png", purpose: "any" },
    { src: icons["icon-512.png"], sizes: "512x512", type: "image/png", purpose: "any" },
    { src: icons["icon-maskable-512.png"], sizes: "512x512", type: "image/png", purpose: "maskable" },
  ],
};
const manifestName = hashed("manifest.webmanifest", Buffer.from(JSON.stringify(manifest, null, 2) + "\n"));

// One name for the whole build: it names the service worker's cache.
const build = createHash("sha256")
  .update(JSON.stringify([files, late, lateSounds, icons, manifestName]))
  .digest("hex")
  .slice(0, 12);

function replaceOnce(text, from, to, where) {
  if (!text.includes(from)) {
    console.error(`make-site: ${where} has no ${JSON.stringify(from)} to fill in`);
    process.exit(1);
  }
  return text.replace(from, () => to);
}

let page = read(path.join(here, "index.html")).toString("utf8");
page = replaceOnce(page, "var FILES = {};", `var FILES = ${JSON.stringify(files)};`, "web/index.html");
page = replaceOnce(page, "var LATE = [];", `var LATE = ${JSON.stringify(late)};`, "web/index.html");
page = replaceOnce(page, "var LATE_SOUNDS = [];", `var LATE_SOUNDS = ${JSON.stringify(lateSounds)};`, "web/index.html");
// The module and the package are asked for with the page, not once the loader script
// has come and run: on a phone's network that is a round trip less before the start.
page = replaceOnce(page, "<!-- preloads -->",
  [files["quorble_web.wasm"], files["quorble_web.data"]].map((f) => `<link rel="preload" href="${f}" as="fetch" crossorigin>`).join("\n"),
  "web/index.html");
page = replaceOnce(page, '<meta name="quorble-build" content="unbuilt">', `<meta name="quorble-build" content="${build}">`, "web/index.html");
page = replaceOnce(page, '<link rel="manifest" href="manifest.webmanifest">', `<link rel="manifest" href="${manifestName}">`, "web/index.html");
// The tab's icon is set once the game runs: before that its bytes would share the
// network with the game's own files.
page = replaceOnce(page, 'var ICON = "";', `var ICON = ${JSON.stringify(icons["icon-192.png"])};`, "web/index.html");
page = replaceOnce(page, '<link rel="apple-touch-icon" href="data:,">', `<link rel="apple-touch-icon" href="${icons["apple-touch-icon.png"]}">`, "web/index.html");
write("index.html", Buffer.from(page));

// The worker installs the core first; the rest follows it into the cache.
const LEVELS_AHEAD = 2;  // late models in the core: the levels after the first
const core = ["./", ...Object.values(files), ...lateSounds.map((l) => l[1]), ...late.slice(0, LEVELS_AHEAD).map((l) => l[1]), ...Object.values(icons), manifestName];
const cached = [...core, ...late.slice(LEVELS_AHEAD).map((l) => l[1])];
let worker = read(path.join(here, "sw.js")).toString("utf8");
worker = replaceOnce(worker, 'const BUILD = "unbuilt";', `const BUILD = ${JSON.stringify(build)};`, "web/sw.js");
worker = replaceOnce(worker, "const FILES = [];", `const FILES = ${JSON.stringify(cached)};`, "web/sw.js");
worker = replaceOnce(worker, "const CORE = [];", `const CORE = ${JSON.stringify(core)};`, "web/sw.js");
write("sw.js", Buffer.from(worker));

// Precompressed copies; a copy that would not be smaller is left out (PNGs, mostly).
let raw = 0, gz = 0, br = 0;
const rows = [];
for (const { name, bytes } of [...written]) {
  const g = zlib.gzipSync(bytes, { level: 9 });
  const b = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  if (g.length < bytes.length) writeFileSync(path.join(outDir, name + ".gz"), g);
  if (b.length < bytes.length) writeFileSync(path.join(outDir, name + ".br"), b);
  const sent = { gz: Math.min(g.length, bytes.length), br: Math.min(b.length, bytes.length) };
  raw += bytes.length;
  gz += sent.gz;
  br += sent.br;
  rows.push([name, bytes.length, sent.gz, sent.br]);
}
const kb = (n) => (n / 1024).toFixed(0).padStart(6) + " KB";
for (const [name, r, g, b] of rows.filter((row) => !/^(models|sounds|icons)\//.test(row[0])))
  console.log(`make-site: ${name.padEnd(44)} ${kb(r)} raw ${kb(g)} gzip ${kb(b)} brotli`);
const sum = (prefix) => rows.filter((row) => row[0].startsWith(prefix)).reduce((a, row) => [a[0] + row[1], a[1] + row[2], a[2] + row[3]], [0, 0, 0]);
for (const [prefix, what] of [["models/", `${late.length} late models`], ["sounds/", `${lateSounds.length} late sound clips`], ["icons/", "icons"]]) {
  const [r, g, b] = sum(prefix);
  console.log(`make-site: ${what.padEnd(44)} ${kb(r)} raw ${kb(g)} gzip ${kb(b)} brotli`);
}
console.log(`make-site: the whole site ${kb(raw)} raw ${kb(gz)} gzip ${kb(br)} brotli; build ${build}`);
