// The documents' text, measured: OCR and text-layer reading in the page
// (pages per minute), and a cabinet of 20,000 documents with their texts:
// the size of tehnic/texte, the server's answers over it, and the page's
// search over it (load, index, and the time from a typed query to the
// results drawn). Runs the real server (build/linux/olvi, with the engine
// folder beside it) and Debian's Chromium; everything on 127.0.0.1.
//
//   node bench/texte.mjs [N] [PAGINI]     (N documents, default 20000;
//                                          PAGINI scanned pages, default 12)
// Needs page/node_modules (npm ci) and a built page (npm run build).
// OLVI_BENCH_PAGINA names another olvi.html to serve (an older build).

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { startOlvi } from '../tools/proces.mjs';

const AICI = path.dirname(fileURLToPath(import.meta.url));
const PAGE = path.join(AICI, '..', 'page');
const require = createRequire(path.join(PAGE, 'package.json'));
const { chromium } = require('playwright-core');
const BIN = path.join(AICI, '..', 'build', 'linux', 'olvi');
const N = Number(process.argv[2] || 20000);
const PAGINI = Number(process.argv[3] || 12);
const WORK = fs.mkdtempSync(path.join(os.tmpdir(), 'olvi-bench-texte-'));

// ---------------------------------------------------------------- helpers

const FNV_START = 0x14650fb0739d0383n;
const FNV_PRIM = 0x100000001b3n;
const MASCA = (1n << 64n) - 1n;
function fnv(buf) {
  let h = FNV_START;
  for (const b of buf) h = ((h ^ BigInt(b)) * FNV_PRIM) & MASCA;
  return h.toString(16).padStart(16, '0');
}

// A deterministic random source.
function rnd(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 4294967296;
  };
}

const CUVINTE = (
  'contract factură chitanță adeverință certificat poliță asigurare credit bancă dobândă rată sumă lei euro plată ' +
  'scadență termen data emiterii valabil până la semnătura ștampila beneficiar furnizor client cod fiscal adresă ' +
  'strada numărul județul Brașov București Cluj Iași Timișoara sector apartament bloc scara etaj proprietar chiriaș ' +
  'închiriere vânzare cumpărare autoturism înmatriculare număr serie șasiu motor asigurat despăgubire daune ' +
  'sănătate medic spital trimitere rețetă analize diagnostic tratament școala gimnazială elev clasa părinte ' +
  'impozit taxă locală primăria declarație venit salariu angajator contract de muncă concediu pensie ' +
  'energie electrică gaze naturale apă canal consum index contor abonament internet telefon televiziune ' +
  'garanție produs service reparație înlocuire termen de garanție luni ani obligații drepturi părțile ' +
  'prezentul se încheie astăzi între subsemnatul domiciliat în legitimat cu buletin seria eliberat de ' +
  'și în cu pe la de din pentru care este sunt a fost au fost vor fi conform art alin lit prevederilor legii'
).split(' ');

function text(r, cuvinte) {
  const out = [];
  for (let i = 0; i < cuvinte; i++) {
    const x = r();
    if (x < 0.06) out.push(String(Math.floor(r() * 100000)));
    else if (x < 0.09) out.push(`RO${Math.floor(r() * 1e8)}`);
    else out.push(CUVINTE[Math.floor(r() * CUVINTE.length)]);
  }
  return out.join(' ');
}

const servere = [];
async function porneste(root, port) {
  const dir = path.join(WORK, `bin-${port}`);
  fs.mkdirSync(dir);
  fs.copyFileSync(BIN, path.join(dir, 'olvi'));
  fs.chmodSync(path.join(dir, 'olvi'), 0o755);
  fs.copyFileSync(process.env.OLVI_BENCH_PAGINA || path.join(PAGE, 'dist', 'olvi.html'), path.join(dir, 'olvi.html'));
  fs.symlinkSync(path.join(PAGE, 'dist', 'ocr'), path.join(dir, 'ocr'), 'dir');
  // The launch key: node's requests carry its cookie; a page is given it
  // before it loads (no redirect is measured).
  const run = path.join(WORK, `run-${port}`);
  fs.mkdirSync(run, { mode: 0o700 });
  const srv = await startOlvi(path.join(dir, 'olvi'), root, { port, run });
  servere.push(srv);
  const { base, key: cheie } = srv;
  return {
    base,
    fetch: srv.fetch,
    async deschide(page) {
      await page.context().addCookies([{ name: 'olvi', value: cheie, url: base, httpOnly: true, sameSite: 'Strict' }]);
      await page.goto(base);
    },
    stop: () => srv.stop(),
  };
}

