// Protected and damaged PDFs in the tray, made with qpdf: a bank statement
// encrypted with an owner password only joins without a question into an
// unencrypted, qpdf-clean PDF whose text is intact; one that needs a
// password to open asks for it (again when it is wrong); a damaged one is
// refused in Romanian, by its name. The PDF code is parsed only when first
// needed.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import * as H from './harness.mjs';
import { startServer, openBrowser, samplePdf, listFiles, qpdf } from './harness.mjs';

let srv, ctx, page, surse;

function encrypt(src, dst, user, owner) {
  execFileSync('qpdf', ['--encrypt', user, owner, '256', '--', src, dst]);
}

// The text drawn by samplePdf, as its content stream holds it (hex of the
// standard font's bytes), looked for in qpdf's uncompressed form.
function holdsText(file, text) {
  const qdf = execFileSync('qpdf', ['--qdf', '--object-streams=disable', file, '-']).toString('latin1');
  const hex = Buffer.from(text, 'latin1').toString('hex').toUpperCase();
  return qdf.toUpperCase().includes(hex) || qdf.includes(`(${text})`);
}

before(async () => {
  surse = H.tmpdir('pdfsurse');
  srv = await startServer('pdf', async (root) => {
    const masa = path.join(root, 'masa');
    const plain = path.join(surse, 'extras.pdf');
    fs.writeFileSync(plain, await samplePdf('Extras BT'));
    encrypt(plain, path.join(masa, 'Extras BT.pdf'), '', 'banca-owner');
    const secret = path.join(surse, 'secret.pdf');
    fs.writeFileSync(secret, await samplePdf('Adeverinta'));
    encrypt(secret, path.join(masa, 'Adeverință.pdf'), '1234', 'owner-5678');
    fs.writeFileSync(path.join(masa, 'Factură.pdf'), await samplePdf('Factura'));
    fs.writeFileSync(path.join(masa, 'Chitanță.pdf'), await samplePdf('Chitanta'));
    fs.writeFileSync(path.join(masa, 'Stricat.pdf'), Buffer.concat([Buffer.from('%PDF-1.7\n'), Buffer.alloc(600, 65)]));
    const whole = await samplePdf('Taiat');
    fs.writeFileSync(path.join(masa, 'Tăiat.pdf'), whole.subarray(0, 300));
  });
  ctx = await openBrowser();
  page = await ctx.newPage();
  await page.goto(srv.url);
  await page.waitForSelector('[data-t=lista-completare]');
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
  if (surse) fs.rmSync(surse, { recursive: true, force: true });
});

async function tray(names, title) {
  await page.getByRole('button', { name: 'Masa' }).click();
  await page.locator('[data-t=lista-completare]').waitFor();
  for (const n of names) {
    const exact = new RegExp(`^${n.replace(/[.()]/g, '\\$&')}$`);
    await page.locator('[data-t=masa-completare]').filter({ has: page.locator('.nume', { hasText: exact }) }).locator('[data-t=in-tava]').click();
  }
  await page.click('[data-t=nav-tava]');
  assert.equal(await page.locator('[data-t=tava-rand]').count(), names.length);
  await page.fill('[data-t=nume-tava]', title);
  await H.clearMessages(page);
  await page.click('[data-t=uneste]');
}

async function emptyTray() {
  while (await page.getByRole('button', { name: 'Scoate din tavă' }).count()) await page.getByRole('button', { name: 'Scoate din tavă' }).first().click();
}

test('the PDF code is not parsed before it is needed', async () => {
  assert.equal(await page.evaluate(() => typeof window.OLVI_PDF), 'undefined');
  assert.equal(await page.evaluate(() => document.getElementById('cod-pdf').type), 'text/plain');
});

test('an owner-password statement joins with a plain PDF into a clean, unencrypted PDF', async () => {
  await tray(['Extras BT.pdf', 'Factură.pdf'], 'Extras și factură');
  await H.expectMessage(page, 'PDF-ul unic e pe masă: Extras și factură.pdf', 20000);
  const file = path.join(srv.root, 'masa', 'Extras și factură.pdf');
  assert.equal(qpdf(file), 2);
  assert.match(execFileSync('qpdf', ['--show-encryption', file]).toString(), /File is not encrypted/);
  assert.ok(holdsText(file, 'Extras BT - pagina 1'), 'the statement text is intact');
  assert.ok(holdsText(file, 'Factura - pagina 1'));
  assert.equal(await page.evaluate(() => typeof window.OLVI_PDF), 'object');
});

test('a PDF that needs a password asks for it, again when it is wrong', async () => {
  await tray(['Adeverință.pdf', 'Stricat.pdf'], 'x');
  // Cancelled: nothing is made and the reason names the file.
  const dlg = page.getByRole('dialog', { name: 'PDF cu parolă' });
  await dlg.waitFor();
  assert.match(await dlg.innerText(), /„Adeverință\.pdf” e protejat cu o parolă/);
  await dlg.getByRole('button', { name: 'Renunță' }).click();
  await H.expectMessage(page, 'PDF-ul nu s-a făcut: „Adeverință.pdf” e protejat cu parolă și nu s-a dat parola');
  assert.match(await page.locator('[data-t=stare-tava]').innerText(), /nu s-a dat parola/);
  await emptyTray();

  await tray(['Adeverință.pdf', 'Chitanță.pdf'], 'Adeverință semnată');
  await dlg.waitFor();
  await dlg.locator('[data-t=parola]').fill('0000');
  await dlg.getByRole('button', { name: 'Deschide' }).click();
  await dlg.locator('[data-t=parola-gresita]').waitFor();
  await dlg.locator('[data-t=parola]').fill('1234');
  await page.keyboard.press('Enter');
  await H.expectMessage(page, 'PDF-ul unic e pe masă: Adeverință semnată.pdf', 20000);
  const file = path.join(srv.root, 'masa', 'Adeverință semnată.pdf');
  assert.equal(qpdf(file), 2);
  assert.match(execFileSync('qpdf', ['--show-encryption', file]).toString(), /File is not encrypted/);
  assert.ok(holdsText(file, 'Adeverinta - pagina 1'));
});

test('a damaged PDF is refused in Romanian, by its name, and nothing is sent', async () => {
  const before = listFiles(path.join(srv.root, 'masa'));
  for (const [name, why] of [
    ['Stricat.pdf', '„Stricat.pdf” e deteriorat sau nu e un PDF: nu se poate citi'],
    ['Tăiat.pdf', '„Tăiat.pdf” e deteriorat: nu are nicio pagină care se poate citi'],
  ]) {
    await tray([name], 'y');
    await H.expectMessage(page, `PDF-ul nu s-a făcut: ${why}`);
    assert.equal(await page.locator('[data-t=mesaj-eroare]', { hasText: 'Cannot' }).count(), 0);
    await emptyTray();
  }
  assert.deepEqual(listFiles(path.join(srv.root, 'masa')), before);
});
