// Choosing a target is not browsing; a batch move names each document it
// could not move and why, keeps those ticked, and a move that did nothing
// does not look like a success; filing a copy elsewhere asks before the
// original moves; a rename to a sibling's name warns; the open document is
// marked in every list.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, shot, samplePdf, listFiles } from './harness.mjs';

let srv, ctx, page;
const ACTE = 'ACTE/01 Acte';

before(async () => {
  srv = await startServer('mutari', async (root) => {
    const acte = path.join(root, ACTE);
    fs.mkdirSync(acte, { recursive: true });
    for (const [i, n] of ['Buletin', 'Pașaport', 'Permis'].entries()) {
      fs.writeFileSync(path.join(acte, `0${i + 1} - ${n}.pdf`), await samplePdf(n));
    }
    fs.mkdirSync(path.join(root, 'ACTE', '02 Mașina'));
    fs.writeFileSync(path.join(root, 'ACTE', '02 Mașina', '01 - Talon.pdf'), await samplePdf('Talon'));
    // A folder whose positions are all taken.
    fs.mkdirSync(path.join(root, 'ACTE', '03 Arhivă veche'));
    fs.writeFileSync(path.join(root, 'ACTE', '03 Arhivă veche', '99 - Ultimul.pdf'), await samplePdf('Ultimul'));
  });
  // The passport is brought out: it cannot move while its copy is out.
  assert.equal((await H.api(srv, '/api/adu', { cai: `${ACTE}/02 - Pașaport.pdf` })).aduse, 1);
  ({ ctx, page } = await H.openPage(srv));
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
});

const tick = (name) => H.treeDoc(page, name).locator('input[type=checkbox]');

test('a click on a folder chooses the target and keeps the desk; "›" shows the folder', async () => {
  await H.folderRow(page, '02').click();
  assert.equal(await page.locator('.centru').getAttribute('data-vedere'), 'masa');
  assert.equal(await page.locator('[data-t=folder-ales]').innerText(), '02 Mașina');
  await H.showFolder(page, '01');
  assert.equal(await page.locator('[data-t=folder-ales]').innerText(), '01 Acte', 'what is shown is where one works');
  // Choosing another target leaves the shown folder in place.
  await H.folderRow(page, '02').click();
  assert.match(await page.locator('[data-t=titlu-folder]').innerText(), /01 Acte/);
  assert.equal(await page.locator('[data-t=folder-ales]').innerText(), '02 Mașina');
  await page.getByRole('button', { name: 'Masa' }).click();
});

test('a batch that cannot move names each document and the reason, and keeps them ticked', async () => {
  await H.unfold(page, '01');
  for (const n of ['Buletin', 'Pașaport', 'Permis']) await tick(n).check();
  await H.folderRow(page, '03').click();
  await page.click('[data-t=muta-bifate]');
  const rap = page.locator('[data-t=raport-mutare]').last();
  await rap.waitFor();
  assert.match(await rap.innerText(), /Mutate în 03 Arhivă veche: 0; nu s-au putut muta: 3/);
  assert.equal(await rap.getAttribute('class'), 'raport eroare');
  const lines = await rap.locator('[data-t=raport-rand]').allInnerTexts();
  assert.equal(lines.length, 3);
  assert.ok(lines.some((l) => /01\.02 Pașaport/.test(l) && /copie scoasă pe masă/.test(l)), lines.join(' | '));
  assert.ok(lines.some((l) => /01\.01 Buletin/.test(l) && /e plin \(are deja 99 de poziții\)/.test(l)), lines.join(' | '));
  assert.deepEqual(listFiles(path.join(srv.root, ACTE)), ['01 - Buletin.pdf', '02 - Pașaport.pdf', '03 - Permis.pdf']);
  await shot(page, 'mutare-refuzata');
  await rap.getByRole('button', { name: 'Închide' }).click();

  // Into a folder with room: two move, the brought-out one stays ticked.
  await H.folderRow(page, '02').click();
  await page.click('[data-t=muta-bifate]');
  const rap2 = page.locator('[data-t=raport-mutare]').last();
  await rap2.waitFor();
  assert.match(await rap2.innerText(), /Mutate în 02 Mașina: 2; nu s-au putut muta: 1/);
  assert.equal(await rap2.getAttribute('class'), 'raport partial');
  assert.match(await rap2.locator('[data-t=raport-rand]').innerText(), /Pașaport.*copie scoasă pe masă/s);
  assert.match(await page.locator('[data-t=bara-bifate]').innerText(), /1 act bifat/);
  assert.equal(await tick('Pașaport').isChecked(), true);
  assert.deepEqual(listFiles(path.join(srv.root, 'ACTE', '02 Mașina')), ['01 - Talon.pdf', '02 - Buletin.pdf', '03 - Permis.pdf']);
  await rap2.getByRole('button', { name: 'Închide' }).click();
  await page.click('[data-t=debifeaza]');
});

