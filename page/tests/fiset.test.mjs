// A cabinet another computer holds: the page says who and since when, a
// change is refused with that reason, and once the holder's line grows old
// a refresh takes the cabinet over and the page says that too.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, openPage } from './harness.mjs';

let srv, ctx, page;
const HOLDER = 'LAPTOP-SUFRAGERIE';

// The line a program on another computer keeps in the lock file, refreshed
// `age` seconds ago and open since 10:03 today.
function lockLine(age) {
  const now = Math.floor(Date.now() / 1000);
  const opened = new Date();
  opened.setHours(10, 3, 0, 0);
  return `${HOLDER}\tana\t4242\t1\t${Math.floor(opened / 1000)}\t${now - age}\n`;
}

before(async () => {
  srv = await startServer('fiset', (root) => {
    fs.mkdirSync(path.join(root, 'ACTE', '01 Casa'), { recursive: true });
    fs.writeFileSync(path.join(root, 'ACTE', '01 Casa', '01 - Contract.pdf'), '%PDF-1.4 contract');
    fs.writeFileSync(path.join(root, 'masa', 'Scan.pdf'), '%PDF-1.4 scan');
    fs.mkdirSync(path.join(root, 'tehnic'), { recursive: true });
    fs.writeFileSync(path.join(root, 'tehnic', 'blocare.txt'), lockLine(20));
  });
  ({ ctx, page } = await openPage(srv, '01'));
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

test('a reader is told who holds the cabinet, and a change is refused in Romanian', async () => {
  const banda = page.locator('[data-t=banda-citire]');
  await banda.waitFor();
  assert.match(await banda.innerText(), /^Fișetul e deschis pe LAPTOP-SUFRAGERIE de la 10:03; aici doar îl poți citi\./);
  // Saving a card through the page: the refusal, in its written form.
  await page.locator('[data-cale="masa/Scan.pdf"]').first().click();
  await page.fill('#camp-den', 'Scanare');
  await H.clearMessages(page);
  await page.click('[data-t=salveaza-fisa]');
  await H.expectMessage(page, `fișetul e deschis pe ${HOLDER}: aici doar îl poți citi`);
  await H.clearMessages(page);
  const r = await H.api(srv, '/api/sterge', { cale: 'masa/Scan.pdf' });
  assert.equal(r.motiv, `fisetul e deschis pe ${HOLDER}: aici doar il poti citi`);
  assert.ok(fs.existsSync(path.join(srv.root, 'masa', 'Scan.pdf')));
});

test('a refresh after the holder went quiet takes the cabinet over and says so', async () => {
  fs.writeFileSync(path.join(srv.root, 'tehnic', 'blocare.txt'), lockLine(3600));
  await H.clearMessages(page);
  await page.locator('[data-t=reimprospateaza]').click();
  await H.expectMessage(page, 'Acum poți lucra în fișet');
  await page.locator('[data-t=banda-citire]').waitFor({ state: 'detached' });
  const preluat = page.locator('[data-t=banda-preluat]');
  assert.match(await preluat.innerText(), /rămăsese deschis pe LAPTOP-SUFRAGERIE \(de la 10:03\)/);
  await preluat.getByRole('button', { name: 'Am înțeles' }).click();
  await preluat.waitFor({ state: 'detached' });
  const line = fs.readFileSync(path.join(srv.root, 'tehnic', 'blocare.txt'), 'utf8');
  assert.notEqual(line.split('\t')[0], HOLDER);
  const r = await H.api(srv, '/api/fisa/salveaza', { cale: 'masa/Scan.pdf', den: 'Scan' });
  assert.equal(r.ok, true);
});

test('a cabinet in a synced folder is said once, with how to use it from two computers', async () => {
  const sync = await startServer('sync', (root) => fs.mkdirSync(path.join(root, 'ACTE', '01 Casa')), { OneDrive: H.serverPath(os.tmpdir()) });
  const { ctx: c2, page: p2 } = await openPage(sync, '01');
  try {
    const banda = p2.locator('[data-t=banda-loc]');
    await banda.waitFor();
    assert.match(await banda.innerText(), /într-un folder sincronizat \(OneDrive\).*scrie doar cel care l-a deschis primul/s);
    await banda.getByRole('button', { name: 'Am înțeles' }).click();
    await p2.reload();
    await H.folderRow(p2, '01').waitFor();
    assert.equal(await p2.locator('[data-t=banda-loc]').count(), 0);
  } finally {
    await c2.close();
    await sync.stop();
  }
});
