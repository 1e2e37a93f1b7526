// Files coming in and going out: import by chooser and by drop with progress,
// the tray joined into one PDF, printable lists, parameters, the backup onto
// a disk, and EXIT.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { PDFDocument } from '@cantoo/pdf-lib';
import { startServer, openBrowser, shot, samplePdf, sampleJpeg, listFiles, qpdf } from './harness.mjs';
import * as H from './harness.mjs';

let srv, ctx, page;
const inDays = (n) => new Date(Date.now() + n * 86400000).toISOString().slice(0, 10);

async function expectMessage(text) {
  await page.locator('.mesaj', { hasText: text }).first().waitFor({ timeout: 15000 });
}

async function waitFor(cond, what) {
  for (let i = 0; i < 100; i++) {
    const v = cond();
    if (v) return v;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

before(async () => {
  srv = await startServer('tava', async (root) => {
    const casa = path.join(root, 'ACTE', '01 Casa');
    fs.mkdirSync(casa, { recursive: true });
    fs.writeFileSync(path.join(casa, '01 - Contract.pdf'), await samplePdf('Contract'));
    fs.writeFileSync(path.join(casa, '02 - Asigurare.pdf'), await samplePdf('Asigurare'));
  });
  const card = async (cale, f) => {
    const q = new URLSearchParams({ cale, ...f }).toString().replace(/\+/g, '%20');
    assert.equal((await (await srv.fetch(`${srv.base}/api/fisa/salveaza?${q}`)).json()).ok, true);
  };
  await card('ACTE/01 Casa/01 - Contract.pdf', { den: 'Contract vânzare-cumpărare', tip: 'act fara termen', data: '2019-06-03' });
  await card('ACTE/01 Casa/02 - Asigurare.pdf', { den: 'Asigurare locuință PAD', tip: 'asigurare', exp: inDays(40) });
  ctx = await openBrowser();
  page = await ctx.newPage();
  await page.goto(srv.url);
  await page.waitForSelector('[data-t=lista-completare], .slab');
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

test('import several files by the chooser and one by dropping it on the page', async () => {
  await page.setInputFiles('[data-t=import-fisiere]', [
    { name: 'Factură gaz.pdf', mimeType: 'application/pdf', buffer: await samplePdf('Gaz') },
    { name: 'Factură curent.pdf', mimeType: 'application/pdf', buffer: await samplePdf('Curent') },
  ]);
  const rows = page.locator('[data-t=import-rand]');
  await rows.filter({ hasText: 'Factură curent.pdf' }).locator('.ok').waitFor();
  assert.equal(await rows.count(), 2);
  assert.deepEqual(await rows.locator('progress').evaluateAll((p) => p.map((x) => x.value)), [1, 1]);

  const jpeg = await sampleJpeg(page);
  await page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const dt = new DataTransfer();
    dt.items.add(new File([bytes], 'Bon.jpg', { type: 'image/jpeg' }));
    const target = document.querySelector('.centru');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      target.dispatchEvent(new DragEvent(type, { dataTransfer: dt, bubbles: true, cancelable: true }));
    }
  }, jpeg.toString('base64'));
  await page.locator('[data-t=masa-completare]', { hasText: 'Bon.jpg' }).waitFor();
  assert.deepEqual(
    listFiles(path.join(srv.root, 'masa')).filter((n) => n !== 'aduse'),
    ['Bon.jpg', 'Factură curent.pdf', 'Factură gaz.pdf'],
  );
  assert.deepEqual(fs.readFileSync(path.join(srv.root, 'masa', 'Bon.jpg')), jpeg);
  await shot(page, 'masa-dupa-import');
});

test('tray: two PDFs and a JPEG, reordered, joined into one 3-page PDF on the desk', async () => {
  for (const name of ['Factură gaz.pdf', 'Bon.jpg', 'Factură curent.pdf']) {
    await page.locator('[data-t=masa-completare]', { hasText: name }).locator('[data-t=in-tava]').click();
  }
  await page.click('[data-t=nav-tava]');
  const rand = page.locator('[data-t=tava-rand]');
  assert.equal(await rand.count(), 3);
  await rand.filter({ hasText: 'Bon.jpg' }).getByRole('button', { name: 'Mai jos' }).click();
  assert.deepEqual(await rand.evaluateAll((r) => r.map((x) => x.dataset.cale)), [
    'masa/Factură gaz.pdf', 'masa/Factură curent.pdf', 'masa/Bon.jpg',
  ]);
  await page.fill('[data-t=nume-tava]', 'Facturi ianuarie');
  await shot(page, 'tava');
  await page.click('[data-t=uneste]');
  await expectMessage('PDF-ul unic e pe masă: Facturi ianuarie.pdf');

  const file = path.join(srv.root, 'masa', 'Facturi ianuarie.pdf');
  assert.equal(qpdf(file), 3);
  // The order of the tray is the order of the pages; the photo is wider than
  // tall, so its page is turned.
  const doc = await PDFDocument.load(fs.readFileSync(file));
  const sizes = doc.getPages().map((p) => p.getWidth() > p.getHeight());
  assert.deepEqual(sizes, [false, false, true]);
  assert.deepEqual(listFiles(path.join(srv.root, 'masa')).filter((n) => n !== 'aduse'), ['Facturi ianuarie.pdf']);
  assert.equal(listFiles(path.join(srv.root, 'STERS')).length, 3, 'the pieces went to the trash');
});

test('parameters are kept and a folder list and a deadline list are made as PDFs', { skip: H.LINUX_STANDINS }, async () => {
  await page.click('[data-t=nav-parametri]');
  await page.fill('[data-t=p-curs]', '4,97');
  await page.fill('[data-t=p-impozit]', '10');
  await page.check('[data-t=p-rapid]');
  await page.click('[data-t=salveaza-parametri]');
  await expectMessage('Parametrii s-au salvat.');
  const p = await (await srv.fetch(`${srv.base}/api/parametri`)).json();
  assert.deepEqual([p.curs, p.impozit, p.rapid], ['4,97', '10', '1']);

  await page.locator('[data-t=folder][data-cod="01"] [data-t=arata-folder]').click();
  await page.click('[data-t=lista-folder]');
  await expectMessage('Lista „Lista Casa.pdf” s-a deschis.');
  const first = await waitFor(() => srv.opened()[0], 'the list to be opened');
  assert.match(path.basename(first), /^Lista Casa.*\.pdf$/);
  assert.ok(qpdf(first) >= 1);

  await page.click('[data-t=nav-termene]');
  const rows = page.locator('[data-t=termen]');
  await rows.first().waitFor();
  assert.match(await rows.first().innerText(), /Asigurare locuință PAD/);
  await page.click('[data-t=lista-termene]');
  await expectMessage('Termene 3 luni.pdf');
  const second = await waitFor(() => srv.opened()[1], 'the second list');
  assert.ok(qpdf(second) >= 1);
});

test('backup onto the chosen disk shows the result; EXIT stops the server', { skip: H.LINUX_STANDINS }, async () => {
  await page.click('[data-t=nav-salvare]');
  const disc = page.locator('[data-t=disc]', { hasText: 'STICK' });
  await disc.waitFor();
  assert.match(await disc.innerText(), /E:.*liberi/s);
  await disc.locator('input').check();
  await page.click('[data-t=salveaza-copie]');
  await page.locator('.stare.gata').waitFor({ timeout: 60000 });
  const unde = await page.locator('[data-t=unde]').innerText();
  assert.ok(unde.startsWith(path.join(srv.stick, 'OLVI_salvare')), unde);
  assert.ok(fs.existsSync(path.join(unde, 'ACTE', '01 Casa', '01 - Contract.pdf')));
  assert.match(await page.locator('[data-t=stare-salvare]').innerText(), /Fișiere copiate: \d+/);
  await shot(page, 'salvare');

  await page.click('[data-t=iesire]');
  await page.getByRole('dialog').getByRole('button', { name: 'Oprește OLVI' }).click();
  await page.locator('[data-t=oprit]').waitFor();
  await waitFor(() => srv.child.exitCode !== null, 'the server to stop');
});
