// The trash: what the delete dialog sends there is listed with its folder,
// date and size; "Pune înapoi la locul lui" files it back into that folder
// with its card; "Pune înapoi pe masă" brings it onto the desk, where its
// card is found again by its content; "Golește coșul" asks, then deletes
// for good.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, shot, samplePdf, listFiles } from './harness.mjs';

let srv, ctx, page;

before(async () => {
  srv = await startServer('cos', async (root) => {
    const casa = path.join(root, 'ACTE', '01 Casa');
    fs.mkdirSync(casa, { recursive: true });
    fs.writeFileSync(path.join(casa, '01 - Contract.pdf'), await samplePdf('Contract', 3));
    fs.writeFileSync(path.join(casa, '02 - Chitanță.pdf'), await samplePdf('Chitanta'));
    fs.writeFileSync(path.join(root, 'masa', 'Ciornă.pdf'), await samplePdf('Ciorna'));
  });
  await H.saveCard(srv, 'ACTE/01 Casa/01 - Contract.pdf', { den: 'Contract vânzare casă', tip: 'act fara termen' });
  ({ ctx, page } = await H.openPage(srv));
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

async function toTrash(open) {
  await open();
  await page.click('[data-t=sterge]');
  const dlg = page.getByRole('dialog', { name: 'Ștergere' });
  await dlg.getByText('Merge la coș').click();
  await dlg.getByRole('button', { name: 'Șterge' }).click();
  await H.expectMessage(page, 'e în coș.');
}

test('a document sent to the trash is listed with its date and size, and goes back to the desk with its card', async () => {
  await H.unfold(page, '01');
  await toTrash(() => H.treeDoc(page, 'Contract vânzare casă').click());
  await page.click('[data-t=nav-cos]');
  const row = page.locator('[data-t=cos-rand]', { hasText: '01 - Contract.pdf' });
  await row.waitFor();
  const size = fs.statSync(path.join(srv.root, 'STERS', listFiles(path.join(srv.root, 'STERS'))[0])).size;
  const text = await row.innerText();
  const now = new Date();
  const today = `${String(now.getDate()).padStart(2, '0')}.${String(now.getMonth() + 1).padStart(2, '0')}.${now.getFullYear()}`;
  assert.match(text, new RegExp(`${today.replace(/\./g, '\\.')} \\d{2}:\\d{2}`));
  assert.match(text, new RegExp(`${Math.round(size / 1024)} KB`));
  await shot(page, 'cos');

  await row.getByRole('button', { name: 'Pune înapoi pe masă' }).click();
  await H.expectMessage(page, '„01 - Contract.pdf” e din nou pe masă ca „Contract.pdf”.');
  // On the desk, ready to file: its card came back with its content.
  await page.locator('[data-t=masa-noi]', { hasText: 'Contract vânzare casă' }).waitFor();
  await page.locator('[data-t=titlu-act]', { hasText: 'Contract vânzare casă' }).waitFor();
  assert.equal(await page.inputValue('#camp-den'), 'Contract vânzare casă');
  assert.deepEqual(listFiles(path.join(srv.root, 'STERS')), []);
  assert.ok(fs.existsSync(path.join(srv.root, 'masa', 'Contract.pdf')));
  await page.click('[data-t=nav-cos]');
  await page.locator('[data-t=cos-gol]').waitFor();
});

test('emptying the trash asks first, then deletes for good', async () => {
  await page.getByRole('button', { name: 'Masa' }).click();
  await toTrash(() => page.locator('[data-t=masa-completare]', { hasText: 'Ciornă.pdf' }).click());
  await toTrash(() => H.treeDoc(page, 'Chitanță').click());
  await page.click('[data-t=nav-cos]');
  await page.locator('[data-t=cos-rand]').nth(1).waitFor();
  assert.equal(await page.locator('[data-t=cos-rand]').count(), 2);
  await page.click('[data-t=goleste-cos]');
  const dlg = page.getByRole('dialog', { name: 'Golește coșul' });
  assert.match(await dlg.innerText(), /Se șterg definitiv 2 acte din coș, împreună cu fișele lor/);
  await dlg.getByRole('button', { name: 'Renunță' }).click();
  assert.equal(listFiles(path.join(srv.root, 'STERS')).length, 2);
  await page.click('[data-t=goleste-cos]');
  await dlg.getByRole('button', { name: 'Golește coșul' }).click();
  await H.expectMessage(page, 'Coșul e gol: 2 acte șterse definitiv.');
  await page.locator('[data-t=cos-gol]').waitFor();
  assert.deepEqual(listFiles(path.join(srv.root, 'STERS')), []);
});

test('the trash names the folder a document came from and puts it back there, at 683 and 1366 px', async () => {
  fs.mkdirSync(path.join(srv.root, 'ACTE', '02 Bancă'), { recursive: true });
  fs.writeFileSync(path.join(srv.root, 'ACTE', '02 Bancă', '01 - Extras.pdf'), await samplePdf('Extras'));
  await H.saveCard(srv, 'ACTE/02 Bancă/01 - Extras.pdf', { den: 'Extras de cont', tip: 'act fara termen' });
  for (const [width, rename] of [[683, ''], [1366, 'Bănci']]) {
    await page.setViewportSize({ width, height: 768 });
    await page.reload();
    await H.unfold(page, '02');
    await toTrash(() => H.treeDoc(page, 'Extras de cont').click());
    const folder = rename ? `02 ${rename}` : '02 Bancă';
    if (rename) {
      // Renamed after the document left: it keeps its code and is found by it.
      await H.api(srv, '/api/structura/redenumeste', { cod: '02', nume: rename });
      await page.click('[data-t=reimprospateaza]');
    }
    await page.click('[data-t=nav-cos]');
    const row = page.locator('[data-t=cos-rand]', { hasText: '01 - Extras.pdf' });
    await row.waitFor();
    assert.equal(await row.locator('[data-t=cos-loc]').innerText(), folder);
    const over = await page.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
    assert.ok(over[0] <= over[1], `${width} px: the page scrolls sideways (${over})`);
    await shot(page, `cos-loc-${width}`);
    await row.getByRole('button', { name: 'Pune înapoi la locul lui' }).click();
    await H.expectMessage(page, `„01 - Extras.pdf” e din nou în fișet, în ${folder}, cu codul 02.01.`);
    assert.ok(fs.existsSync(path.join(srv.root, 'ACTE', folder, '01 - Extras.pdf')));
    // The message comes before the load it asks for: until that load has
    // come the folder is drawn empty, and a click would fold it.
    await page.locator('[data-t=folder][data-cod="02"][aria-expanded]').waitFor();
    await H.unfold(page, '02');
    const doc = H.treeDoc(page, 'Extras de cont');
    await doc.waitFor();
    assert.equal(await doc.locator('.cod').innerText(), '02.01');
    assert.equal((await H.api(srv, '/api/fisa', { cale: `ACTE/${folder}/01 - Extras.pdf` })).date.den, 'Extras de cont');
  }
  await page.setViewportSize({ width: 1500, height: 900 });
});

test('a document sent from the desk has no folder: it goes back on the desk only', async () => {
  fs.writeFileSync(path.join(srv.root, 'masa', 'Bon.pdf'), await samplePdf('Bon'));
  await page.reload();
  await toTrash(() => page.locator('[data-t=masa-completare]', { hasText: 'Bon.pdf' }).click());
  await page.click('[data-t=nav-cos]');
  const row = page.locator('[data-t=cos-rand]', { hasText: 'Bon.pdf' });
  await row.waitFor();
  assert.equal(await row.locator('[data-t=cos-loc]').innerText(), '—');
  assert.equal(await row.getByRole('button', { name: 'Pune înapoi la locul lui' }).count(), 0);
  await row.getByRole('button', { name: 'Pune înapoi pe masă' }).click();
  await H.expectMessage(page, '„Bon.pdf” e din nou pe masă.');
});
