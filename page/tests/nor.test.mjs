// Documents only in the cloud (OneDrive files on demand), marked through
// the OLVI_NOR seam: the desk and the tree say "doar în cloud", the search
// says how many texts are not read for it, and the backup warns before it
// starts and names the files it could not read.

import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import net from 'node:net';
import { startServer, openBrowser, shot, samplePdf } from './harness.mjs';
import * as H from './harness.mjs';

let srv, ctx, page;
// A file no program can read (a socket), so that the backup leaves it out
// for another reason than the cloud; wine takes it for no file at all.
let blocat = null;

before(async () => {
  srv = await startServer(
    'nor',
    async (root) => {
      const casa = path.join(root, 'ACTE', '01 Casa');
      fs.mkdirSync(casa, { recursive: true });
      fs.writeFileSync(path.join(casa, '01 - Contract.pdf'), await samplePdf('Contract'));
      fs.writeFileSync(path.join(casa, '02 - Nor.pdf'), await samplePdf('Nor'));
      fs.writeFileSync(path.join(root, 'masa', 'Scan nor.pdf'), await samplePdf('Scan'));
      fs.writeFileSync(path.join(root, 'masa', 'Local.pdf'), await samplePdf('Local'));
      if (!process.env.OLVI_WINE) {
        fs.mkdirSync(path.join(root, 'tehnic'), { recursive: true });
        blocat = net.createServer();
        await new Promise((r) => blocat.listen(path.join(root, 'tehnic', 'blocat'), r));
      }
    },
    { OLVI_NOR: '02 - Nor.pdf;masa/Scan nor.pdf' },
  );
  ctx = await openBrowser();
  page = await ctx.newPage();
  await page.goto(srv.url);
  await page.waitForSelector('[data-t=lista-completare]');
});

after(async () => {
  await ctx?.close();
  await srv?.stop();
  blocat?.close();
});

test('the desk and the tree mark what is only in the cloud; search counts the texts left unread', async () => {
  const rand = (cale) => page.locator(`[data-cale="${cale}"]`).first();
  await rand('masa/Scan nor.pdf').locator('[data-t=nor]', { hasText: 'doar în cloud' }).waitFor();
  assert.equal(await rand('masa/Local.pdf').locator('[data-t=nor]').count(), 0);

  const folder = page.locator('[data-t=folder]', { hasText: 'Casa' }).first();
  if ((await folder.getAttribute('aria-expanded')) !== 'true') await folder.locator('.sageata').click();
  const nor = page.locator('[data-t=act-arbore]', { hasText: 'Nor.pdf' });
  await nor.locator('[data-t=nor]').waitFor();
  assert.equal(await page.locator('[data-t=act-arbore]', { hasText: 'Contract.pdf' }).locator('[data-t=nor]').count(), 0);
  await shot(page, 'nor-masa');

  await page.fill('[data-t=cauta]', 'contract');
  await page.locator('[data-t=stare-text]', { hasText: '2 acte sunt doar în cloud' }).waitFor({ timeout: 30000 });
  await page.fill('[data-t=cauta]', '');
});

test('the backup warns before it starts and names the files it could not read', { skip: H.LINUX_STANDINS }, async () => {
  await page.click('[data-t=nav-salvare]');
  const avert = page.locator('[data-t=avert-nor]');
  await avert.waitFor();
  assert.match(await avert.innerText(), /^2 acte sunt doar în cloud și vor fi descărcate/);
  await page.locator('[data-t=disc]', { hasText: 'STICK' }).locator('input').check();
  await page.click('[data-t=salveaza-copie]');
  await page.locator('.stare.partial').waitFor({ timeout: 60000 });
  const stare = await page.locator('[data-t=stare-salvare]').innerText();
  assert.match(stare, /Copie parțială: unele acte sunt doar în cloud și nu s-au putut descărca/);
  const necitite = await page.locator('[data-t=necitite]').innerText();
  assert.match(necitite, /ACTE\/01 Casa\/02 - Nor\.pdf/);
  assert.match(necitite, /masa\/Scan nor\.pdf/);
  if (blocat) assert.equal(await page.locator('[data-t=necopiate]').innerText(), 'Nu s-au copiat: tehnic/blocat');
  await shot(page, 'nor-salvare');
});
