// velmora-<version>-web.zip, written by the web build: the page exactly as
// built and the licence, nothing else; and the page without the tests' tools.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { unzipSync } from "fflate";

import { nativeVersion, pagePath, repo } from "./support.mjs";

test("the web ZIP holds the page and the licence", () => {
  const version = nativeVersion().replace(/^velmora /, "");
  const zipPath = path.join(path.dirname(pagePath), `velmora-${version}-web.zip`);
  const entries = unzipSync(fs.readFileSync(zipPath));
  assert.deepEqual(Object.keys(entries).sort(), ["LICENSE", "velmora.html"]);
  assert.ok(Buffer.from(entries["velmora.html"]).equals(fs.readFileSync(pagePath)));
  assert.ok(Buffer.from(entries.LICENSE).equals(fs.readFileSync(path.join(repo, "LICENSE"))));
});

test("the page holds none of the tools that test it", () => {
  const page = fs.readFileSync(pagePath, "utf8");
  for (const tool of ["axe-core", "Deque Systems", "puppeteer"])
    assert.ok(!page.toLowerCase().includes(tool.toLowerCase()), `velmora.html holds ${tool}`);
});
