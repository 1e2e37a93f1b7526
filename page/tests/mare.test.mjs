// A tree too long for one piece of an answer: the server sends it in
// chunks as it makes it, and the page reads it as it read a whole one (the
// tree drawn to its last folder, the deadline of the last document found).
// With OLVI_WIN_BIN, the same through olvi.exe under wine.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { startServer, openBrowser, saveCard, inDays, folderRow } from './harness.mjs';

const FOLDERE = 30;
const ACTE = 50;
const doi = (n) => String(n).padStart(2, '0');

function acte(root) {
  for (let f = 1; f <= FOLDERE; f++) {
    const dir = path.join(root, 'ACTE', `${doi(f)} Dosar ${f}`);
    fs.mkdirSync(dir, { recursive: true });
    for (let a = 1; a <= ACTE; a++) fs.writeFileSync(path.join(dir, `${doi(a)} - Act.pdf`), `${f}-${a}`);
  }
}

// Cards long enough that the tree with them is several pieces of the
// answer and more than one megabyte, which the page reads a megabyte at a
// time and parses a few top folders at a time; one card holds what a top
// folder's start looks like, which must not cut the tree there.
const CA_UN_FOLDER = '"},{"cod":"07","nume":"x","c":[';
function fise(root) {
  const linii = [];
  for (let f = 1; f <= FOLDERE; f++) {
    for (let a = 1; a <= ACTE; a++) {
      const den = `Document ${f}.${a} ${f === 6 && a === 1 ? CA_UN_FOLDER : ''}${'cu o denumire lunga '.repeat(40)}`;
      // Each expires within the month: the desk's list of deadlines, asked
      // before the whole tree, is long too.
      linii.push(`C:${doi(f)}.${doi(a)}\t${den}\t\t\t\t${inDays(30)}${'\t'.repeat(14)}\n`);
    }
  }
  fs.writeFileSync(path.join(root, 'tehnic', 'date.txt'), linii.join(''));
}

for (const [nume, wine] of [['linux', ''], ['olvi.exe under wine', process.env.OLVI_WIN_BIN || '']]) {
  const skip = nume !== 'linux' && !wine && 'OLVI_WIN_BIN not set';
  test(`${nume}: a tree sent in chunks is drawn whole`, { skip }, async () => {
    const srv = await startServer(`mare-${wine ? 'wine' : 'linux'}`, acte, {}, { ocr: false, wine });
    let ctx;
    try {
      fise(srv.root);
      const ultim = `ACTE/${doi(FOLDERE)} Dosar ${FOLDERE}/${doi(ACTE)} - Act.pdf`;
      await saveCard(srv, ultim, { den: 'Ultimul act', tip: 'act cu termen', exp: inDays(20) });
      const r = await srv.fetch(`${srv.base}/api/structura?acte=2`);
      assert.equal(r.headers.get('transfer-encoding'), 'chunked');
      const text = await r.text();
      assert.ok(text.length > 1.2 * 1024 * 1024, `${text.length} bytes`);
      const arbore = JSON.parse(text).arbore;
      assert.equal(arbore.length, FOLDERE);
      assert.equal(arbore[FOLDERE - 1].a[ACTE - 1].den, 'Ultimul act');

      ctx = await openBrowser();
      const page = await ctx.newPage();
      await page.goto(srv.url);
      const rand = folderRow(page, doi(FOLDERE));
      await rand.waitFor();
      // The top is drawn first; the count comes with the whole tree, asked
      // after the desk.
      await rand.locator(`.numar-acte:text-is("${ACTE}")`).waitFor();
      assert.match(await rand.innerText(), new RegExp(`Dosar ${FOLDERE}\\s*${ACTE}`));
      // Every folder drawn whole, in order, each with its documents (the
      // rows in view; the last one is checked above).
      const randuri = await page.locator('[data-t=folder]').evaluateAll((l) => l.map((e) => e.innerText.replace(/\s+/g, ' ').trim()));
      assert.ok(randuri.length >= 5, randuri.join(' | '));
      assert.deepEqual(randuri.slice(0, 5), [1, 2, 3, 4, 5].map((i) => `${doi(i)} ▸ Dosar ${i} ${ACTE} ›`));
      assert.ok(JSON.parse(text).arbore[5].a[0].den.includes(CA_UN_FOLDER));
      const warn = page.locator('[data-t=termene-apropiate]');
      await warn.waitFor();
      assert.match(await warn.innerText(), /Ultimul act/);
      assert.match(await warn.innerText(), new RegExp(`toate cele ${(FOLDERE * ACTE).toLocaleString('ro-RO')} de termene`));
    } finally {
      await ctx?.close();
      await srv.stop();
    }
  });
}
