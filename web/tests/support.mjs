// What the web tests share: where the built module, the page and the native
// binary are, the real ROMs when ../shared/roms is there, and the native
// binary's own output to compare with.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const modulePath = process.env.VELMORA_WEB_MODULE ?? path.join(repo, "build-web/velmora.js");
export const pagePath = process.env.VELMORA_PAGE ?? path.join(repo, "build-web/velmora.html");
export const nativeBin = process.env.VELMORA_BIN ?? path.join(repo, "build-test/src/velmora");
export const romsDir = process.env.VELMORA_ROMS_DIR ?? path.join(repo, "../shared/roms");

export const CALCS = [
  { calc: "ti89", extension: ".89y" },
  { calc: "ti92p", extension: ".9xy" },
  { calc: "v200", extension: ".v2y" },
];
export const MAX_ROM_SIZE = 4096;

// The real ROMs (the .ch8 files), sorted by name, or null when the folder is
// not there.
export function realRoms() {
  if (!fs.existsSync(romsDir)) return null;
  return fs.readdirSync(romsDir).filter((name) => name.endsWith(".ch8"))
      .sort().map((name) => ({ name, bytes: fs.readFileSync(path.join(romsDir, name)) }));
}

export function scratchDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// Runs the native tool the way a user would, on a copy of the ROM named
// `fileName` in a fresh folder, with the given extra arguments. Returns the
// files it wrote (name to bytes), its standard error and its status.
export function runNative(fileName, rom, calc, extraArgs = []) {
  const dir = scratchDir("velmora-native-");
  try {
    fs.writeFileSync(path.join(dir, fileName), rom);
    const run = spawnSync(nativeBin, ["-c", calc, ...extraArgs, "--", fileName],
                          { cwd: dir, stdio: ["ignore", "pipe", "pipe"] });
    const written = new Map();
    for (const name of fs.readdirSync(dir))
      if (name !== fileName) written.set(name, fs.readFileSync(path.join(dir, name)));
    return { status: run.status, stderr: run.stderr.toString(), written };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

export function nativeVersion() {
  return execFileSync(nativeBin, ["-V"]).toString().trim();
}