test('a move into the folder the document is in already is no green success', async () => {
  await H.unfold(page, '02');
  await tick('Talon').check();
  await H.clearMessages(page);
  await page.click('[data-t=muta-bifate]');
  await H.expectMessage(page, 'Nimic de mutat: actul e deja în 02 Mașina.');
  assert.equal(await page.locator('[data-t=mesaj-ok]').count(), 0);
  assert.equal(await page.locator('[data-t=mesaj-info]', { hasText: 'Nimic de mutat' }).count(), 1);
});

test('filing a brought-out copy elsewhere asks before its original moves', async () => {
  await page.getByRole('button', { name: 'Masa' }).click();
  const copie = page.locator('[data-t=masa-aduse]', { hasText: 'Pașaport' });
  await copie.click();
  // The open document is marked in its list.
  await page.locator('[data-t=masa-aduse].ales', { hasText: 'Pașaport' }).waitFor();
  await H.folderRow(page, '02').click();
  await page.click('[data-t=pune-in-fiset]');
  const dlg = page.getByRole('dialog', { name: 'Muți originalul?' });
  assert.match(await dlg.innerText(), /originalul se mută din 01 Acte\/02 - Pașaport\.pdf acolo/);
  await dlg.getByRole('button', { name: 'Renunță' }).click();
  assert.ok(fs.existsSync(path.join(srv.root, ACTE, '02 - Pașaport.pdf')), 'nothing moved');
  await page.click('[data-t=pune-in-fiset]');
  await dlg.getByRole('button', { name: 'Mută originalul în 02' }).click();
  await H.expectMessage(page, 'Pus în fișet cu codul 02.04 (originalul s-a mutat aici).');
  assert.deepEqual(listFiles(path.join(srv.root, ACTE)), []);
  await H.treeDoc(page, 'Pașaport').waitFor();
  assert.match(await page.locator('[data-t=act-arbore].ales').innerText(), /02\.04\s+Pașaport/);
});

test('a rename that gives two sibling folders the same name warns first', async () => {
  await H.showFolder(page, '03');
  await page.fill('[data-t=nume-nou]', 'mașina');
  await page.click('[data-t=redenumeste]');
  const dlg = page.getByRole('dialog', { name: 'Același nume' });
  assert.match(await dlg.innerText(), /există deja „02 Mașina”/);
  await dlg.getByRole('button', { name: 'Renunță' }).click();
  assert.ok(fs.existsSync(path.join(srv.root, 'ACTE', '03 Arhivă veche')));
  assert.equal(await page.inputValue('[data-t=nume-nou]'), 'mașina', 'what was typed stays');
  await page.click('[data-t=redenumeste]');
  await dlg.getByRole('button', { name: 'Redenumește oricum' }).click();
  await H.expectMessage(page, 'Folderul s-a redenumit.');
  assert.ok(fs.existsSync(path.join(srv.root, 'ACTE', '03 mașina')));
});