async function timp(f, runs = 5) {
  const t = [];
  for (let i = 0; i < runs; i++) {
    const a = performance.now();
    await f();
    t.push(performance.now() - a);
  }
  t.sort((a, b) => a - b);
  return t[Math.floor(t.length / 2)];
}

const rezultate = [];
const spune = (ce, cat) => {
  rezultate.push([ce, cat]);
  console.log(`${ce.padEnd(70)} ${cat}`);
};

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--disable-gpu', '--enable-precise-memory-info', '--js-flags=--expose-gc'],
});

// ---------------------------------------------------------------- reading speed

async function viteza() {
  const root = path.join(WORK, 'citire');
  fs.mkdirSync(path.join(root, 'masa'), { recursive: true });
  fs.mkdirSync(path.join(root, 'ACTE'), { recursive: true });
  const p0 = await browser.newPage();
  const r = rnd(3);
  // Full A4 pages at 300 dpi, 40 lines of 11-point print each.
  for (let i = 0; i < PAGINI; i++) {
    const linii = Array.from({ length: 40 }, () => text(r, 9));
    const b64 = await p0.evaluate((linii) => {
      const c = document.createElement('canvas');
      c.width = 2480;
      c.height = 3508;
      const g = c.getContext('2d');
      g.fillStyle = '#fff';
      g.fillRect(0, 0, c.width, c.height);
      g.fillStyle = '#111';
      g.font = '46px "DejaVu Serif", serif';
      linii.forEach((l, k) => g.fillText(l, 200, 300 + k * 76));
      return c.toDataURL('image/jpeg', 0.85).split(',')[1];
    }, linii);
    fs.writeFileSync(path.join(root, 'masa', `Scan ${String(i).padStart(3, '0')}.jpg`), Buffer.from(b64, 'base64'));
  }
  await p0.close();
  // Text-layer PDFs of one page each.
  const { PDFDocument, StandardFonts } = require('@cantoo/pdf-lib');
  for (let i = 0; i < 60; i++) {
    const d = await PDFDocument.create();
    const f = await d.embedFont(StandardFonts.Helvetica);
    const p = d.addPage([595, 842]);
    for (let k = 0; k < 40; k++) p.drawText(`Contract ${i} rand ${k} chiria lunara se plateste in lei`, { x: 50, y: 800 - k * 18, size: 11, font: f });
    fs.writeFileSync(path.join(root, 'masa', `Text ${String(i).padStart(3, '0')}.pdf`), Buffer.from(await d.save()));
  }
  const s = await porneste(root, 18951);
  const page = await browser.newPage();
  const randuri = () => {
    const dir = path.join(root, 'tehnic', 'texte');
    return fs.existsSync(dir) ? fs.readdirSync(dir).flatMap((n) => fs.readFileSync(path.join(dir, n), 'utf8').split('\n').filter(Boolean)) : [];
  };
  const fel = (f) => randuri().filter((x) => x.split('\t')[1] === f).length;
  await s.deschide(page);
  // The desk is read in name order: the scans ("Scan ...") first, then
  // the PDFs ("Text ...").
  const start = Date.now();
  let gataOcr = 0;
  for (;;) {
    if (!gataOcr && fel('ocr') >= PAGINI) gataOcr = Date.now();
    if (gataOcr && fel('strat') >= 60) break;
    if (Date.now() - start > 30 * 60000) throw new Error('reading took over 30 minutes');
    await new Promise((r) => setTimeout(r, 50));
  }
  const gataPdf = Date.now();
  spune(`OCR: ${PAGINI} pagini A4 scanate (300 dpi, 40 de randuri), pagini/minut`, ((PAGINI * 60000) / (gataOcr - start)).toFixed(1));
  spune('PDF cu strat de text: 60 de pagini, pagini/minut', ((60 * 60000) / Math.max(1, gataPdf - gataOcr)).toFixed(0));
  await page.close();
  await s.stop();
}

// ---------------------------------------------------------------- 20,000 documents

