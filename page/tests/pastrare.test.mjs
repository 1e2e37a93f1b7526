// What was typed and what long work said are kept: a refused folder path or
// rename keeps the text, unsaved parameters and an unsaved card survive
// other views and a refresh; a backup's result stays until read; an import
// with failures looks like one and fits the screen. "Reîmprospătează" and
// a regained window focus show what changed behind the page's back.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, shot, samplePdf, listFiles } from './harness.mjs';

let srv, ctx, page;

before(async () => {
  srv = await startServer('pastrare', async (root) => {
    fs.mkdirSync(path.join(root, 'ACTE', '01 Casa'), { recursive: true });
    for (const n of ['Scan 1.pdf', 'Scan 2.pdf', 'Scan 3.pdf']) fs.writeFileSync(path.join(root, 'masa', n), await samplePdf(n));
  });
  ({ ctx, page } = await H.openPage(srv, '01', { viewport: { width: 1366, height: 768 } }));
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

test('a refused folder path keeps the text and says the folders before it were made', async () => {
  await H.showFolder(page, '01');
  const text = 'Facturi\nRău:nume/Gaz\nApă';
  await page.fill('[data-t=cai-noi]', text);
  await page.click('[data-t=genereaza]');
  const nota = page.locator('[data-t=nota-cai]');
  await nota.waitFor();
  assert.match(await nota.innerText(), /„Rău:nume”: nume de folder nepermis \(fără .*\)\. 1 folder de dinaintea lui s-a creat totuși; cele de după, nu\./);
  assert.equal(await page.inputValue('[data-t=cai-noi]'), text);
  assert.ok(fs.existsSync(path.join(srv.root, 'ACTE', '01 Casa', '01 Facturi')), 'the server made the first one');
  // Mended and sent again: the existing folder is reused.
  await page.fill('[data-t=cai-noi]', 'Facturi\nRău/Gaz\nApă');
  await page.click('[data-t=genereaza]');
  await H.expectMessage(page, 'Foldere create: 3.');
  // The field empties when the folder is drawn again, after the tree reloads.
  await H.waitFor(async () => (await page.inputValue('[data-t=cai-noi]')) === '', 'the field to empty');
  assert.deepEqual(listFiles(path.join(srv.root, 'ACTE', '01 Casa')), ['01 Facturi', '02 Rău', '03 Apă']);

  await page.fill('[data-t=nume-nou]', 'Casa: acte');
  await page.click('[data-t=redenumeste]');
  await H.expectMessage(page, 'Folderul nu s-a redenumit: nume nepermis');
  assert.equal(await page.inputValue('[data-t=nume-nou]'), 'Casa: acte');
  await page.getByRole('button', { name: 'Masa' }).click();
  await H.showFolder(page, '01');
  assert.equal(await page.inputValue('[data-t=nume-nou]'), 'Casa: acte', 'kept across views too');
});

test('unsaved parameters and an unsaved card survive other views and a refresh', async () => {
  await page.click('[data-t=nav-parametri]');
  await page.fill('[data-t=p-curs]', '4,98');
  await page.click('[data-t=nav-termene]');
  await page.click('[data-t=nav-parametri]');
  assert.equal(await page.inputValue('[data-t=p-curs]'), '4,98');
  assert.equal(await page.locator('[data-t=parametri-nesalvati]').isVisible(), true);
  assert.equal((await H.api(srv, '/api/parametri')).curs, '');

  await page.getByRole('button', { name: 'Masa' }).click();
  await page.locator('[data-t=masa-completare]', { hasText: 'Scan 1.pdf' }).click();
  await page.waitForSelector('[data-t=fisa] #camp-den');
  await page.fill('#camp-den', 'Contract gaz');
  await page.click('[data-t=nav-tava]');
  await page.click('[data-t=reimprospateaza]');
  await H.expectMessage(page, 'Cabinetul s-a citit din nou.');
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await page.waitForTimeout(300);
  assert.equal(await page.inputValue('#camp-den'), 'Contract gaz');
  await page.click('[data-t=nav-parametri]');
  assert.equal(await page.inputValue('[data-t=p-curs]'), '4,98');
  await page.click('[data-t=salveaza-parametri]');
  await H.expectMessage(page, 'Parametrii s-au salvat.');
  assert.equal((await H.api(srv, '/api/parametri')).curs, '4,98');
  // Closing the panel asks; saving from the question saves the card.
  await page.click('[data-t=inchide-act]');
  await page.getByRole('dialog', { name: 'Fișa nu e salvată' }).getByRole('button', { name: 'Salvează fișa' }).click();
  await page.locator('.panou').waitFor({ state: 'hidden' });
  assert.equal((await H.api(srv, '/api/fisa', { cale: 'masa/Scan 1.pdf' })).date.den, 'Contract gaz');
});

test('documents deleted behind the page go at a refresh and when the window comes back', async () => {
  await page.getByRole('button', { name: 'Masa' }).click();
  const row = (n) => page.locator('[data-t=masa-completare]', { hasText: n });
  await row('Scan 2.pdf').click();
  await page.locator('[data-t=titlu-act]', { hasText: 'Scan 2.pdf' }).waitFor();
  fs.rmSync(path.join(srv.root, 'masa', 'Scan 2.pdf'));
  await page.click('[data-t=reimprospateaza]');
  await row('Scan 2.pdf').waitFor({ state: 'detached' });
  await H.expectMessage(page, '„Scan 2.pdf” nu mai e în cabinet');
  assert.equal(await page.locator('.panou').isVisible(), false);

  fs.rmSync(path.join(srv.root, 'masa', 'Scan 3.pdf'));
  await page.waitForTimeout(1600); // a focus right after a load does not load again
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await row('Scan 3.pdf').waitFor({ state: 'detached' });
});

test('a backup result stays across views until read; its size is said sensibly', { skip: H.LINUX_STANDINS }, async () => {
  await page.click('[data-t=nav-salvare]');
  await page.locator('[data-t=disc]', { hasText: 'STICK' }).locator('input').check();
  await page.click('[data-t=salveaza-copie]');
  await page.click('[data-t=nav-parametri]');
  await page.click('[data-t=nav-salvare]');
  const stare = page.locator('[data-t=stare-salvare]');
  await stare.locator('text=Copia de siguranță e gata.').waitFor({ timeout: 60000 });
  await page.click('[data-t=nav-termene]');
  await page.click('[data-t=nav-salvare]');
  const text = await stare.innerText();
  assert.match(text, /Fișiere copiate: \d+ · (sub 0,1 MB|\d+(,\d)? MB)/);
  assert.doesNotMatch(text, /0,0 MB/);
  // A copy that ended while another view was shown also left a report.
  for (const r of await page.locator('[data-t=raport-salvare]').all()) await r.getByRole('button', { name: 'Închide' }).click();
  await page.click('[data-t=inchide-salvare]');
  assert.equal(await stare.innerText(), '');
});

test('an import with failures looks like one; forty files fit the screen and scroll inside', async () => {
  await page.setInputFiles('[data-t=import-fisiere]', [
    { name: 'Bun.pdf', mimeType: 'application/pdf', buffer: await samplePdf('Bun') },
    { name: '...', mimeType: 'application/pdf', buffer: await samplePdf('x') },
    { name: '. .', mimeType: 'application/pdf', buffer: await samplePdf('y') },
  ]);
  const rap = page.locator('[data-t=importuri]').last();
  await rap.locator('text=Puse pe masă: 1 din 3; nu s-au putut pune: 2').waitFor();
  assert.equal(await rap.getAttribute('class'), 'raport partial');
  assert.equal(await rap.locator('.eroare', { hasText: 'nu s-a pus: fișier fără nume' }).count(), 2);
  await page.waitForTimeout(9000); // it stays until closed
  assert.equal(await rap.isVisible(), true);
  await rap.getByRole('button', { name: 'Închide' }).click();

  const many = [];
  for (let i = 1; i <= 40; i++) many.push({ name: `Pagina ${String(i).padStart(2, '0')}.pdf`, mimeType: 'application/pdf', buffer: await samplePdf(`P${i}`) });
  await page.setInputFiles('[data-t=import-fisiere]', many);
  const rap2 = page.locator('[data-t=importuri]').last();
  await rap2.locator('text=Puse pe masă: 40 de fișiere').waitFor({ timeout: 30000 });
  assert.equal(await rap2.getAttribute('class'), 'raport ok');
  const box = await rap2.boundingBox();
  assert.ok(box.y >= 0 && box.y + box.height <= 768, `the report runs off the screen: ${JSON.stringify(box)}`);
  const close = await rap2.getByRole('button', { name: 'Închide' }).boundingBox();
  assert.ok(close.y >= 0 && close.y + close.height <= 768);
  assert.ok(await rap2.locator('.raport-corp').evaluate((e) => e.scrollHeight > e.clientHeight), 'the rows scroll inside');
  await shot(page, 'import-40');
  await rap2.getByRole('button', { name: 'Închide' }).click();
});
