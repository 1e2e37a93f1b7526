// Flows around copies: a credit's figures on its card, a brought-out copy put
// back in place, a copy whose original vanished, and copies going out through
// the folder picker and into the phone folder.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, openBrowser, samplePdf, listFiles, tmpdir } from './harness.mjs';

let srv, ctx, page, picker;
const bytes = {};
const BANCA = 'ACTE/01 Bancă';
const CASA = 'ACTE/02 Casa';

const api = (route, params) => H.api(srv, route, params);
const clearMessages = () => H.clearMessages(page);
const expectMessage = (text) => H.expectMessage(page, text);
const folderRow = (cod) => H.folderRow(page, cod);
const treeDoc = (text) => H.treeDoc(page, text);
const panelButton = (name) => page.locator('.panou').getByRole('button', { name, exact: true });

// The picker stub records its arguments and answers with what `choice` holds
// (an empty file is a cancel).
function setPickerAnswer(dir) {
  fs.writeFileSync(path.join(picker, 'choice'), dir ? `${dir}\n` : '');
}
function pickerArgs() {
  return fs.readFileSync(path.join(picker, 'args'), 'utf8').split('\n').slice(0, -1);
}

before(async () => {
  picker = tmpdir('alege');
  fs.mkdirSync(path.join(picker, 'ales'));
  fs.writeFileSync(
    path.join(picker, 'alege.sh'),
    `#!/bin/sh\nprintf '%s\\n' "$@" > '${picker}/args'\ncat '${picker}/choice'\n`,
    { mode: 0o755 },
  );
  setPickerAnswer('');
  srv = await startServer('extra', async (root) => {
    const files = {
      [`${BANCA}/01 - Contract credit.pdf`]: 'Contract credit',
      [`${BANCA}/02 - Poliță.pdf`]: 'Polita',
      [`${CASA}/01 - Factură apă.pdf`]: 'Factura apa',
    };
    for (const [rel, title] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(root, rel)), { recursive: true });
      bytes[rel] = await samplePdf(title);
      fs.writeFileSync(path.join(root, rel), bytes[rel]);
    }
  }, { OLVI_ALEGE: path.join(picker, 'alege.sh') });
  const card = async (cale, f) => assert.equal((await api('/api/fisa/salveaza', { cale, ...f })).ok, true);
  await card(`${BANCA}/01 - Contract credit.pdf`, {
    den: 'Credit nevoi personale', tip: 'credit', cu: 'BCR', principal: '12.000', moneda: 'lei',
    procent: '6', constituit: '2025-03-10', luni: '12',
  });
  await card(`${BANCA}/02 - Poliță.pdf`, { den: 'Poliță RCA', tip: 'asigurare', exp: '2030-01-01' });
  ctx = await openBrowser();
  page = await ctx.newPage();
  await page.goto(srv.url);
  await folderRow('01').waitFor();
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
  if (picker) fs.rmSync(picker, { recursive: true, force: true });
});

test('credit card shows the annuity figures and follows edits of its fields', async () => {
  await folderRow('01').locator('.sageata').click();
  await treeDoc('Credit nevoi personale').click();
  await page.waitForSelector('[data-t=fisa] #camp-principal');
  const calc = page.locator('[data-t=calcul]');
  const text = await calc.innerText();
  assert.match(text, /Credit \(rate egale\)/);
  assert.match(text, /Suma împrumutată\s+12\.000,00/);
  assert.match(text, /Rata lunară calculată\s+1\.032,80/);
  assert.match(text, /Dobânda totală\s+393,57/);
  assert.match(text, /Total de plătit\s+12\.393,57/);
  assert.match(text, /Scadența: 10\.03\.2026/);

  // Without interest the payment is the plain share of the loan.
  await page.fill('#camp-procent', '0');
  await calc.getByText('1.000,00').first().waitFor();
  assert.match(await calc.innerText(), /Rata lunară calculată\s+1\.000,00/);
  // A missing duration is named instead of giving wrong figures.
  await page.fill('#camp-luni', '');
  await calc.getByText('Pentru calcul completează: Durata (luni).').waitFor();
  assert.doesNotMatch(await calc.innerText(), /Rata lunară calculată/);
  // Unsaved edits do not reach the stored card, and are asked about before
  // another document replaces them.
  assert.equal((await api('/api/fisa', { cale: `${BANCA}/01 - Contract credit.pdf` })).date.procent, '6');
  await treeDoc('Poliță RCA').click();
  const dlg = page.getByRole('dialog', { name: 'Fișa nu e salvată' });
  await dlg.getByRole('button', { name: 'Rămân la fișă' }).click();
  await dlg.waitFor({ state: 'detached' });
  assert.equal(await page.locator('#camp-luni').inputValue(), '', 'staying keeps what was typed');
  await treeDoc('Poliță RCA').click();
  await dlg.getByRole('button', { name: 'Renunță la schimbări' }).click();
  await page.locator('[data-t=titlu-act]', { hasText: 'Poliță RCA' }).waitFor();
  assert.equal((await api('/api/fisa', { cale: `${BANCA}/01 - Contract credit.pdf` })).date.luni, '12');
});

