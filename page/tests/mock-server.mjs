// A stand-in for the OLVI program, used only while the real server binary is
// not built (OLVI_BIN unset): it answers the page's routes with the same
// members and reason texts, on a real cabinet folder, in a simplified way
// (cards kept by code or by content hash; no renumbering of dropped entries).
// Run as: node mock-server.mjs <cabinet-folder> <port>

import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import os from 'node:os';
import crypto from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(process.argv[2] || '.');
const PORT = Number(process.argv[3] || 8795);
const HERE = path.dirname(fileURLToPath(import.meta.url));
const PAGE = process.env.OLVI_PAGE || path.join(HERE, '..', 'dist', 'olvi.html');
const ACTE = path.join(ROOT, 'ACTE');
const MASA = path.join(ROOT, 'masa');
const ADUSE = path.join(MASA, 'aduse');
const STERS = path.join(ROOT, 'STERS');
const TEHNIC = path.join(ROOT, 'tehnic');
for (const d of [ACTE, MASA, ADUSE, STERS, TEHNIC]) fs.mkdirSync(d, { recursive: true });

const CAMPURI = ['den', 'tip', 'emit', 'data', 'exp', 'suma', 'moneda', 'prima', 'per', 'rate', 'cu', 'obs',
  'titular', 'principal', 'procent', 'impozit', 'constituit', 'luni', 'scadenta'];

// Registers, kept in files so a restart sees them.
const DATE = path.join(TEHNIC, 'mock-date.json');
const ADUS = path.join(TEHNIC, 'mock-aduse.json');
const PARAM = path.join(TEHNIC, 'parametri.txt');
const readJson = (f, d) => { try { return JSON.parse(fs.readFileSync(f, 'utf8')); } catch { return d; } };
let fise = readJson(DATE, {});
let aduse = readJson(ADUS, []);
const scrieFise = () => fs.writeFileSync(DATE, JSON.stringify(fise));
const scrieAduse = () => fs.writeFileSync(ADUS, JSON.stringify(aduse));

const full = (rel) => path.join(ROOT, ...rel.split('/'));
const exists = (p) => { try { fs.accessSync(p, fs.constants.R_OK); return true; } catch { return false; } };
const isDir = (p) => { try { return fs.statSync(p).isDirectory(); } catch { return false; } };
const areDate = (f) => !!f && CAMPURI.some((c) => f[c]);
const hash = (p) => crypto.createHash('sha1').update(fs.readFileSync(p)).digest('hex').slice(0, 16);

function safe(rel) {
  if (['GHID.pdf', 'PRIMUL_PAS.txt'].includes(rel)) return true;
  if (rel.startsWith('ACTE')) { if (rel.length > 4 && rel[4] !== '/') return false; }
  else if (!rel.startsWith('masa/')) return false;
  return !rel.includes('..') && !rel.includes('\\') && !rel.includes(':');
}

// Entry name grammar: "NN Name" folders, "YYYY" years, "NN - Name" documents.
function numar(name, folder) {
  if (folder && /^\d{4}$/.test(name)) return { n: Number(name), disp: name, an: true };
  const m = folder ? /^(\d{1,9}) (.*)$/.exec(name) : /^(\d{1,9}) - (.*)$/.exec(name);
  return m ? { n: Number(m[1]), disp: m[2], an: false } : { n: -1, disp: name, an: false };
}
const fmt = (n) => String(n).padStart(2, '0');
const cod = (parent, n) => (parent ? `${parent}.` : '') + fmt(n);

function lista(dir) {
  let names;
  try { names = fs.readdirSync(dir, { withFileTypes: true }); } catch { return []; }
  return names
    .filter((e) => !e.name.startsWith('.') && !e.name.startsWith('~'))
    .map((e) => ({ name: e.name, folder: e.isDirectory(), ...numar(e.name, e.isDirectory()) }))
    .sort((a, b) => (a.n < 0) - (b.n < 0) || a.n - b.n || (a.name < b.name ? -1 : 1));
}
const maxNum = (dir) => Math.max(0, ...lista(dir).filter((e) => !e.an && e.n >= 0).map((e) => e.n));

