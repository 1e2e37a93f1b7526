// Page-load benchmark: how soon the page is usable on a large cabinet, in
// headless Chromium (playwright-core from page/node_modules, Debian's
// chromium). "Usable" is the moment the tree's first rows are drawn and the
// page's main thread is free to take a click: measured in the page from
// the start of the navigation (performance.now()), as the first timer task
// that runs once a folder row exists.
//
//   node bench/pagina.mjs [--n 20000] [--rulari 10] [--lucru DIR]
//                         [--pagina NUME=olvi.html ...] [--tinta 500]
//
// Each page named (default: page/dist/olvi.html, after OLVI_BENCH_PAGINA
// as "inainte" when that names another build's olvi.html) is served by the same
// server binary (OLVI_BIN, default build/linux/olvi) on the same cabinet,
// made once by bench/genereaza.py in DIR (kept; default
// /tmp/olvi-bench-pagina). Every run is a fresh browser context (no cache);
// one warm-up run per page is not counted. The folder "ocr" beside a page
// (the text-reading engine) goes beside its server too, so the reading
// starts in the background as it does for a user. Also measured: the first click
// on a folder (until the next frame) and a document opened in the panel
// (until its card is drawn), and when the whole tree is held (the first
// folder's count is known: the page draws the top before it), when the
// desk's lists are first drawn and when its deadlines are (no longer said
// to be loading), and the longest task of the page's thread once it is
// usable, until half a second after the whole tree is held. The load
// average is printed before and after the runs.

import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startOlvi } from '../tools/proces.mjs';

const AICI = path.dirname(fileURLToPath(import.meta.url));
const REPO = path.join(AICI, '..');
const { chromium } = createRequire(path.join(REPO, 'page', 'package.json'))('playwright-core');

