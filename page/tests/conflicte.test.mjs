// Conflict copies: a sync tool's copy of the cards and two documents of one
// number in one folder show in a banner that says what to do; the cards
// the copy has and OLVI lacks come in with one click, those that differ
// only when ticked; the copy stays on disk as it was.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, samplePdf, shot, serverBinary } from './harness.mjs';

// The card's fields in their order, as the program says them.
const campuri = process.env.OLVI_WINE
  ? execFileSync(process.env.OLVI_WINE, [serverBinary(), '--campuri'])
  : execFileSync(serverBinary(), ['--campuri']);
const CAMPURI = campuri.toString('utf8').split('\n').filter(Boolean);
const linii = (fise) => fise.map(([k, f]) => [k, ...CAMPURI.map((c) => f[c] || '')].join('\t') + '\n').join('');
const COPIE = 'date (Ana\'s conflicted copy 2024-01-31).txt';

let srv, ctx, page, copie;

before(async () => {
  srv = await startServer('conflicte', async (root) => {
    const casa = path.join(root, 'ACTE', '01 Casa');
    fs.mkdirSync(casa, { recursive: true });
    fs.writeFileSync(path.join(casa, '01 - Contract.pdf'), await samplePdf('Contract'));
    fs.writeFileSync(path.join(casa, '02 - Factura.pdf'), await samplePdf('Factura'));
    fs.writeFileSync(path.join(casa, '03 - Poza.pdf'), await samplePdf('Poza'));
    fs.writeFileSync(path.join(casa, '03 - Poza (1).pdf'), await samplePdf('Poza 2'));
    const tehnic = path.join(root, 'tehnic');
    fs.mkdirSync(tehnic, { recursive: true });
    fs.writeFileSync(path.join(tehnic, 'date.txt'), linii([['C:01.01', { den: 'Contract casă' }]]));
    fs.writeFileSync(path.join(tehnic, COPIE), linii([
      ['C:01.01', { den: 'Contract casă', obs: 'semnat la notar' }],
      ['C:01.02', { den: 'Factură curent', tip: 'act fara termen' }],
    ]));
  });
  copie = fs.readFileSync(path.join(srv.root, 'tehnic', COPIE));
  ({ ctx, page } = await H.openPage(srv));
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

const card = async (cale) => (await H.api(srv, '/api/fisa', { cale })).date;

test('the banner says what the sync tool did and what to do, and lists the documents of one number', async () => {
  const b = page.locator('[data-t=conflicte]');
  await b.waitFor();
  const text = await b.innerText();
  assert.match(text, /Programul de sincronizare a făcut copii ale fișelor/);
  assert.match(text, /Copiile rămân în folderul tehnic până le ștergi tu/);
  assert.match(text, /Mută sau redenumește unul dintre ele/);
  assert.ok(text.includes('ACTE/01 Casa/03 - Poza.pdf') && text.includes('ACTE/01 Casa/03 - Poza (1).pdf'), text);
  await b.locator(`[data-t=conflict-deschide][data-cale="tehnic/${COPIE}"]`).waitFor();
  await shot(page, 'conflicte-banner');
});

test('the missing cards come in with one click; a differing one only when ticked; the copy stays', async () => {
  await page.click('[data-t=conflict-deschide]');
  let dlg = page.getByRole('dialog', { name: `Fișele din copia „${COPIE}”` });
  await dlg.locator('[data-t=conflict-lipsa]', { hasText: 'Factură curent' }).waitFor();
  const dif = dlg.locator('[data-t=conflict-diferita]', { hasText: 'Contract casă' });
  assert.match(await dif.innerText(), /Observații\s+—\s+semnat la notar/);
  await shot(page, 'conflicte-dialog');
  await H.clearMessages(page);
  await dlg.getByRole('button', { name: 'Preia fișa care lipsește' }).click();
  await H.expectMessage(page, `S-au preluat 1 fișă din „${COPIE}”.`);
  // The card shows in the page: the tree names the document by it.
  await H.unfold(page, '01');
  await H.treeDoc(page, 'Factură curent').waitFor();
  assert.equal((await card('ACTE/01 Casa/01 - Contract.pdf')).obs, '');

  await page.click('[data-t=conflict-deschide]');
  dlg = page.getByRole('dialog', { name: `Fișele din copia „${COPIE}”` });
  await dlg.locator('[data-t=conflict-diferita]').waitFor();
  assert.equal(await dlg.locator('[data-t=conflict-lipsa]').count(), 0);
  await dlg.locator('[data-t=conflict-diferita] input[type=checkbox]').check();
  await H.clearMessages(page);
  await dlg.getByRole('button', { name: 'Preia din copie fișele bifate' }).click();
  await H.expectMessage(page, `S-au preluat 1 fișă din „${COPIE}”.`);
  assert.equal((await card('ACTE/01 Casa/01 - Contract.pdf')).obs, 'semnat la notar');
  assert.deepEqual(fs.readFileSync(path.join(srv.root, 'tehnic', COPIE)), copie);
});

test('the banner stays while the copies are there and goes once the user deleted them', async () => {
  await page.click('[data-t=reimprospateaza]');
  await H.expectMessage(page, 'Cabinetul s-a citit din nou.');
  await page.locator('[data-t=conflicte]').waitFor();
  fs.rmSync(path.join(srv.root, 'tehnic', COPIE));
  fs.rmSync(path.join(srv.root, 'ACTE', '01 Casa', '03 - Poza (1).pdf'));
  await page.click('[data-t=reimprospateaza]');
  await page.locator('[data-t=conflicte]').waitFor({ state: 'detached' });
});
