// Test fixture: a temporary cabinet, the real OLVI program on a free loopback
// port (OLVI_BIN, else the Linux build in build/linux, built first), and
// headless Chromium driven by playwright-core. With OLVI_WINE (the wine
// command) OLVI_BIN is olvi.exe, started under wine with the cabinet as its
// Z:\ path; `srv.wine` tells the tests.
//
// Every server gets a fresh launch key (OLVI_CHEIE): the browser opens
// `srv.url`, the window's address with the key, and is given the cookie;
// requests from node go through `srv.fetch`, which carries it.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { newKey, startOlvi, winPath } from '../../tools/proces.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);
const WINE = process.env.OLVI_WINE || '';
// Under OLVI_WINE, what the Linux layer takes from the environment instead
// of the system (the opener, the folder picker, the disks) is not
// olvi.exe's: the cases built on those stand-ins are skipped with this.
export const LINUX_STANDINS = WINE ? "uses the Linux layer's stand-ins (OLVI_DESCHIDE, OLVI_ALEGE, OLVI_DISCURI)" : false;
// A host path as the program under test sees it.
export const serverPath = (p) => (WINE ? winPath(p) : p);
export const PAGE = path.join(HERE, '..', 'dist', 'olvi.html');
// The text-reading engine's folder that the page build makes.
export const OCR = path.join(HERE, '..', 'dist', 'ocr');
export const OUT = process.env.OLVI_SCREENSHOTS || path.join(HERE, 'out');

function which(prog) {
  for (const d of (process.env.PATH || '').split(':')) {
    const p = path.join(d, prog);
    try {
      fs.accessSync(p, fs.constants.X_OK);
      return p;
    } catch {
      /* next */
    }
  }
  return null;
}

const REPO = path.join(HERE, '..', '..');

// The program under test: OLVI_BIN when set, else the Linux build, which is
// brought up to date first (ninja does nothing when it already is).
let built = null;
export function serverBinary() {
  const cand = process.env.OLVI_BIN;
  if (cand) {
    if (!fs.existsSync(cand)) throw new Error(`OLVI_BIN=${cand} does not exist`);
    return path.resolve(cand);
  }
  if (built) return built;
  const dir = path.join(REPO, 'build', 'linux');
  if (!fs.existsSync(path.join(dir, 'build.ninja'))) {
    execFileSync('cmake', ['-S', REPO, '-B', dir, '-G', 'Ninja'], { stdio: 'inherit' });
  }
  execFileSync('ninja', ['-C', dir, '-j', '6', 'olvi'], { stdio: ['ignore', 'ignore', 'inherit'] });
  built = path.join(dir, 'olvi');
  return built;
}

export function tmpdir(tag) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `olvi-${tag}-`));
}