function argumente() {
  const a = { n: 20000, rulari: Number(process.env.OLVI_BENCH_RULARI || 10), lucru: '/tmp/olvi-bench-pagina', pagini: [], tinta: 500 };
  const v = process.argv.slice(2);
  for (let i = 0; i < v.length; i++) {
    const k = v[i];
    const x = v[++i];
    if (k === '--n') a.n = Number(x);
    else if (k === '--rulari') a.rulari = Number(x);
    else if (k === '--lucru') a.lucru = x;
    else if (k === '--tinta') a.tinta = Number(x);
    else if (k === '--pagina') {
      const [nume, fisier] = x.includes('=') ? x.split(/=(.*)/s) : ['pagina', x];
      a.pagini.push({ nume, fisier: path.resolve(fisier) });
    } else throw new Error(`unknown argument ${k}`);
  }
  if (!a.pagini.length) {
    if (process.env.OLVI_BENCH_PAGINA) a.pagini.push({ nume: 'inainte', fisier: path.resolve(process.env.OLVI_BENCH_PAGINA) });
    a.pagini.push({ nume: 'pagina', fisier: path.join(REPO, 'page', 'dist', 'olvi.html') });
  }
  return a;
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const d of (process.env.PATH || '').split(':')) {
    for (const n of ['chromium', 'chromium-browser']) {
      const p = path.join(d, n);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('chromium not found: apt-get install -y chromium');
}

// A server for one page: its own folder with the binary and that page.
async function pornesteServer(bin, pagina, cabinet, lucru) {
  const dir = fs.mkdtempSync(path.join(lucru, 'server-'));
  fs.copyFileSync(bin, path.join(dir, 'olvi'));
  fs.chmodSync(path.join(dir, 'olvi'), 0o755);
  fs.copyFileSync(pagina, path.join(dir, 'olvi.html'));
  // The text-reading engine's folder, as it ships beside the program.
  const ocr = path.join(path.dirname(pagina), 'ocr');
  if (fs.existsSync(path.join(ocr, 'motor.mjs'))) fs.symlinkSync(ocr, path.join(dir, 'ocr'), 'dir');
  // The launch key: node's requests carry its cookie, and each browser
  // context is given it before the page loads (no redirect is measured).
  const run = fs.mkdtempSync(path.join(lucru, 'run-'));
  const srv = await startOlvi(path.join(dir, 'olvi'), cabinet, {
    run,
    env: { OLVI_DESCHIDE: '/bin/true', OLVI_ALEGE: '/bin/false' },
  });
  return {
    base: srv.base,
    cheie: srv.key,
    async opreste() {
      await srv.stop();
      fs.rmSync(dir, { recursive: true, force: true });
      fs.rmSync(run, { recursive: true, force: true });
    },
  };
}

async function oRulare(browser, { base, cheie }) {
  const ctx = await browser.newContext({ viewport: { width: 1366, height: 768 }, locale: 'ro-RO' });
  await ctx.addCookies([{ name: 'olvi', value: cheie, url: base, httpOnly: true, sameSite: 'Strict' }]);
  // When the desk's lists are first drawn, and when its deadlines are (the
  // desk no longer says they are loading), checked every frame from the start.
  await ctx.addInitScript(() => {
    const t = (window.__olviBench = { masa: 0, termene: 0, sarcini: [] });
    // The main thread's long tasks (over 50 ms), as [start, length].
    new PerformanceObserver((l) => {
      for (const e of l.getEntries()) t.sarcini.push([e.startTime, e.duration]);
    }).observe({ type: 'longtask', buffered: true });
    const uita = () => {
      const masa = document.querySelector('[data-t=lista-completare]');
      if (masa && !t.masa) t.masa = performance.now();
      if (masa && !t.termene && !document.querySelector('[data-t=termene-se-incarca]')) t.termene = performance.now();
      if (!t.masa || !t.termene) requestAnimationFrame(uita);
    };
    requestAnimationFrame(uita);
  });
  const page = await ctx.newPage();
  await page.goto(base, { waitUntil: 'commit' });
  await page.waitForFunction(() => document.querySelector('[data-t=folder]'), null, { polling: 'raf', timeout: 60000 });
  const utilizabil = await page.evaluate(() => new Promise((r) => setTimeout(() => r(performance.now()), 0)));
  const nav = await page.evaluate(() => {
    const e = performance.getEntriesByType('navigation')[0];
    return { dcl: e.domContentLoadedEventEnd, raspuns: e.responseEnd };
  });
  // The first click on a folder, until the frame after it.
  const clic = await page.evaluate(() => {
    const r = document.querySelector('[data-t=folder] .nume');
    const t0 = performance.now();
    r.click();
    return new Promise((ok) => requestAnimationFrame(() => setTimeout(() => ok(performance.now() - t0), 0)));
  });
  // The whole tree held: the first folder's count is known.
  await page.waitForFunction(() => {
    const e = document.querySelector('[data-t=folder] .numar-acte');
    return e && e.textContent !== '…';
  }, null, { polling: 'raf', timeout: 120000 });
  const intreg = await page.evaluate(() => performance.now());
  await page.waitForFunction(() => window.__olviBench.masa && window.__olviBench.termene, null, { polling: 100, timeout: 120000 });
  // The longest task once usable, until half a second after the whole tree
  // is held: how long a click may wait while the rest comes.
  await page.waitForTimeout(500);
  const { masa, termene, sarcini } = await page.evaluate(() => window.__olviBench);
  const sarcina = Math.max(0, ...sarcini.filter(([s]) => s >= utilizabil).map(([, d]) => d));
  // A document opened in the panel, until its card is drawn.
  await page.getByRole('button', { name: 'Deschide tot' }).click();
  await page.locator('[data-t=act-arbore]').first().waitFor({ timeout: 120000 });
  const t0 = Date.now();
  await page.locator('[data-t=act-arbore] .nume').first().click();
  await page.waitForSelector('[data-t=fisa] #camp-den', { timeout: 60000 });
  const act = Date.now() - t0;
  await ctx.close();
  return { utilizabil, dcl: nav.dcl, raspuns: nav.raspuns, clic, intreg, act, masa, termene, sarcina };
}

const medie = (v) => v.reduce((a, b) => a + b, 0) / v.length;
const mediana = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function main() {
  const a = argumente();
  const bin = path.resolve(process.env.OLVI_BIN || path.join(REPO, 'build', 'linux', 'olvi'));
  if (!fs.existsSync(bin)) throw new Error(`${bin} missing: bash scripts/build.sh`);
  fs.mkdirSync(a.lucru, { recursive: true });
  const cabinet = path.join(a.lucru, `cabinet-${a.n}`);
  if (!fs.existsSync(cabinet)) execFileSync('python3', [path.join(AICI, 'genereaza.py'), cabinet, String(a.n)], { stdio: 'inherit' });
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  console.log(`N=${a.n}, ${a.rulari} runs per page, ${os.cpus().length} cores, ${os.cpus()[0].model}, load ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}`);
  const rezultate = [];
  try {
    for (const p of a.pagini) {
      const srv = await pornesteServer(bin, p.fisier, cabinet, a.lucru);
      try {
        await oRulare(browser, srv); // warm-up: fingerprints, disk cache
        const r = [];
        for (let i = 0; i < a.rulari; i++) r.push(await oRulare(browser, srv));
        rezultate.push({ p, r });
      } finally {
        await srv.opreste();
      }
    }
  } finally {
    await browser.close();
  }
  console.log(`load after the runs ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}`);
  const kib = (f) => `${Math.round(fs.statSync(f).size / 1024)} KiB`;
  for (const { p, r } of rezultate) {
    const u = r.map((x) => x.utilizabil);
    const ok = mediana(u) <= a.tinta ? 'DA' : 'NU';
    console.log(`\n${p.nume} (${kib(p.fisier)}, ${p.fisier})`);
    console.log(`  usable after navigation, ms (<= ${a.tinta}):  median ${mediana(u).toFixed(0)}  mean ${medie(u).toFixed(0)}  min ${Math.min(...u).toFixed(0)}  max ${Math.max(...u).toFixed(0)}  ${ok}`);
    console.log(`  page received (responseEnd), ms:          median ${mediana(r.map((x) => x.raspuns)).toFixed(0)}`);
    console.log(`  DOMContentLoaded, ms:                     median ${mediana(r.map((x) => x.dcl)).toFixed(0)}`);
    console.log(`  first click on a folder, ms:              median ${mediana(r.map((x) => x.clic)).toFixed(0)}`);
    console.log(`  whole tree held after navigation, ms:     median ${mediana(r.map((x) => x.intreg)).toFixed(0)}`);
    for (const [k, t] of [['masa', 'desk drawn'], ['termene', 'deadlines / warning drawn']]) {
      const v = r.map((x) => x[k]);
      console.log(`  ${(t + ' after navigation, ms:').padEnd(41)} median ${mediana(v).toFixed(0)}  min ${Math.min(...v).toFixed(0)}  max ${Math.max(...v).toFixed(0)}`);
    }
    const v = r.map((x) => x.sarcina);
    console.log(`  longest task once usable, ms:             median ${mediana(v).toFixed(0)}  min ${Math.min(...v).toFixed(0)}  max ${Math.max(...v).toFixed(0)}`);
    console.log(`  a document opened with its card, ms:      median ${mediana(r.map((x) => x.act)).toFixed(0)}`);
  }
}

await main();