test('a brought-out copy put back in place: the original keeps its number, the copy leaves the desk', async () => {
  const orig = `${BANCA}/02 - Poliță.pdf`;
  const copy = 'masa/aduse/02 - Poliță.pdf';
  await treeDoc('Poliță RCA').click();
  await page.locator('[data-t=titlu-act]', { hasText: 'Poliță RCA' }).waitFor();
  await page.click('[data-t=adu]');
  await expectMessage('Scoase pe masă: 1');
  assert.ok(fs.existsSync(path.join(srv.root, copy)));
  await treeDoc('Poliță RCA').locator('.eticheta', { hasText: 'pe masă' }).waitFor();

  await page.getByRole('button', { name: 'Masa' }).click();
  const row = page.locator('[data-t=masa-aduse]', { hasText: 'Poliță RCA' });
  await row.click();
  const back = page.locator('[data-t=pune-inapoi]');
  assert.match(await back.innerText(), /Pune înapoi la locul lui \(01\)/);
  await back.click();
  await expectMessage('Pus în fișet cu codul 01.02 (originalul a rămas la locul lui).');
  await row.waitFor({ state: 'detached' });

  // Still number 02, one file only, named after its card as any filed document.
  const filed = `${BANCA}/02 - Poliță RCA.pdf`;
  assert.deepEqual(listFiles(path.join(srv.root, BANCA)), ['01 - Contract credit.pdf', '02 - Poliță RCA.pdf']);
  assert.deepEqual(fs.readFileSync(path.join(srv.root, filed)), bytes[orig]);
  assert.deepEqual(listFiles(path.join(srv.root, 'masa', 'aduse')), []);
  const m = await api('/api/masa');
  assert.deepEqual([...m.aduse, ...m.noi, ...m.completare].map((a) => a.cale).filter((c) => c.startsWith('masa/')), []);
  assert.equal((await api('/api/fisa', { cale: filed })).date.den, 'Poliță RCA', 'the card stays with the original');
  // The tree no longer calls it out on the desk, and it can be brought out again.
  const tree = treeDoc('Poliță RCA');
  await tree.waitFor();
  assert.equal(await tree.locator('.eticheta', { hasText: 'pe masă' }).count(), 0);
  await page.locator('[data-t=titlu-act]', { hasText: 'Poliță RCA' }).waitFor();
  assert.equal(await page.locator('[data-t=adu]').isEnabled(), true);
});

test('a copy whose original was deleted on disk is marked missing and cannot be put back', async () => {
  const orig = `${CASA}/01 - Factură apă.pdf`;
  assert.equal((await api('/api/adu', { cai: orig })).aduse, 1);
  fs.rmSync(path.join(srv.root, orig));
  await page.reload();
  await page.getByRole('button', { name: 'Masa' }).click();
  const row = page.locator('[data-t=masa-aduse]', { hasText: 'Factură apă' });
  await row.waitFor();
  assert.equal(await row.locator('[data-t=lipsa]').innerText(), 'originalul lipsește');
  await row.click();
  await page.locator('[data-t=titlu-act]', { hasText: 'Factură apă' }).waitFor();
  assert.match(await page.locator('.panou .caseta.pericol').innerText(), /originalul \(ACTE\/02 Casa\/01 - Factură apă\.pdf\) nu mai există/);
  assert.equal(await page.locator('[data-t=pune-inapoi]').count(), 0);
  // Deleting it offers no fate for an original that is gone.
  await page.click('[data-t=sterge]');
  const dlg = page.getByRole('dialog');
  assert.match(await dlg.innerText(), /original nu mai există/);
  assert.doesNotMatch(await dlg.innerText(), /Mut originalul la coș/);
  await dlg.getByRole('button', { name: 'Șterge' }).click();
  await expectMessage('Șters.');
  await row.waitFor({ state: 'detached' });
  assert.ok(!fs.existsSync(path.join(srv.root, 'masa', 'aduse', '01 - Factură apă.pdf')));
});

test('export through the picker and the phone copy land on disk with the right names', { skip: H.LINUX_STANDINS }, async () => {
  const orig = `${BANCA}/01 - Contract credit.pdf`;
  const ales = path.join(picker, 'ales');
  await page.fill('[data-t=cauta]', '');
  if (!(await treeDoc('Credit nevoi personale').count())) await folderRow('01').locator('.sageata').click();
  await treeDoc('Credit nevoi personale').click();
  await page.locator('[data-t=titlu-act]', { hasText: 'Credit nevoi personale' }).waitFor();

  // Cancelled first: nothing is written anywhere.
  setPickerAnswer('');
  await clearMessages();
  await panelButton('Exportă o copie').click();
  await expectMessage('Export anulat.');
  assert.deepEqual(listFiles(ales), []);

  setPickerAnswer(ales);
  await clearMessages();
  await panelButton('Exportă o copie').click();
  const target = path.join(ales, 'Credit nevoi personale.pdf');
  await expectMessage(`Copia e în: ${target}`);
  assert.deepEqual(listFiles(ales), ['Credit nevoi personale.pdf'], 'the copy is named after the card');
  assert.deepEqual(fs.readFileSync(target), bytes[orig]);
  assert.deepEqual(fs.readFileSync(path.join(srv.root, orig)), bytes[orig], 'the original stays');

  // The next export starts where the last one went.
  setPickerAnswer('');
  await clearMessages();
  await panelButton('Exportă o copie').click();
  await expectMessage('Export anulat.');
  assert.equal(pickerArgs().at(-1), ales);

  const phone = path.join(srv.root, 'Pentru telefon');
  await clearMessages();
  await panelButton('Pentru telefon').click();
  await expectMessage(`Copiat pentru telefon: ${phone} → Contract credit.pdf.`);
  assert.deepEqual(listFiles(phone), ['Contract credit.pdf']);
  assert.deepEqual(fs.readFileSync(path.join(phone, 'Contract credit.pdf')), bytes[orig]);
  await clearMessages();
  await panelButton('Pentru telefon').click();
  await expectMessage('(a înlocuit copia mai veche)');
  assert.deepEqual(listFiles(phone), ['Contract credit.pdf']);
});