// A word only the i-th text has: "qq" and four letters.
const semn = (i) => `qq${[3, 2, 1, 0].map((k) => String.fromCharCode(97 + (Math.floor(i / 26 ** k) % 26))).join('')}`;

async function cabinet() {
  const root = path.join(WORK, 'mare');
  const r = rnd(1);
  const amp = [];
  fs.mkdirSync(path.join(root, 'masa'), { recursive: true });
  let cate = 0;
  // Ten sub-folders a category, more where 99 categories of ten cannot
  // hold N.
  const subfoldere = Math.max(10, Math.ceil(N / (99 * 99)));
  for (let c = 1; c <= 99 && cate < N; c++) {
    for (let sf = 1; sf <= subfoldere && cate < N; sf++) {
      const dir = path.join(root, 'ACTE', `${String(c).padStart(2, '0')} Categoria ${c}`, `${String(sf).padStart(2, '0')} Dosar ${sf}`);
      fs.mkdirSync(dir, { recursive: true });
      for (let k = 1; k <= 99 && cate < N; k++, cate++) {
        const b = Buffer.from(`%PDF-1.4 document ${cate} ${'x'.repeat(200)}`);
        fs.writeFileSync(path.join(dir, `${String(k).padStart(2, '0')} - Act ${cate}.pdf`), b);
        amp.push(fnv(b));
      }
    }
  }
  // Texts: most a page (about 2,500 letters), one in ten three to eight pages.
  const parti = new Map();
  let litere = 0;
  for (let i = 0; i < amp.length; i++) {
    const lung = r() < 0.1 ? 1200 + Math.floor(r() * 2000) : 250 + Math.floor(r() * 300);
    const t = `Actul ${semn(i)} ` + text(r, lung);
    litere += t.length;
    const p = amp[i].slice(0, 2);
    if (!parti.has(p)) parti.set(p, []);
    parti.get(p).push(`${amp[i]}\tocr\t${t}\n`);
  }
  fs.mkdirSync(path.join(root, 'tehnic', 'texte'), { recursive: true });
  let octeti = 0;
  for (const [p, l] of parti) {
    const s = l.join('');
    octeti += Buffer.byteLength(s);
    fs.writeFileSync(path.join(root, 'tehnic', 'texte', `${p}.txt`), s);
  }
  spune(`tehnic/texte pentru ${amp.length} acte (${(litere / amp.length).toFixed(0)} caractere/act in medie), MiB`, (octeti / 1048576).toFixed(1));
  spune('  cea mai mare parte a lui, KiB', (Math.max(...[...parti.values()].map((l) => Buffer.byteLength(l.join('')))) / 1024).toFixed(0));

  const s = await porneste(root, 18952);
  const prima = performance.now();
  for (;;) {
    const a = await (await s.fetch(`${s.base}/api/texte/acte`)).json();
    if (a.complet) break;
  }
  spune(`/api/texte/acte N=${amp.length}, prima oara (calculeaza amprentele), ms`, (performance.now() - prima).toFixed(0));
  spune(`/api/texte/acte N=${amp.length}, apoi (amprente stiute), ms (mediana)`, (await timp(() => s.fetch(`${s.base}/api/texte/acte`).then((x) => x.arrayBuffer()))).toFixed(0));
  let marime = 0;
  spune(`/api/texte N=${amp.length} (toate textele), ms (mediana)`, (await timp(async () => { marime = (await (await s.fetch(`${s.base}/api/texte`)).arrayBuffer()).byteLength; })).toFixed(0));
  spune('  raspunsul, MiB', (marime / 1048576).toFixed(1));
  // Saving one more text rewrites one part only.
  fs.writeFileSync(path.join(root, 'masa', 'Nou.jpg'), 'imagine noua');
  const nou = fnv(Buffer.from('imagine noua'));
  const corp = Buffer.from(text(r, 400));
  spune('POST /api/texte/salveaza cu registrul plin, ms (mediana)', (await timp(() => s.fetch(`${s.base}/api/texte/salveaza?cale=masa%2FNou.jpg&fel=ocr&amprenta=${nou}`, { method: 'POST', body: corp }).then((x) => x.json()))).toFixed(1));

  // The page: load, then queries typed into the search box.
  const page = await browser.newPage({ viewport: { width: 1500, height: 900 } });
  // The longest task on the page's main thread and the peak of its heap
  // (sampled) while the texts load and go into the index.
  await page.addInitScript(() => {
    const m = { lung: 0, varf: 0, peste50: [] };
    globalThis.__masura = m;
    new PerformanceObserver((l) => {
      for (const e of l.getEntries()) {
        m.lung = Math.max(m.lung, e.duration);
        if (e.duration > 50) m.peste50.push(`${e.startTime.toFixed(0)}+${e.duration.toFixed(0)}`);
      }
    }).observe({ type: 'longtask', buffered: true });
    setInterval(() => {
      m.varf = Math.max(m.varf, performance.memory?.usedJSHeapSize ?? 0);
    }, 50);
  });
  const t0 = performance.now();
  await s.deschide(page);
  await page.waitForSelector('[data-t=folder]');
  const arbore = performance.now();
  // Ready when a word of the last text finds it.
  await page.fill('[data-t=cauta]', semn(amp.length - 1));
  await page.waitForFunction(() => document.querySelector('[data-t=numar-gasite]')?.textContent?.startsWith('1 act'), null, { timeout: 300000 });
  const gata = performance.now();
  spune(`pagina N=${amp.length}: pana la arbore, ms`, (arbore - t0).toFixed(0));
  spune(`pagina N=${amp.length}: pana cand cauta in tot textul (incarcare + index), ms`, (gata - t0).toFixed(0));
  const m = await page.evaluate(() => globalThis.__masura);
  spune(`  cea mai lunga sarcina a firului paginii pana atunci, ms`, m.lung.toFixed(0));
  const cereri = await page.evaluate(() => performance.getEntriesByType('resource').filter((e) => e.name.includes('/api/')).map((e) => `${new URL(e.name).pathname}@${e.startTime.toFixed(0)}-${e.responseEnd.toFixed(0)}`).join(' '));
  console.log('  (cererile paginii: ' + cereri + ')');
  spune(`  sarcinile de peste 50 ms (inceput+durata, ms de la navigare)`, m.peste50.join(' ') || '-');
  spune(`  varful memoriei JavaScript a firului paginii pana atunci, MiB`, (m.varf / 1048576).toFixed(0));
  const mem = await page.evaluate(() => {
    globalThis.gc?.();
    return performance.memory?.usedJSHeapSize ?? 0;
  });
  spune('  memoria JavaScript a paginii dupa index, MiB', (mem / 1048576).toFixed(0));
  const intrebari = ['sanatate', 'contract inchiriere', 'brasov', 'RO1234', 'ani', 'energie electrica consum', 'scadenta 2024', semn(12345), 'chi', 'zzzz'];
  const ms = [];
  // Each query timed from its input event to its results drawn: at once
  // where the search runs in the input event, else when the worker's
  // answer is drawn.
  const intreaba = (q, gol) =>
    page.evaluate(
      ({ q, gol }) =>
        new Promise((ok) => {
          const el = document.querySelector('[data-t=cauta]');
          if (gol) {
            el.value = '';
            el.dispatchEvent(new Event('input'));
          }
          const a = performance.now();
          el.value = q;
          el.dispatchEvent(new Event('input'));
          const gata = () => {
            const n = document.querySelector('[data-t=numar-gasite]');
            if (!n) return false;
            ok([performance.now() - a, n.textContent]);
            return true;
          };
          if (gata()) return;
          const o = new MutationObserver(() => gata() && o.disconnect());
          o.observe(document.body, { childList: true, subtree: true });
        }),
      { q, gol },
    );
  for (const q of intrebari) {
    const t = await intreaba(q, false);
    const again = [];
    for (let i = 0; i < 5; i++) again.push((await intreaba(q, true))[0]);
    again.sort((a, b) => a - b);
    ms.push(again[2]);
    spune(`  cautare "${q}" (${t[1]}), ms (mediana din 5)`, again[2].toFixed(1));
  }
  ms.sort((a, b) => a - b);
  spune(`cautare N=${amp.length}: cea mai lunga din ${intrebari.length}, ms`, ms[ms.length - 1].toFixed(1));
  await page.close();
  await s.stop();
}

try {
  if (PAGINI > 0) await viteza();
  await cabinet();
} finally {
  for (const c of servere) c.kill();
  await browser.close();
  if (!process.env.OLVI_BENCH_PASTREAZA) fs.rmSync(WORK, { recursive: true, force: true });
}
