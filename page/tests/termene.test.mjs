// Deadlines that the cards hold without a typed "Scadența": a deposit's
// maturity and a credit's last payment computed from the start date and the
// months reach "Termene", the desk's warning and the tree; desk documents
// with a card are in the deadlines and in the search. Days and counts are
// said the Romanian way.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, samplePdf, inDays } from './harness.mjs';

let srv, ctx, page;

// A day `n` or a little more from today whose day of the month exists in
// every month (so "plus 12 months" lands on it exactly), and its offset.
function zi(n) {
  for (let k = n; ; k++) if (Number(inDays(k).slice(8)) <= 28) return [inDays(k), k];
}
const luniInapoi = (iso, m) => {
  const [y, mo, d] = iso.split('-').map(Number);
  const t = new Date(Date.UTC(y, mo - 1 - m, d));
  return t.toISOString().slice(0, 10);
};
const [scadDepozit, zileDepozit] = zi(20);
const [ultimaRata, zileCredit] = zi(60);
const ro = (iso) => iso.split('-').reverse().join('.');

before(async () => {
  srv = await startServer('termene', async (root) => {
    const banca = path.join(root, 'ACTE', '01 Bancă');
    fs.mkdirSync(banca, { recursive: true });
    fs.writeFileSync(path.join(banca, '01 - Depozit.pdf'), await samplePdf('Depozit'));
    fs.writeFileSync(path.join(banca, '02 - Credit.pdf'), await samplePdf('Credit'));
    fs.writeFileSync(path.join(banca, '03 - Depozit vechi.pdf'), await samplePdf('Depozit vechi'));
    fs.writeFileSync(path.join(root, 'masa', 'Poliță casă.pdf'), await samplePdf('Polita casa'));
    // Three deadlines on one day, beyond the desk's warning and "Termene"'s
    // three months: their order is the tree's (a folder's own documents
    // before its folders').
    fs.mkdirSync(path.join(banca, '01 Garanții'));
    fs.writeFileSync(path.join(banca, '01 Garanții', '01 - Garanție frigider.pdf'), await samplePdf('Garantie frigider'));
    fs.writeFileSync(path.join(banca, '04 - Card.pdf'), await samplePdf('Card'));
    fs.mkdirSync(path.join(root, 'ACTE', '02 Casa'));
    fs.writeFileSync(path.join(root, 'ACTE', '02 Casa', '01 - Polita.pdf'), await samplePdf('Polita'));
    fs.writeFileSync(path.join(root, 'ACTE', '02 Casa', '02 - Fara termen.pdf'), await samplePdf('Fara termen'));
  });
  await H.saveCard(srv, 'ACTE/01 Bancă/01 Garanții/01 - Garanție frigider.pdf', { den: 'Garanție frigider', exp: inDays(200) });
  await H.saveCard(srv, 'ACTE/01 Bancă/04 - Card.pdf', { den: 'Card bancar', exp: inDays(200) });
  await H.saveCard(srv, 'ACTE/02 Casa/01 - Polita.pdf', { den: 'Poliță auto', exp: inDays(200) });
  await H.saveCard(srv, 'ACTE/01 Bancă/01 - Depozit.pdf', {
    den: 'Depozit ING 12 luni', tip: 'depozit', principal: '5000', procent: '4', constituit: luniInapoi(scadDepozit, 12), luni: '12',
  });
  await H.saveCard(srv, 'ACTE/01 Bancă/02 - Credit.pdf', {
    den: 'Credit auto', tip: 'credit', principal: '20000', procent: '7', constituit: luniInapoi(ultimaRata, 36), luni: '36',
  });
  // A typed maturity wins over the computed one.
  await H.saveCard(srv, 'ACTE/01 Bancă/03 - Depozit vechi.pdf', {
    den: 'Depozit BCR', tip: 'depozit', principal: '1000', procent: '3', constituit: luniInapoi(scadDepozit, 12), luni: '12', scadenta: inDays(400),
  });
  await H.saveCard(srv, 'masa/Poliță casă.pdf', { den: 'Asigurare locuință Groupama', tip: 'asigurare', cu: 'Groupama', exp: inDays(1) });
  ({ ctx, page } = await H.openPage(srv));
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

test('the desk warns of computed maturities and of desk cards, in Romanian words', async () => {
  const warn = page.locator('[data-t=termene-apropiate]');
  await warn.locator('[data-t=termen]', { hasText: 'Groupama' }).waitFor();
  const rows = await warn.locator('[data-t=termen]').allInnerTexts();
  assert.equal(rows.length, 2, rows.join(' | '));
  assert.match(rows[0], /Asigurare locuință Groupama/);
  assert.match(rows[0], /masă/);
  assert.match(rows[0], /mâine/);
  assert.match(rows[1], new RegExp(`${ro(scadDepozit)}.*scadența depozitului \\(calculată\\).*Depozit ING 12 luni.*în ${zileDepozit} de zile`, 's'));
  assert.doesNotMatch(rows.join(' '), /Depozit BCR/, 'the typed maturity, far away, is not near');
  await H.folderRow(page, '01').locator('.sageata').click();
  assert.match(await H.treeDoc(page, 'Depozit ING').innerText(), new RegExp(`${zileDepozit} de zile`));
});

test('"Termene" lists the computed last payment of a credit and the desk card', async () => {
  await page.click('[data-t=nav-termene]');
  await page.locator('.centru select').selectOption('3');
  const rows = await page.locator('.centru [data-t=termen]').allInnerTexts();
  assert.equal(rows.length, 3, rows.join(' | '));
  assert.ok(rows.some((r) => r.includes('ultima rată (calculată)') && r.includes('Credit auto') && r.includes(`în ${zileCredit} de zile`) && r.includes(ro(ultimaRata))), rows.join(' | '));
  assert.ok(rows.some((r) => r.includes('expiră') && r.includes('Groupama')));
  assert.equal(await page.locator('.centru select option:checked').innerText(), '3 luni');
  // The rows are reachable by Tab and open with Enter.
  await page.locator('[data-t=lista-termene]').focus();
  const order = [];
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press('Tab');
    order.push(await page.evaluate(() => document.activeElement.dataset.t + ':' + document.activeElement.innerText.includes('Credit auto')));
  }
  assert.deepEqual(order.map((x) => x.split(':')[0]), ['termen', 'termen', 'termen']);
  for (let i = 0; i < 3 && !(await page.evaluate(() => document.activeElement.innerText.includes('Credit auto'))); i++) {
    await page.keyboard.press('Shift+Tab');
  }
  await page.keyboard.press('Enter');
  await page.locator('[data-t=titlu-act]', { hasText: 'Credit auto' }).waitFor();
});

test('the search finds a desk document by a word of its card', async () => {
  await page.fill('[data-t=cauta]', 'groupama');
  const hit = page.locator('[data-t=rezultat]', { hasText: 'Asigurare locuință Groupama' });
  await hit.waitFor();
  assert.equal(await page.locator('[data-t=rezultat]').count(), 1);
  assert.match(await hit.innerText(), /masă/);
  await hit.click();
  await page.locator('[data-t=titlu-act]', { hasText: 'Asigurare locuință Groupama' }).waitFor();
  await page.fill('[data-t=cauta]', 'locuinta groupama');
  await page.locator('[data-t=numar-gasite]', { hasText: '1 act găsit' }).waitFor();
  assert.equal(await page.locator('[data-t=rezultat]').count(), 1, 'without diacritics, every word');
  await page.fill('[data-t=cauta]', '');
});

// Until the whole tree comes (held back here), "Termene" and the desk's
// warning are drawn from the short list of deadlines and the desk's cards:
// the same rows in the same order as after it; a row opens its document
// with its card, and a card saved meanwhile moves its deadline at once.
test('before the whole tree: the deadlines and the warning are there, and stay the same when it comes', async () => {
  const p = await ctx.newPage();
  let lasa;
  const oprit = new Promise((r) => (lasa = r));
  const intregi = [];
  p.on('response', (r) => {
    const u = new URL(r.url());
    if (u.pathname === '/api/structura' && u.searchParams.get('acte') === '2' && !u.searchParams.has('folder')) intregi.push(r);
  });
  await p.route(
    (u) => u.pathname === '/api/structura' && u.searchParams.get('acte') === '2' && !u.searchParams.has('folder'),
    async (route) => {
      await oprit;
      await route.continue();
    },
  );
  try {
    await p.goto(srv.url);
    const avert = p.locator('[data-t=termene-apropiate] [data-t=termen]');
    await avert.first().waitFor();
    const avertInainte = await avert.allInnerTexts();
    assert.equal(avertInainte.length, 2, avertInainte.join(' | '));
    assert.match(avertInainte[0], /Groupama/);
    assert.match(avertInainte[1], /Depozit ING 12 luni/);
    assert.equal(await H.folderRow(p, '01').locator('.numar-acte').innerText(), '…', 'the whole tree has not come');

    await p.click('[data-t=nav-termene]');
    await p.locator('.centru select').selectOption('12');
    const randuri = p.locator('.centru [data-t=termen]');
    await randuri.first().waitFor();
    const inainte = await randuri.allInnerTexts();
    assert.deepEqual(
      inainte.map((r) => ['Groupama', 'Depozit ING', 'Credit auto', 'Card bancar', 'Garanție frigider', 'Poliță auto'].find((n) => r.includes(n))),
      ['Groupama', 'Depozit ING', 'Credit auto', 'Card bancar', 'Garanție frigider', 'Poliță auto'],
      inainte.join(' | '),
    );
    assert.equal(await p.locator('[data-t=termene-se-incarca]').count(), 0);

    // A row of a folder not opened yet opens its document with its card.
    await randuri.filter({ hasText: 'Garanție frigider' }).click();
    await p.locator('[data-t=titlu-act]', { hasText: 'Garanție frigider' }).waitFor();
    assert.match(await p.locator('.panou .cale').innerText(), /cod 01\.01\.01/);
    const exp = p.locator('[data-t=fisa] #camp-exp');
    await exp.waitFor();
    assert.equal(await exp.inputValue(), ro(inDays(200)));
    // Saved nearer: "Termene" and the desk's warning follow before the tree.
    await exp.fill(ro(inDays(30)));
    await p.click('[data-t=salveaza-fisa]');
    await H.expectMessage(p, 'Fișa s-a salvat.');
    await p.locator('.centru [data-t=termen]', { hasText: 'Garanție frigider' }).filter({ hasText: 'în 30 de zile' }).waitFor();
    const dupaPrima = await randuri.allInnerTexts();
    assert.equal(dupaPrima.length, 6);
    assert.match(dupaPrima[2], /Garanție frigider/);
    assert.equal(intregi.length, 0, 'the whole tree is still held back');
    await p.click('[data-t=nav-masa]');
    await avert.nth(2).waitFor();
    assert.match((await avert.allInnerTexts())[2], /Garanție frigider/);
    // A document without a deadline, opened from its folder, given one: it
    // is not on the short list, which is asked for again.
    await H.folderRow(p, '02').locator('.sageata').click();
    await H.treeDoc(p, 'Fara termen').locator('.nume').click();
    await p.locator('[data-t=titlu-act]', { hasText: 'Fara termen' }).waitFor();
    await exp.waitFor();
    await exp.fill(ro(inDays(40)));
    await p.click('[data-t=salveaza-fisa]');
    await avert.filter({ hasText: 'Fara termen' }).waitFor();
    const avertSalvat = await avert.allInnerTexts();
    assert.equal(avertSalvat.length, 4, avertSalvat.join(' | '));
    assert.match(avertSalvat[3], /02\.02.*Fara termen.*în 40 de zile/s);
    assert.equal(intregi.length, 0, 'the whole tree is still held back');
    await p.click('[data-t=nav-termene]');
    await p.locator('.centru select').selectOption('12');
    await randuri.filter({ hasText: 'Fara termen' }).waitFor();
    const salvat = await randuri.allInnerTexts();
    assert.equal(salvat.length, 7, salvat.join(' | '));
    await p.click('[data-t=nav-masa]');

    // The whole tree comes, then the load the save asked for: nothing moves.
    lasa();
    await H.waitFor(() => intregi.length === 3, 'the whole tree and the two loads the saves asked for');
    await p.locator('[data-t=folder][data-cod="01"] .numar-acte:text-is("5")').waitFor();
    await p.locator('[data-t=folder][data-cod="02"] .numar-acte:text-is("2")').waitFor();
    await H.waitFor(async () => (await avert.allInnerTexts()).join('|') === avertSalvat.join('|'), 'the same warning');
    assert.deepEqual(await avert.allInnerTexts(), avertSalvat);
    await p.click('[data-t=nav-termene]');
    await p.locator('.centru select').selectOption('12');
    await randuri.first().waitFor();
    assert.deepEqual(await randuri.allInnerTexts(), salvat);
  } finally {
    lasa();
    await p.close();
  }
});