function dinCod(c) {
  let dir = ACTE;
  if (!c) return dir;
  for (const part of c.split('.')) {
    const e = lista(dir).find((x) => x.folder && x.n === Number(part));
    if (!e) return null;
    dir = path.join(dir, e.name);
  }
  return dir;
}

function codDinCale(rel, doc) {
  const parts = rel.split('/').slice(1);
  const out = [];
  for (let i = 0; i < parts.length; i++) {
    const x = numar(parts[i], !(doc && i === parts.length - 1));
    if (x.n < 0) return '';
    out.push(x.an ? String(x.n) : fmt(x.n));
  }
  return out.join('.');
}

function cheie(rel) {
  const ad = rel.startsWith('masa/aduse/') && aduse.find((a) => a.nume === rel.slice(11));
  if (ad && exists(full(ad.orig))) return cheie(ad.orig);
  if (rel.startsWith('ACTE/')) { const c = codDinCale(rel, true); if (c) return `C:${c}`; }
  const p = full(rel);
  if (isDir(p) || !exists(p)) return '';
  return `A:${hash(p)}`;
}

const cardOf = (rel) => { const k = cheie(rel); return k && areDate(fise[k]) ? fise[k] : null; };
const act = (cale, nume, c, f) => ({ cale, nume, cod: c, den: f ? f.den : '' });

function masa() {
  const completare = [], noi = [];
  for (const e of lista(MASA)) {
    if (e.folder) continue;
    const rel = `masa/${e.name}`;
    const f = cardOf(rel);
    (f ? noi : completare).push(act(rel, e.name, '', f));
  }
  const walk = (dir, rel, c) => {
    for (const e of lista(dir)) {
      const ec = e.n >= 0 ? (e.an ? (c ? `${c}.` : '') + e.n : cod(c, e.n)) : '';
      if (e.folder) { walk(path.join(dir, e.name), `${rel}/${e.name}`, ec); continue; }
      const r = `${rel}/${e.name}`;
      if (aduse.some((a) => a.orig === r)) continue;
      if (cardOf(r)) continue;
      completare.push(act(r, e.disp, ec, null));
    }
  };
  walk(ACTE, 'ACTE', '');
  aduse = aduse.filter((a) => exists(path.join(ADUSE, a.nume)));
  scrieAduse();
  const ad = aduse.map((a) => {
    const rel = `masa/aduse/${a.nume}`;
    const f = cardOf(rel);
    return { ...act(rel, a.nume, codDinCale(a.orig, true), f), orig: a.orig, lipsa: !exists(full(a.orig)) };
  });
  return { ok: true, completare, noi, aduse: ad };
}

function arbore(dir, rel, c, mode) {
  return lista(dir).filter((e) => e.folder && e.n >= 0).map((e) => {
    const ec = e.an ? (c ? `${c}.` : '') + e.n : cod(c, e.n);
    const d = path.join(dir, e.name), r = `${rel}/${e.name}`;
    const node = { cod: ec, nume: e.disp, cale: r, fisa: false, tip: '', c: arbore(d, r, ec, mode) };
    if (mode) {
      node.a = lista(d).filter((x) => !x.folder).map((x) => {
        const dr = `${r}/${x.name}`;
        const f = cardOf(dr);
        const o = { cale: dr, nume: x.disp, cod: x.n >= 0 ? cod(ec, x.n) : '', den: f ? f.den : '', exp: f ? f.exp : '' };
        if (mode === 2) o.f = Object.fromEntries(CAMPURI.map((k) => [k, f ? f[k] : '']));
        o.masa = aduse.some((a) => a.orig === dr);
        return o;
      });
    }
    return node;
  });
}