// Starts a server on a new cabinet. `setup(root)` may fill the cabinet first;
// `extraEnv` overrides the stub settings (e.g. a picker for OLVI_ALEGE).
// Options: `ocr: false` leaves the engine folder out from beside the
// program; `wine` names olvi.exe, started under wine (WINE, else "wine").
export async function startServer(tag, setup, extraEnv = {}, { ocr = true, wine = '' } = {}) {
  if (!fs.existsSync(PAGE)) throw new Error('dist/olvi.html missing: run npm run build');
  const work = tmpdir(tag);
  const root = path.join(work, 'cabinet');
  fs.mkdirSync(path.join(root, 'masa'), { recursive: true });
  fs.mkdirSync(path.join(root, 'ACTE'), { recursive: true });
  if (setup) await setup(root);
  const log = path.join(work, 'deschise.txt');
  const stub = path.join(work, 'deschide.sh');
  fs.writeFileSync(stub, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`, { mode: 0o755 });
  const stick = path.join(work, 'stick');
  fs.mkdirSync(stick);
  const tmp = path.join(work, 'tmp');
  fs.mkdirSync(tmp);
  // The note of the address for a second start goes into a private folder
  // of the server's own.
  const run = path.join(work, 'run');
  fs.mkdirSync(run, { mode: 0o700 });
  const key = newKey();
  const env = {
    OLVI_DESCHIDE: stub,
    OLVI_ALEGE: '/bin/false',
    OLVI_DISCURI: `E|USB|STICK|${stick}`,
    TMPDIR: tmp,
    ...extraEnv,
  };
  // olvi.exe under wine: named by the caller, or OLVI_BIN with OLVI_WINE.
  const subWine = wine || (WINE ? serverBinary() : '');
  const bin = subWine || serverBinary();
  // A private copy beside the freshly built page (and the engine's folder),
  // which the server serves from its own folder.
  const dir = path.join(work, 'bin');
  fs.mkdirSync(dir);
  const exe = path.join(dir, subWine ? 'olvi.exe' : 'olvi');
  fs.copyFileSync(bin, exe);
  fs.chmodSync(exe, 0o755);
  fs.copyFileSync(PAGE, path.join(dir, 'olvi.html'));
  if (ocr && fs.existsSync(path.join(OCR, 'motor.mjs'))) fs.symlinkSync(OCR, path.join(dir, 'ocr'), 'dir');
  // Started, waited for and stopped as tools/proces.mjs does.
  const srv = await startOlvi(exe, root, { env, key, run, wine: subWine ? WINE || process.env.WINE || 'wine' : '' });
  const { base, cookie, child } = srv;
  return {
    base,
    url: `${base}/?cheie=${key}`,
    key,
    cookie,
    fetch: srv.fetch,
    root,
    work,
    stick,
    tmp,
    wine: !!subWine,
    child,
    // The console and stderr so far (OLVI_DEFECTE names each call it plans).
    output: srv.output,
    opened: () => (fs.existsSync(log) ? fs.readFileSync(log, 'utf8').split('\n').filter(Boolean) : []),
    async stop() {
      await srv.stop(3000);
      if (!process.env.OLVI_KEEP) fs.rmSync(work, { recursive: true, force: true });
    },
  };
}

// `opt.locale` gives the browser another language (the page must not care);
// `opt.viewport` another window size.
export async function openBrowser(opt = {}) {
  const exe = process.env.CHROMIUM || which('chromium') || which('chromium-browser');
  if (!exe) throw new Error('chromium not found: apt-get install -y chromium');
  const userDir = tmpdir('profile');
  const ctx = await chromium.launchPersistentContext(userDir, {
    executablePath: exe,
    headless: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport: opt.viewport || { width: 1500, height: 900 },
    locale: opt.locale || 'ro-RO',
    acceptDownloads: false,
  });
  const close = ctx.close.bind(ctx);
  ctx.close = async () => {
    await close();
    fs.rmSync(userDir, { recursive: true, force: true });
  };
  return ctx;
}

// A browser on the page of `srv`, once the tree shows folder `cod`;
// `opt` as openBrowser takes it.
export async function openPage(srv, cod = '01', opt = {}) {
  const ctx = await openBrowser(opt);
  const page = await ctx.newPage();
  await page.goto(srv.url);
  await folderRow(page, cod).waitFor();
  return { ctx, page };
}

export async function shot(page, name) {
  fs.mkdirSync(OUT, { recursive: true });
  // Messages would hide the view they report on.
  await page.evaluate(() => document.querySelectorAll('.mesaj').forEach((m) => m.remove()));
  await page.screenshot({ path: path.join(OUT, `${name}.png`) });
}

// qpdf's check and the page count of a PDF file.
export function qpdf(file) {
  execFileSync('qpdf', ['--check', file], { stdio: 'pipe' });
  return Number(execFileSync('qpdf', ['--show-npages', file]).toString().trim());
}

// ---- sample documents ----

export async function samplePdf(title, pages = 1) {
  const { PDFDocument, StandardFonts } = await import('@cantoo/pdf-lib');
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  for (let i = 0; i < pages; i++) {
    const p = doc.addPage([595, 842]);
    p.drawText(`${title} - pagina ${i + 1}`, { x: 60, y: 760, size: 18, font });
  }
  return Buffer.from(await doc.save());
}

// A real JPEG, encoded by the browser's canvas.
export async function sampleJpeg(page) {
  const b64 = await page.evaluate(() => {
    const c = document.createElement('canvas');
    c.width = 320;
    c.height = 200;
    const g = c.getContext('2d');
    g.fillStyle = '#c8dcf0';
    g.fillRect(0, 0, 320, 200);
    g.fillStyle = '#123';
    g.font = '24px sans-serif';
    g.fillText('Bon fiscal', 40, 100);
    return c.toDataURL('image/jpeg', 0.9).split(',')[1];
  });
  return Buffer.from(b64, 'base64');
}

export function listFiles(dir) {
  try {
    return fs.readdirSync(dir).sort();
  } catch {
    return [];
  }
}

// ---- page helpers shared by the tests ----

// A GET to the server, parameters encoded as the page encodes them.
export async function api(srv, route, params = {}) {
  const q = new URLSearchParams(params).toString().replace(/\+/g, '%20');
  return (await srv.fetch(`${srv.base}${route}${q ? `?${q}` : ''}`)).json();
}

// The messages area gets every success and every refusal text.
export async function expectMessage(page, text, timeout = 10000) {
  await page.locator('.mesaj', { hasText: text }).first().waitFor({ timeout });
}

// Earlier messages stay a few seconds; dropping them keeps each wait honest.
export async function clearMessages(page) {
  await page.evaluate(() => document.querySelectorAll('.mesaj').forEach((m) => m.remove()));
}

export async function waitFor(cond, what, ms = 10000) {
  for (let i = 0; i < ms / 100; i++) {
    const v = await cond();
    if (v) return v;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

export const folderRow = (page, cod) => page.locator(`[data-t=folder][data-cod="${cod}"]`);
export const treeDoc = (page, text) => page.locator('[data-t=act-arbore]', { hasText: text });

// Shows a folder in the centre (its "›" button; a click on the row only
// chooses it as the target).
export async function showFolder(page, cod) {
  await folderRow(page, cod).locator('[data-t=arata-folder]').click();
  await page.locator('[data-t=titlu-folder]', { hasText: cod }).waitFor();
}

// Saves a card through the API; the test fails when the server refuses.
export async function saveCard(srv, cale, fields) {
  const r = await api(srv, '/api/fisa/salveaza', { cale, ...fields });
  if (!r.ok) throw new Error(`card of ${cale} refused: ${r.motiv}`);
}

// A date `n` days from today, as the cards store it.
export function inDays(n) {
  const d = new Date();
  d.setDate(d.getDate() + n);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

// Unfolds a folder of the tree, when it is not unfolded already.
export async function unfold(page, cod) {
  const row = folderRow(page, cod);
  if ((await row.getAttribute('aria-expanded')) !== 'true') await row.locator('.sageata').click();
  await page.locator(`[data-t=folder][data-cod="${cod}"][aria-expanded=true]`).waitFor();
}

// A PDF whose words are in its text layer, with Romanian letters.
export async function textPdf(lines) {
  const { PDFDocument } = await import('@cantoo/pdf-lib');
  const fontkit = (await import('@cantoo/fontkit')).default;
  const doc = await PDFDocument.create();
  doc.registerFontkit(fontkit);
  const font = await doc.embedFont(fs.readFileSync(require.resolve('dejavu-fonts-ttf/ttf/DejaVuSans.ttf')));
  const p = doc.addPage([595, 842]);
  lines.forEach((l, i) => p.drawText(l, { x: 60, y: 760 - i * 24, size: 14, font }));
  return Buffer.from(await doc.save());
}
