// A brought-out copy dropped with its original, when the copy itself cannot
// be deleted: the original went all the same, and the answer is partial.
// The page reads the desk and the tree again, so the tree no longer shows
// the original that left, and the copy stays on the desk with its card.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import * as H from './harness.mjs';
import { startServer, samplePdf, listFiles } from './harness.mjs';

const ORIG = 'ACTE/01 Casa/01 - Contract.pdf';
const DEN = 'Contract chirie';

// Brings the contract out, then drops its copy from the desk with the
// original sent to the trash; `extraEnv` may plan failures. Returns the
// server (stopped by the caller) and its page.
async function dropTheCopy(extraEnv) {
  const srv = await startServer('ramasa', async (root) => {
    fs.mkdirSync(path.join(root, 'ACTE', '01 Casa'), { recursive: true });
    fs.writeFileSync(path.join(root, ORIG), await samplePdf('Contract'));
  }, extraEnv);
  await H.saveCard(srv, ORIG, { den: DEN });
  assert.equal((await H.api(srv, '/api/adu', { cai: ORIG })).aduse, 1);
  const { ctx, page } = await H.openPage(srv);
  await H.unfold(page, '01');
  await H.treeDoc(page, DEN).waitFor();
  await page.getByRole('button', { name: 'Masa' }).click();
  await page.locator('[data-t=masa-aduse]', { hasText: DEN }).click();
  await page.click('[data-t=sterge]');
  const dlg = page.getByRole('dialog', { name: 'Ștergere' });
  await dlg.getByText('Originalul merge la coș').click();
  await dlg.getByRole('button', { name: 'Șterge' }).click();
  return { srv, ctx, page };
}

test('after a partial drop the tree loses the original and the copy stays on the desk with its card', async () => {
  // Which delete is the copy's, from a run that fails none.
  let n;
  {
    const { srv, ctx, page } = await dropTheCopy({ OLVI_DEFECTE: 'sterge:1+:bine' });
    try {
      await H.expectMessage(page, 'originalul e în coș');
      [n] = srv.output().split(/\r?\n/)
        .filter((l) => l.startsWith('OLVI_DEFECTE: sterge ') && l.includes('aduse') && l.endsWith('01 - Contract.pdf'))
        .map((l) => Number(l.split(' ')[2]));
      assert.ok(n > 0, 'the copy was deleted once');
    } finally {
      await ctx.close();
      await srv.stop();
    }
  }
  const { srv, ctx, page } = await dropTheCopy({ OLVI_DEFECTE: `sterge:${n}:alta` });
  try {
    await H.expectMessage(page, 'a rămas pe masă, singură');
    assert.ok(listFiles(path.join(srv.root, 'STERS')).some((x) => x.endsWith(' 01 - Contract.pdf')));
    // Read again: the original left the tree without a refresh.
    await H.treeDoc(page, DEN).waitFor({ state: 'detached', timeout: 5000 });
    await page.locator('[data-t=masa-aduse]', { hasText: DEN }).waitFor();
    assert.equal((await H.api(srv, '/api/fisa', { cale: 'masa/aduse/01 - Contract.pdf' })).date.den, DEN);
  } finally {
    await ctx.close();
    await srv.stop();
  }
});