const muta = (k1, k2) => { if (k1 === k2) return; delete fise[k2]; if (fise[k1]) { fise[k2] = fise[k1]; delete fise[k1]; } };
const stamp = () => { const d = new Date(); const p = (n) => fmt(n); return `${d.getFullYear()}${p(d.getMonth() + 1)}${p(d.getDate())}-${p(d.getHours())}${p(d.getMinutes())}${p(d.getSeconds())}`; };
const laSters = (p) => { const t = path.join(STERS, `${stamp()} ${path.basename(p)}`); if (exists(t)) return false; fs.renameSync(p, t); return true; };
const curat = (n) => n.replace(/[\\/:*?"<>|\x00-\x1f]/g, '-').trim().replace(/\.+$/, '');
function liber(dir, name) {
  if (!exists(path.join(dir, name))) return path.join(dir, name);
  const i = name.lastIndexOf('.');
  const [b, x] = i > 0 ? [name.slice(0, i), name.slice(i)] : [name, ''];
  for (let k = 2; ; k++) { const p = path.join(dir, `${b} (${k})${x}`); if (!exists(p)) return p; }
}
const lines = (s) => { const out = []; for (const l of s.split('\n')) { if (!l) break; out.push(l); } return out; };
const numeBun = (n) => n && n.length <= 120 && !/[\\/:*?"<>|\x00-\x1f]/.test(n) && !/[. ]$/.test(n) && !n.startsWith(' ');

const routes = {
  '/api/versiune': () => ({ ok: true, versiune: 32, root: ROOT }),
  '/api/masa': () => masa(),
  '/api/structura': (q) => ({ ok: true, radacina: ACTE, arbore: arbore(ACTE, 'ACTE', '', Number(q.get('acte')?.[0]) || 0) }),
  '/api/fisa': (q) => {
    const rel = q.get('cale') || '';
    if (!safe(rel)) return { ok: false, motiv: 'cale nepermisa' };
    const k = cheie(rel);
    if (!k) return { ok: false, motiv: 'actul nu mai exista' };
    const f = fise[k];
    return { ok: true, folder: false, date: Object.fromEntries(CAMPURI.map((c) => [c, f ? f[c] : ''])), mostenit: null, de_la: '' };
  },
  '/api/fisa/salveaza': (q) => {
    const rel = q.get('cale') || '';
    if (!safe(rel)) return { ok: false, motiv: 'cale nepermisa' };
    const k = cheie(rel);
    if (!k) return { ok: false, motiv: 'actul nu mai exista' };
    const f = Object.fromEntries(CAMPURI.map((c) => [c, (q.get(c) || '').replace(/[\t\r\n]/g, ' ').trim().slice(0, 299)]));
    if (areDate(f)) fise[k] = f; else delete fise[k];
    scrieFise();
    return { ok: true };
  },
  '/api/salveaza': (q) => {
    const rel = q.get('cale') || '', sub = q.get('sub') || '';
    if (!safe(rel) || !rel.startsWith('masa/')) return { ok: false, motiv: 'se salveaza doar actele de pe masa' };
    if (!sub) return { ok: false, motiv: 'alege un folder din fiset' };
    const dir = dinCod(sub);
    if (!dir) return { ok: false, motiv: 'folderul ales nu mai exista - reimprospatati' };
    if (!exists(full(rel))) return { ok: false, motiv: 'actul nu mai e pe masa' };
    const row = rel.startsWith('masa/aduse/') ? aduse.find((a) => a.nume === rel.slice(11)) : null;
    const oldKey = cheie(rel);
    let n = maxNum(dir) + 1, src = path.basename(rel), suprascris = false, mutat = false, orig = null;
    if (row && exists(full(row.orig))) {
      orig = full(row.orig);
      src = path.basename(orig);
      const k = numar(src, false).n;
      if (codDinCale(row.orig.slice(0, row.orig.lastIndexOf('/')), false) === sub && k >= 0) { n = k; suprascris = true; } else mutat = true;
    }
    if (n > 99) return { ok: false, motiv: 'folderul are deja 99 de pozitii' };
    let nume = numar(src, false).n >= 0 ? numar(src, false).disp : src;
    const f = fise[oldKey];
    if (f && f.den) { const d = curat(f.den.slice(0, 150)); if (d) nume = d + (src.includes('.') ? src.slice(src.lastIndexOf('.')) : ''); }
    const dest = path.join(dir, `${fmt(n)} - ${nume}`);
    if (orig) { if (orig !== dest) fs.renameSync(orig, dest); fs.rmSync(full(rel), { force: true }); }
    else fs.renameSync(full(rel), dest);
    if (row) { aduse = aduse.filter((a) => a !== row); scrieAduse(); }
    if (oldKey) { muta(oldKey, `C:${sub}.${fmt(n)}`); scrieFise(); }
    return { ok: true, cod: `${sub}.${fmt(n)}`, suprascris, mutat };
  },
  '/api/muta': (q) => {
    const back = (q.get('inapoi') || '')[0] === '1', sub = q.get('sub') || '';
    const dir = back ? null : dinCod(sub);
    if (!back && !dir) return { ok: false, motiv: 'folderul ales nu mai exista - reimprospateaza' };
    const mutate = []; let rele = 0;
    for (const l of lines(q.get('cai') || '')) {
      let din = l, dest;
      if (back) { const i = l.indexOf('\t'); if (i < 0) { rele++; continue; } din = l.slice(0, i); dest = l.slice(i + 1); }
      if (!din.startsWith('ACTE/') || !safe(din) || aduse.some((a) => a.orig === din) || !exists(full(din)) || isDir(full(din))) { rele++; continue; }
      if (back) {
        if (!dest.startsWith('ACTE/') || !safe(dest) || exists(full(dest)) || !isDir(path.dirname(full(dest)))) { rele++; continue; }
        dest = full(dest);
      } else {
        if (codDinCale(din.slice(0, din.lastIndexOf('/')), false) === sub) continue;
        const m = maxNum(dir);
        if (m > 98) { rele++; continue; }
        const b = path.basename(din), x = numar(b, false);
        dest = path.join(dir, `${fmt(m + 1)} - ${x.n >= 0 ? x.disp : b}`);
      }
      const oc = codDinCale(din, true);
      fs.renameSync(full(din), dest);
      const la = 'ACTE' + dest.slice(ACTE.length).split(path.sep).join('/');
      const nc = codDinCale(la, true);
      if (nc) { if (oc) muta(`C:${oc}`, `C:${nc}`); else delete fise[`C:${nc}`]; }
      mutate.push({ din, la });
    }
    scrieFise();
    return { ok: true, mutate, rele };
  },
  '/api/adu': (q) => {
    let a = 0, deja = 0, gresite = 0;
    for (const l of lines(q.get('cai') || '')) {
      if (!l.startsWith('ACTE/') || !safe(l)) { gresite++; continue; }
      if (aduse.some((x) => x.orig === l)) { deja++; continue; }
      const p = full(l);
      if (isDir(p) || !exists(p)) { gresite++; continue; }
      const t = liber(ADUSE, path.basename(l));
      fs.copyFileSync(p, t);
      aduse.push({ nume: path.basename(t), orig: l });
      a++;
    }
    scrieAduse();
    return { ok: true, aduse: a, deja, gresite };
  },
  '/api/sterge': (q) => {
    const rel = q.get('cale') || '', pastrez = (q.get('pastrez') || '')[0] || '';
    if (!safe(rel) || rel === 'ACTE') return { ok: false, motiv: 'cale nepermisa' };
    const p = full(rel);
    if (isDir(p)) return { ok: false, motiv: 'folderele nu se sterg din aplicatie' };
    if (!exists(p)) return { ok: false, motiv: 'actul nu mai exista' };
    const row = rel.startsWith('masa/aduse/') ? aduse.find((a) => a.nume === rel.slice(11)) : null;
    if (!row) {
      if (pastrez === '2') return { ok: false, motiv: 'actul nu e adus din arhiva' };
      if (pastrez === '1') {
        const oc = rel.startsWith('ACTE/') ? codDinCale(rel, true) : '';
        const h = oc && fise[`C:${oc}`] ? hash(p) : '';
        if (!laSters(p)) return { ok: false, motiv: 'nu am putut muta actul (e deschis in alt program?)' };
        if (h) { muta(`C:${oc}`, `A:${h}`); scrieFise(); }
        return { ok: true };
      }
      delete fise[cheie(rel)]; scrieFise(); fs.rmSync(p);
      return { ok: true };
    }
    const op = full(row.orig);
    if (exists(op)) {
      if (pastrez === '1') {
        const oc = codDinCale(row.orig, true);
        const h = oc && fise[`C:${oc}`] ? hash(op) : '';
        if (!laSters(op)) return { ok: false, motiv: 'originalul e deschis in alt program' };
        if (h) { muta(`C:${oc}`, `A:${h}`); scrieFise(); }
      } else if (pastrez === '0') { delete fise[cheie(row.orig)]; scrieFise(); fs.rmSync(op); }
    } else if (pastrez === '0') { delete fise[cheie(rel)]; scrieFise(); }
    fs.rmSync(p, { force: true });
    aduse = aduse.filter((a) => a !== row); scrieAduse();
    return { ok: true };
  },
  '/api/structura/genereaza': (q) => {
    const sub = q.get('sub') || '';
    const base = dinCod(sub);
    if (!base) return { ok: false, motiv: 'folderul ales nu mai exista - reimprospatati structura' };
    let facute = 0;
    for (const l of (q.get('cai') || '').split('\n')) {
      let cur = base;
      for (const raw of l.split('/')) {
        const n = raw.slice(0, 255).trim();
        if (!n) continue;
        const stop = { ok: false, facute, motiv: 'nume de folder nepermis (fara \\ / : * ? " < > |, fara punct la sfarsit)', nume: n };
        if (!numeBun(n)) return stop;
        const e = lista(cur).find((x) => x.folder && x.n >= 0 && x.disp.toLowerCase() === n.toLowerCase());
        if (e) { cur = path.join(cur, e.name); continue; }
        const m = maxNum(cur);
        if (!/^\d{4}$/.test(n) && m > 98) return stop;
        cur = path.join(cur, /^\d{4}$/.test(n) ? n : `${fmt(m + 1)} ${n}`);
        fs.mkdirSync(cur);
        facute++;
      }
    }
    return { ok: true, facute };
  },
  '/api/structura/redenumeste': (q) => {
    const c = q.get('cod') || '', nume = (q.get('nume') || '').trim();
    if (!numeBun(nume)) return { ok: false, motiv: 'nume nepermis: fara \\ / : * ? " < > | si fara punct sau spatiu la sfarsit' };
    const p = c ? dinCod(c) : null;
    if (!p) return { ok: false, motiv: 'folderul nu mai exista - reimprospateaza' };
    const b = path.basename(p), m = /^(\d{1,9} )/.exec(b);
    const np = path.join(path.dirname(p), (m ? m[1] : '') + nume);
    if (np === p) return { ok: true, neschimbat: true };
    if (np.toLowerCase() !== p.toLowerCase() && exists(np)) return { ok: false, motiv: 'exista deja un folder cu numele asta acolo' };
    fs.renameSync(p, np);
    const o = 'ACTE' + p.slice(ACTE.length).split(path.sep).join('/') + '/', n = 'ACTE' + np.slice(ACTE.length).split(path.sep).join('/') + '/';
    for (const a of aduse) if (a.orig.startsWith(o)) a.orig = n + a.orig.slice(o.length);
    scrieAduse();
    return { ok: true };
  },
  '/api/structura/sterge_folder': (q) => {
    const c = q.get('cod') || '';
    const p = c ? dinCod(c) : null;
    if (!p) return { ok: false, motiv: 'folderul nu mai exista - reimprospateaza' };
    if (lista(p).length) return { ok: false, plin: true };
    fs.rmdirSync(p);
    return { ok: true };
  },
  '/api/discuri': () => ({ ok: true, discuri: (process.env.OLVI_DISCURI || `C|disc|Sistem|${ROOT}`).split(';').map((s) => {
    const [lit, tip, eticheta] = s.split('|');
    return { lit, tip, eticheta, liber_mb: 12345, olvi: lit === 'C' };
  }) }),
  '/api/salvare': (q) => {
    const lit = ((q.get('disc') || '')[0] || '').toUpperCase();
    if (!/[A-Z]/.test(lit)) return { ok: false, motiv: 'alege un disc' };
    const row = (process.env.OLVI_DISCURI || '').split(';').map((s) => s.split('|')).find((x) => x[0] === lit);
    const root = path.join(row ? row[3] : os.tmpdir(), 'OLVI_salvare');
    const d = new Date();
    const unde = path.join(root, `${d.getFullYear()}-${fmt(d.getMonth() + 1)}-${fmt(d.getDate())} ${fmt(d.getHours())}.${fmt(d.getMinutes())}`);
    let fisiere = 0, bytes = 0;
    const copy = (s, t) => { fs.mkdirSync(t, { recursive: true }); for (const e of fs.readdirSync(s, { withFileTypes: true })) { const a = path.join(s, e.name), b = path.join(t, e.name); if (e.isDirectory()) copy(a, b); else { fs.copyFileSync(a, b); fisiere++; bytes += fs.statSync(a).size; } } };
    for (const n of ['ACTE', 'tehnic', 'masa']) copy(path.join(ROOT, n), path.join(unde, n));
    return { ok: true, unde, fisiere, mb: Number((bytes / 1048576).toFixed(1)) };
  },
  '/api/telefon': (q) => {
    const rel = q.get('cale') || '';
    if (!safe(rel)) return { ok: false, motiv: 'cale nepermisa' };
    const dir = path.join(ROOT, 'Pentru telefon'); fs.mkdirSync(dir, { recursive: true });
    const b = path.basename(rel), x = numar(b, false), t = path.join(dir, x.n >= 0 ? x.disp : b);
    const exista = exists(t); fs.rmSync(t, { force: true });
    try { fs.copyFileSync(full(rel), t); } catch { return { ok: false, motiv: 'copia nu s-a putut face' }; }
    return { ok: true, folder: dir, nume: path.basename(t), exista };
  },
  '/api/deschide': (q) => (safe(q.get('cale') || '') ? { ok: true } : { ok: false, motiv: 'cale nepermisa' }),
  '/api/exporta': () => ({ ok: false, anulat: true }),
  '/api/parametri': () => params(null),
  '/api/parametri/salveaza': (q) => params(q),
};

function params(q) {
  const v = { curs: '', impozit: '', rapid: '' };
  try { for (const l of fs.readFileSync(PARAM, 'utf8').split('\n')) { const i = l.indexOf('='); if (i > 0 && l.slice(0, i) in v) v[l.slice(0, i)] = l.slice(i + 1); } } catch { /* none yet */ }
  if (q) {
    for (const k of Object.keys(v)) if (q.has(k)) v[k] = q.get(k).replace(/[\t\r\n]/g, ' ').trim().replace(/=/g, ' ').slice(0, 255);
    fs.writeFileSync(PARAM, Object.entries(v).map(([k, x]) => `${k}=${x}\n`).join(''));
  }
  return { ok: true, ...v };
}

const isPdf = (b) => b.length >= 8 && b.subarray(0, 5).toString('latin1') === '%PDF-';
const posts = {
  '/api/pdfunic': (q, body) => {
    if (!isPdf(body)) return { ok: false, motiv: 'PDF-ul nu a ajuns intreg la olvi.exe' };
    const cai = lines(q.get('bucati') || '').slice(0, 200);
    if (!cai.length) return { ok: false, motiv: 'tava e goala' };
    for (const c of cai) {
      if (!safe(c) || !c.startsWith('masa/') || c.slice(5).includes('/')) return { ok: false, motiv: 'se unesc doar actele de pe masa' };
      if (!exists(full(c))) return { ok: false, motiv: 'un act din tava nu mai e pe masa - reimprospateaza' };
    }
    const nume = curat(q.get('nume') || '') || 'PDF unic';
    let t = path.join(MASA, `${nume}.pdf`);
    for (let k = 2; exists(t); k++) t = path.join(MASA, `${nume} (${k}).pdf`);
    fs.writeFileSync(t, body);
    const nk = `A:${hash(t)}`;
    for (const c of cai) { const f = fise[cheie(c)]; if (areDate(f)) { fise[nk] = { ...f }; scrieFise(); break; } }
    let nemutate = 0;
    for (const c of cai) if (!laSters(full(c))) nemutate++;
    return { ok: true, cale: `masa/${path.basename(t)}`, nemutate };
  },
  '/api/importa': (q, body) => {
    const nume = curat(q.get('nume') || '');
    if (!nume) return { ok: false, motiv: 'fisier fara nume' };
    const t = liber(MASA, nume);
    fs.writeFileSync(t, body);
    return { ok: true, nume: path.basename(t) };
  },
  '/api/pdflista': (q, body) => {
    let nume = curat(q.get('nume') || '');
    if (!isPdf(body) || !nume) return { ok: false, motiv: 'PDF-ul nu a ajuns intreg la olvi.exe' };
    if (!nume.toLowerCase().endsWith('.pdf')) nume += '.pdf';
    const dir = path.join(os.tmpdir(), 'OLVI liste'); fs.mkdirSync(dir, { recursive: true });
    const t = path.join(dir, nume);
    fs.writeFileSync(t, body);
    const cmd = (process.env.OLVI_DESCHIDE || '').split(/\s+/).filter(Boolean);
    if (cmd.length) execFileSync(cmd[0], [...cmd.slice(1), t]);
    return { ok: true };
  },
};

const server = http.createServer((req, res) => {
  const u = new URL(req.url, 'http://127.0.0.1');
  const send = (code, type, data) => { res.writeHead(code, { 'Content-Type': type, 'Cache-Control': 'no-store', Connection: 'close' }); res.end(data); };
  const json = (o) => send(200, 'application/json; charset=utf-8', JSON.stringify(o));
  if (req.method === 'POST') {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => { const h = posts[u.pathname]; json(h ? h(u.searchParams, Buffer.concat(chunks)) : { ok: false, motiv: 'cerere necunoscuta' }); });
    return;
  }
  if (u.pathname === '/' || u.pathname === '/olvi.html') return send(200, 'text/html; charset=utf-8', fs.readFileSync(PAGE));
  if (u.pathname === '/api/iesire') { json({ ok: true }); server.close(); setTimeout(() => process.exit(0), 50); return; }
  if (u.pathname === '/api/fisier') {
    const rel = u.searchParams.get('cale') || '';
    if (!safe(rel) || isDir(full(rel)) || !exists(full(rel))) return send(404, 'text/plain', '?');
    const ext = rel.slice(rel.lastIndexOf('.') + 1).toLowerCase();
    const types = { pdf: 'application/pdf', jpg: 'image/jpeg', jpeg: 'image/jpeg', png: 'image/png', gif: 'image/gif', txt: 'text/plain; charset=utf-8' };
    return send(200, types[ext] || 'application/octet-stream', fs.readFileSync(full(rel)));
  }
  const h = routes[u.pathname];
  if (!h) return send(404, 'text/plain', '?');
  try { json(h(u.searchParams)); } catch (e) { json({ ok: false, motiv: `mock: ${e.message}` }); }
});
server.listen(PORT, '127.0.0.1', () => console.log(`mock OLVI on 127.0.0.1:${PORT}, cabinet ${ROOT}`));
