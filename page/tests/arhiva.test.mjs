// The archive work end to end: building folders, filling a record card,
// filing a desk document, bringing it out, deleting with the original's
// choices, moving a batch and undoing the move, removing folders.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, openBrowser, shot, samplePdf, listFiles, inDays } from './harness.mjs';

let srv, ctx, page;
const soon = inDays(20);

const api = (route, params) => H.api(srv, route, params);
const expectMessage = (text) => H.expectMessage(page, text);
const folderRow = (cod) => H.folderRow(page, cod);

before(async () => {
  srv = await startServer('arhiva', async (root) => {
    fs.writeFileSync(path.join(root, 'masa', 'Extras depozit.pdf'), await samplePdf('Extras depozit'));
    fs.writeFileSync(path.join(root, 'masa', 'Scan 0001.pdf'), await samplePdf('Scan', 2));
    const personale = path.join(root, 'ACTE', '01 Acte personale');
    fs.mkdirSync(personale, { recursive: true });
    fs.writeFileSync(path.join(personale, '01 - Buletin.pdf'), await samplePdf('Buletin'));
    fs.writeFileSync(path.join(personale, '02 - Certificat naștere.pdf'), await samplePdf('Certificat'));
  });
  // An identity card that expires soon: the desk must warn about it first.
  const r = await api('/api/fisa/salveaza', {
    cale: 'ACTE/01 Acte personale/01 - Buletin.pdf', den: 'Buletin Ion Popescu', tip: 'act cu termen', exp: soon,
  });
  assert.equal(r.ok, true);
  ctx = await openBrowser();
  page = await ctx.newPage();
  await page.goto(srv.url);
  await page.waitForSelector('[data-t=lista-completare]');
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

test('desk shows the lists, the coming deadline and the tree with counts', async () => {
  assert.equal(await page.title(), 'OLVI');
  const warn = page.locator('[data-t=termene-apropiate]');
  await warn.waitFor();
  assert.match(await warn.innerText(), /Buletin Ion Popescu/);
  const completare = await page.locator('[data-t=masa-completare]').allInnerTexts();
  assert.ok(completare.some((t) => t.includes('Extras depozit.pdf')));
  assert.ok(completare.some((t) => t.includes('Certificat naștere.pdf')), 'archive documents without a card are listed');
  assert.ok(!completare.some((t) => t.includes('Buletin')), 'a document with a card is not to complete');
  assert.match(await folderRow('01').innerText(), /Acte personale\s*2/);
  await shot(page, 'masa');
});

test('structure: generate, refuse a bad name with the server reason, rename', async () => {
  await page.getByRole('button', { name: 'Foldere noi' }).click();
  await page.fill('[data-t=cai-noi]', 'Casa/Facturi\nBancă\n');
  await page.click('[data-t=genereaza]');
  await expectMessage('Foldere create: 3.');
  await folderRow('03').waitFor();
  assert.ok(fs.existsSync(path.join(srv.root, 'ACTE', '02 Casa', '01 Facturi')));
  assert.ok(fs.existsSync(path.join(srv.root, 'ACTE', '03 Bancă')));

  await page.fill('[data-t=cai-noi]', 'Casa/Rău:nume/X');
  await page.click('[data-t=genereaza]');
  await expectMessage('nume de folder nepermis');
  await expectMessage('„Rău:nume”');

  await H.showFolder(page, '02');
  assert.match(await page.locator('[data-t=titlu-folder]').innerText(), /02 Casa/);
  await page.fill('[data-t=nume-nou]', 'a/b');
  await page.click('[data-t=redenumeste]');
  await expectMessage('nume nepermis: fără');
  await page.fill('[data-t=nume-nou]', 'Casă și grădină');
  await page.click('[data-t=redenumeste]');
  await expectMessage('Folderul s-a redenumit.');
  assert.ok(fs.existsSync(path.join(srv.root, 'ACTE', '02 Casă și grădină', '01 Facturi')));
  await page.locator('[data-t=folder][data-cod="02"]', { hasText: 'Casă și grădină' }).waitFor();
});

test('record card: deposit fields first, figures at maturity, dates stored as YYYY-MM-DD', async () => {
  await page.getByRole('button', { name: 'Masa' }).click();
  await page.locator('[data-t=masa-completare]', { hasText: 'Extras depozit.pdf' }).click();
  await page.waitForSelector('[data-t=fisa] #camp-den');
  await page.selectOption('#camp-tip', 'depozit');
  // The deposit's own fields come up out of "Alte câmpuri".
  await page.locator('.campuri').first().locator('#camp-principal').waitFor();
  await page.fill('#camp-den', 'Depozit BT 12 luni');
  await page.fill('#camp-cu', 'Banca Transilvania');
  await page.fill('#camp-principal', '10.000');
  await page.fill('#camp-moneda', 'EUR');
  await page.fill('#camp-procent', '5');
  await page.fill('#camp-constituit', '2025-01-15');
  await page.fill('#camp-luni', '12');
  const calc = await page.locator('[data-t=calcul]').innerText();
  assert.match(calc, /Dobânda brută\s+500,00/);
  assert.match(calc, /Impozit \(10%\)\s+50,00/);
  assert.match(calc, /Primești la scadență\s+10\.450,00/);
  assert.match(calc, /15\.01\.2026/, 'maturity follows from the start date and the months');
  await page.click('[data-t=salveaza-fisa]');
  await expectMessage('Fișa s-a salvat.');
  await page.locator('[data-t=masa-noi]', { hasText: 'Depozit BT 12 luni' }).waitFor();
  const f = await api('/api/fisa', { cale: 'masa/Extras depozit.pdf' });
  assert.equal(f.date.tip, 'depozit');
  assert.equal(f.date.constituit, '2025-01-15');
  assert.equal(f.date.principal, '10.000');
  assert.equal(f.date.den, 'Depozit BT 12 luni');
});

test('filing into the picked folder shows the new code; bring out; delete the copy keeping the original', async () => {
  await page.locator('[data-t=masa-noi]', { hasText: 'Depozit BT 12 luni' }).click();
  await folderRow('03').locator('.nume').click();
  // Choosing the target keeps the desk in the centre.
  assert.equal(await page.locator('.centru').getAttribute('data-vedere'), 'masa');
  await page.locator('[data-t=pune-in-fiset]', { hasText: '03 Bancă' }).click();
  await expectMessage('Pus în fișet cu codul 03.01.');
  assert.deepEqual(listFiles(path.join(srv.root, 'ACTE', '03 Bancă')), ['01 - Depozit BT 12 luni.pdf']);
  const row = page.locator('[data-t=act-arbore]', { hasText: 'Depozit BT 12 luni' });
  await row.waitFor();
  assert.match(await folderRow('03').innerText(), /Bancă\s*1/);
  await page.locator('[data-t=titlu-act]', { hasText: 'Depozit BT 12 luni' }).waitFor();
  await page.waitForSelector('[data-t=fisa] #camp-principal');
  await page.waitForTimeout(1500); // let the PDF viewer draw, for the reviewer's picture
  await shot(page, 'arbore-cu-fisa');

  await page.click('[data-t=adu]');
  await expectMessage('Scoase pe masă: 1');
  const copie = 'masa/aduse/01 - Depozit BT 12 luni.pdf';
  assert.ok(fs.existsSync(path.join(srv.root, copie)));
  await row.locator('.eticheta', { hasText: 'pe masă' }).waitFor();
  await page.getByRole('button', { name: 'Masa' }).click();
  const adus = page.locator('[data-t=masa-aduse]', { hasText: 'Depozit BT 12 luni' });
  await adus.click();
  await page.click('[data-t=sterge]');
  const dlg = page.getByRole('dialog');
  // The three fates of the original, spelled out.
  assert.match(await dlg.innerText(), /Originalul rămâne în fișet/);
  assert.match(await dlg.innerText(), /Originalul merge la coș/);
  assert.match(await dlg.innerText(), /Originalul se șterge definitiv/);
  await dlg.getByRole('button', { name: 'Șterge' }).click();
  await expectMessage('originalul a rămas în fișet');
  await adus.waitFor({ state: 'detached' });
  assert.ok(!fs.existsSync(path.join(srv.root, copie)));
  assert.ok(fs.existsSync(path.join(srv.root, 'ACTE', '03 Bancă', '01 - Depozit BT 12 luni.pdf')));
  const f = await api('/api/fisa', { cale: 'ACTE/03 Bancă/01 - Depozit BT 12 luni.pdf' });
  assert.equal(f.date.den, 'Depozit BT 12 luni', 'the original keeps its card');
});

test('batch move and its undo; card follows; delete to the trash; folder removal', async () => {
  await page.fill('[data-t=cauta]', '');
  await folderRow('01').locator('.sageata').click();
  for (const name of ['Buletin Ion Popescu', 'Certificat naștere.pdf']) {
    await page.locator('[data-t=act-arbore]', { hasText: name }).locator('input[type=checkbox]').check();
  }
  await folderRow('02').locator('.sageata').click();
  await folderRow('02.01').locator('.nume').click();
  await page.click('[data-t=muta-bifate]');
  await expectMessage('Mutate în 02.01 Facturi: 2.');
  const facturi = path.join(srv.root, 'ACTE', '02 Casă și grădină', '01 Facturi');
  assert.deepEqual(listFiles(facturi), ['01 - Buletin.pdf', '02 - Certificat naștere.pdf']);
  assert.equal((await api('/api/fisa', { cale: 'ACTE/02 Casă și grădină/01 Facturi/01 - Buletin.pdf' })).date.den, 'Buletin Ion Popescu');

  await page.click('[data-t=anuleaza-mutare]');
  await expectMessage('Puse înapoi: 2.');
  assert.deepEqual(listFiles(path.join(srv.root, 'ACTE', '01 Acte personale')), ['01 - Buletin.pdf', '02 - Certificat naștere.pdf']);
  assert.deepEqual(listFiles(facturi), []);
  assert.equal((await api('/api/fisa', { cale: 'ACTE/01 Acte personale/01 - Buletin.pdf' })).date.den, 'Buletin Ion Popescu');

  await page.locator('[data-t=act-arbore]', { hasText: 'Certificat naștere.pdf' }).click();
  await page.click('[data-t=sterge]');
  const dlg = page.getByRole('dialog');
  await dlg.getByText('Merge la coș').click();
  await dlg.getByRole('button', { name: 'Șterge' }).click();
  await expectMessage('e în coș.');
  assert.ok(listFiles(path.join(srv.root, 'STERS')).some((n) => n.endsWith(' 02 - Certificat naștere.pdf')));

  // Search across every card finds the identity card by a word of its title.
  await page.fill('[data-t=cauta]', 'popescu');
  assert.equal(await page.locator('[data-t=rezultat]').count(), 1);
  await page.fill('[data-t=cauta]', '');

  await H.showFolder(page, '01');
  await page.click('[data-t=sterge-folder]');
  await page.getByRole('dialog').getByRole('button', { name: 'Șterge' }).click();
  await expectMessage('Folderul nu e gol');
  await H.showFolder(page, '02.01');
  await page.click('[data-t=sterge-folder]');
  await page.getByRole('dialog').getByRole('button', { name: 'Șterge' }).click();
  await expectMessage('Folderul s-a șters.');
  assert.ok(!fs.existsSync(facturi));
});
