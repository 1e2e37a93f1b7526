// The program's reasons and the page's written texts for them are one
// list: every identifier the program can send (`olvi --motive`) has its
// text in src/texte.ts, and every text there answers an identifier the
// program sends. A reason with a variable part (the computer that holds
// the cabinet) keeps that part in its written form.

import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import { serverBinary } from './harness.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
let rows, texte;

before(async () => {
  const bin = serverBinary();
  const wine = process.env.OLVI_WINE;
  const out = wine
    ? execFileSync(wine, [bin, '--motive'], { env: { WINEDEBUG: '-all', ...process.env } })
    : execFileSync(bin, ['--motive']);
  rows = out
    .toString('utf8')
    .split(/\r?\n/)
    .filter(Boolean)
    .map((l) => l.split('\t'));
  // The page's module as the bundle has it, without a browser.
  const built = await esbuild.build({
    entryPoints: [path.join(HERE, '..', 'src', 'texte.ts')],
    bundle: true,
    format: 'esm',
    write: false,
  });
  texte = await import(`data:text/javascript;base64,${Buffer.from(built.outputFiles[0].text).toString('base64')}`);
});

test('every reason the program sends has a page text, and every page text a reason', () => {
  assert.ok(rows.length > 0 && rows.every((r) => r.length === 2), 'olvi --motive prints identifier TAB text');
  const ids = rows.map((r) => r[0]);
  const pagina = Object.keys(texte.MOTIVE);
  assert.deepEqual(ids.filter((id) => !pagina.includes(id)), [], 'reasons without a page text');
  assert.deepEqual(pagina.filter((id) => !ids.includes(id)), [], 'page texts no reason of the program has');
});

test('a reason that names something keeps it; one the page does not know stays as sent', () => {
  for (const [id, text] of rows) {
    if (!text.includes('%s')) {
      assert.equal(typeof texte.MOTIVE[id], 'string', id);
      continue;
    }
    for (const parte of ['pe BIROU-ANA (utilizatorul ana)', 'in alt program']) {
      const scris = texte.motivRo(id, text.replace('%s', parte));
      assert.ok(scris.includes(parte === 'in alt program' ? 'în alt program' : parte), `${id}: ${scris}`);
    }
  }
  assert.equal(
    texte.motivRo('doar_citire', 'fisetul e deschis pe BIROU: aici doar il poti citi'),
    'fișetul e deschis pe BIROU: aici doar îl poți citi',
  );
  assert.equal(texte.motivRo('act_lipsa', 'actul nu mai exista'), 'actul nu mai există');
  assert.equal(texte.motivRo('motiv_nou', 'un motiv nou'), 'un motiv nou');
  assert.equal(texte.motivRo(undefined, 'fara identificator'), 'fara identificator');
  assert.equal(texte.motivRo('toString', 'x'), 'x');
});
