// Reading the documents' text in the background while the page is open.
// The engine comes from the folder "ocr" beside the program; without it
// the page works as before and search covers the cards and the texts read
// earlier. Documents are read one at a time, desk documents first, and
// each text is saved into the cabinet as soon as it is read, so stopping
// (the pause button, closing the window, a crash) loses nothing but the
// document in hand. A quiet line says how far it got.

import { Refused, fetchBytes, get, post } from './api';
import type { Answer } from './api';
import { motivRo } from './texte';
import { h } from './ui';
import { AMPRENTE, TEXTE, curata, pregatesteTabele } from './textindex';
import type * as Motor from './ocr/motor';

const RUTA_MOTOR = '/ocr/motor.mjs';
const CHEIE_OPRIT = 'olvi.citire.oprita';
// The register keeps this many bytes of a text (cabinet/texte.h).
const MAX_TEXT = 512 * 1024;
// While the cabinet's listing has fingerprints still to compute, it is
// asked again after this long.
const PAUZA_LISTARE_MS = 1000;

interface DeCitit {
  cale: string;
  amp: string;
}

const st = {
  motor: undefined as typeof Motor | null | undefined, // null: the folder is missing
  texte: false, // the stored texts are loaded
  coada: [] as DeCitit[],
  citite: 0,
  oprita: localStorage.getItem(CHEIE_OPRIT) === '1',
  lucreaza: false,
  eroare: '',
  listare: null as Promise<void> | null,
  inca: false, // listing again once the one in flight ends
  necunoscute: 0, // documents whose fingerprint the cabinet has not computed yet
  nor: 0, // documents only in the cloud: reading them would download them, so they are left
  esuat: '', // the content whose reading failed last; failing again, it is given up
  inNor: new Set<string>(), // paths only in the cloud
};

// Set by main.ts: what to redraw when texts arrive (the search results).
export const dupaText = { cheama: () => {} };

const linie = h('div', { class: 'citire', 'data-t': 'citire', role: 'status', 'aria-live': 'polite' });

export function linieCitire(): HTMLElement {
  return linie;
}

// Without splitting the path: the list of what search cannot read asks
// this of every document at every query.
function extensie(cale: string): string {
  const p = cale.lastIndexOf('.');
  return p < 0 || p < cale.lastIndexOf('/') ? '' : cale.slice(p + 1).toLowerCase();
}

// Until the engine is loaded, the types it reads are known here too.
const SE_CITESC = ['pdf', 'txt', 'jpg', 'jpeg', 'png', 'gif', 'bmp', 'webp', 'heic', 'heif', 'tif', 'tiff'];

// "1 act", "2 acte", "20 de acte", "101 acte": Romanian puts "de" before
// the plural from 20 on, unless the last two digits are 01 to 19.
export function nrActe(n: number): string {
  if (n === 1) return '1 act';
  const r = n % 100;
  return `${n.toLocaleString('ro-RO')} ${n >= 20 && (r === 0 || r >= 20) ? 'de ' : ''}acte`;
}

// What the search says of the text: "" when every document's text is
// there, else why some are missing.
export function stareText(): string {
  const lipsa = st.coada.length + st.necunoscute;
  if (!st.texte) return 'Textul actelor lipsește: se caută doar în fișe.';
  const nor = st.nor ? ` ${st.nor === 1 ? '1 act e' : `${nrActe(st.nor)} sunt`} doar în cloud: textul lor nu se citește.` : '';
  if (!lipsa) return nor.trim();
  if (st.motor === null)
    return 'Textul actelor necitite lipsește (folderul ocr nu e lângă olvi.exe): se caută în fișe și în textul citit deja.';
  return `Încă necitite: ${nrActe(lipsa)}; se caută în fișe și în textul citit deja.${nor}`;
}

function deseneaza(): void {
  const total = st.citite + st.coada.length;
  const parti: (Node | string)[] = [];
  if (st.motor === null && st.coada.length) {
    const n = st.coada.length;
    parti.push(`${n === 1 ? 'Textul unui act' : `Textul a ${nrActe(n)}`} nu se poate citi: lipsește folderul ocr de lângă olvi.exe.`);
  } else if (st.eroare) {
    parti.push(`Citirea textului s-a oprit: ${st.eroare}. `, buton('Reîncearcă', () => continua()));
  } else if (st.coada.length && st.oprita && st.lucreaza) {
    // The document in hand is finished and saved first.
    parti.push(`Se citește textul: ${st.citite} din ${total}; se oprește după actul acesta.`);
  } else if (st.coada.length && st.oprita) {
    parti.push(`Citirea textului e oprită: ${st.citite} din ${total}. `, buton('Continuă', () => continua()));
  } else if (st.coada.length) {
    parti.push(`Se citește textul: ${st.citite} din ${total} `, buton('Pauză', () => opreste()));
  }
  linie.replaceChildren(...parti);
  linie.hidden = !parti.length;
}

function buton(text: string, f: () => void): HTMLElement {
  return h('button', { class: 'mic', 'data-t': 'citire-buton', onclick: f }, text);
}

export function opreste(): void {
  st.oprita = true;
  localStorage.setItem(CHEIE_OPRIT, '1');
  deseneaza();
}

export function continua(): void {
  st.oprita = false;
  st.eroare = '';
  localStorage.removeItem(CHEIE_OPRIT);
  deseneaza();
  void bucla();
}

async function motor(): Promise<typeof Motor | null> {
  if (st.motor === undefined) {
    try {
      st.motor = (await import(/* @vite-ignore */ RUTA_MOTOR)) as typeof Motor;
    } catch {
      st.motor = null;
    }
  }
  return st.motor;
}

// Indexing gives the page back this often, so it answers while the texts
// of a large cabinet go in.
const FELIE_MS = 25;

// The stored texts are fetched and parsed in a worker: parsing the whole
// answer at once (tens of MB for a large cabinet) would hold the page for
// seconds. The worker hands them over in lots, the next one only when the
// page asks, so the page never holds more than one lot besides its index;
// it ends, and its memory goes, once the last lot is given.
const LOT = 256 * 1024; // units of text in one lot
const COD_INCARCARE = `
let texte = null, i = 0;
const lot = () => {
  const l = [];
  let n = 0;
  for (; i < texte.length && n < ${LOT}; i++) {
    const x = texte[i];
    texte[i] = null;
    l.push(x.amprenta, x.fel, x.text);
    n += x.text.length + 64;
  }
  postMessage({ lot: l, gata: i >= texte.length });
};
onmessage = async (e) => {
  if (texte) return lot();
  try {
    const r = await fetch(e.data, { cache: 'no-store' });
    const s = await r.text();
    let a;
    try { a = JSON.parse(s); } catch { a = { ok: false, motiv: 'răspuns neînțeles de la OLVI (' + r.status + ')' }; }
    if (!a.ok || !Array.isArray(a.texte)) return postMessage({ refuz: a });
    texte = a.texte;
    lot();
  } catch {
    postMessage({ refuz: { ok: false, motiv: 'OLVI nu răspunde (programul e pornit?)' } });
  }
};
`;

interface Lot {
  lot?: string[]; // fingerprint, how it was read, text; again and again
  gata?: boolean;
  refuz?: Answer;
}

// Puts the texts into the index, giving the page back every FELIE_MS.
async function puneFelii(lot: string[]): Promise<void> {
  for (let i = 0; i < lot.length; ) {
    const pana = performance.now() + FELIE_MS;
    for (; i < lot.length && performance.now() < pana; i += 3) {
      TEXTE.pune(lot[i], lot[i + 2], lot[i + 1]);
      lot[i + 2] = ''; // its string can go
    }
    await new Promise((ok) => setTimeout(ok, 0));
  }
}

async function incarcaInLucrator(w: Worker): Promise<void> {
  const urmatorul = () =>
    new Promise<Lot>((ok, nu) => {
      w.onmessage = (e: MessageEvent<Lot>) => ok(e.data);
      w.onerror = (e: ErrorEvent) => {
        e.preventDefault();
        nu(new Error(e.message || 'textele nu s-au putut încărca'));
      };
    });
  let m = urmatorul();
  w.postMessage(new URL('/api/texte', location.href).href);
  for (;;) {
    const l = await m;
    if (l.refuz) {
      const a = l.refuz;
      if (typeof a.motiv === 'string') a.motiv = motivRo(a.eroare, a.motiv);
      throw new Refused(a);
    }
    if (!l.gata) {
      // The worker cuts the next lot while this one goes in.
      m = urmatorul();
      w.postMessage(0);
    }
    await puneFelii(l.lot ?? []);
    if (l.gata) return;
  }
}

// Where a worker cannot be made, the answer is parsed here.
async function incarcaAici(): Promise<void> {
  const r = await get<{ texte: { amprenta: string; fel: string; text: string }[] }>('/api/texte');
  const texte = r.texte;
  const lot: string[] = [];
  for (const x of texte) lot.push(x.amprenta, x.fel, x.text);
  texte.length = 0;
  await puneFelii(lot);
}

async function incarcaTexte(): Promise<void> {
  await pregatesteTabele();
  let w: Worker;
  let adresa = '';
  try {
    adresa = URL.createObjectURL(new Blob([COD_INCARCARE], { type: 'text/javascript' }));
    w = new Worker(adresa);
  } catch {
    if (adresa) URL.revokeObjectURL(adresa);
    return incarcaAici();
  }
  try {
    await incarcaInLucrator(w);
  } finally {
    w.terminate();
    URL.revokeObjectURL(adresa);
  }
}

// Loads the stored texts once, then lists the cabinet.
export async function porneste(): Promise<void> {
  try {
    await incarcaTexte();
    st.texte = true;
  } catch (e) {
    st.eroare = e instanceof Error ? e.message : String(e);
  }
  dupaText.cheama();
  await reimprospateaza();
}

// After the cabinet was loaded again: which documents there are, with
// their fingerprints, and what is still to read.
export async function reimprospateaza(): Promise<void> {
  if (!st.texte) return;
  if (st.listare) {
    st.inca = true;
    return;
  }
  st.listare = (async () => {
    try {
      const r = await get<{ acte: { cale: string; amprenta: string; nor?: boolean }[]; complet: boolean }>('/api/texte/acte');
      AMPRENTE.clear();
      const coada: DeCitit[] = [];
      const puse = new Set<string>();
      st.necunoscute = 0;
      st.nor = 0;
      st.inNor.clear();
      for (const a of r.acte) {
        // Only in the cloud: a text read earlier still counts for search,
        // but the document is not fetched.
        if (a.nor) {
          st.nor++;
          st.inNor.add(a.cale);
          if (a.amprenta) AMPRENTE.set(a.cale, a.amprenta);
          continue;
        }
        if (!a.amprenta) {
          st.necunoscute++;
          continue;
        }
        AMPRENTE.set(a.cale, a.amprenta);
        if (TEXTE.are(a.amprenta) || puse.has(a.amprenta) || !SE_CITESC.includes(extensie(a.cale))) continue;
        puse.add(a.amprenta);
        coada.push({ cale: a.cale, amp: a.amprenta });
      }
      st.coada = coada;
      if (!r.complet) setTimeout(() => void reimprospateaza(), PAUZA_LISTARE_MS);
    } catch {
      // The next load of the cabinet lists again.
    }
  })();
  await st.listare;
  st.listare = null;
  dupaText.cheama();
  deseneaza();
  if (st.inca) {
    st.inca = false;
    return reimprospateaza();
  }
  void bucla();
}

// The text cut where the register cuts it, so the page holds what the
// cabinet holds.
function taie(text: string): Uint8Array {
  const b = new TextEncoder().encode(text);
  if (b.length <= MAX_TEXT) return b;
  let n = MAX_TEXT;
  while (n > 0 && (b[n] & 0xc0) === 0x80) n--;
  return b.subarray(0, n);
}

async function bucla(): Promise<void> {
  if (st.lucreaza || st.oprita || st.eroare || !st.coada.length) return;
  st.lucreaza = true;
  try {
    const m = await motor();
    deseneaza();
    if (!m) return;
    while (!st.oprita && st.coada.length) {
      const a = st.coada[0];
      if (!TEXTE.are(a.amp)) {
        const gata = await citesteUnul(m, a);
        if (gata === 'stop') break;
      }
      if (st.coada[0] === a) st.coada.shift();
      deseneaza();
    }
    if (!st.coada.length) await m.opreste();
  } finally {
    st.lucreaza = false;
    deseneaza();
  }
}

// Reads and saves one document; 'stop' when reading must stop (the engine
// or the program failed), 'sari' when the document is left for the next
// listing (it was deleted, moved or changed meanwhile).
async function citesteUnul(m: typeof Motor, a: DeCitit): Promise<'gata' | 'sari' | 'stop'> {
  let bytes: Uint8Array;
  try {
    bytes = await fetchBytes(a.cale);
  } catch {
    return 'sari';
  }
  let r: Motor.Citit;
  try {
    r = await m.citeste(bytes, extensie(a.cale));
  } catch (e) {
    // The engine failed. Once, reading stops with the reason (its files,
    // the memory); the same document failing again is the document's
    // fault: it is kept as unreadable and reading goes on.
    if (st.esuat !== a.amp) {
      st.esuat = a.amp;
      st.eroare = e instanceof Error ? e.message : String(e);
      return 'stop';
    }
    r = { fel: 'eroare', text: '', pagini: 0 };
  }
  st.esuat = '';
  try {
    await salveaza(a, r);
  } catch (e) {
    if (e instanceof Refused && (e.eroare === 'act_lipsa' || e.eroare === 'act_schimbat')) return 'sari';
    st.eroare = e instanceof Refused ? e.message : String(e);
    return 'stop';
  }
  st.citite++;
  return 'gata';
}

// OCR writes some ș and ț with a cedilla (ş ţ, the older Turkish-style
// letters): the text keeps the Romanian comma-below ones.
const VIRGULA: Record<string, string> = { 'ş': 'ș', 'Ş': 'Ș', 'ţ': 'ț', 'Ţ': 'Ț' };
export function cuVirgula(t: string): string {
  return t.replace(/[şŞţŢ]/g, (c) => VIRGULA[c]);
}

async function salveaza(a: DeCitit, r: Motor.Citit): Promise<void> {
  const corp = taie(curata(cuVirgula(r.text)));
  const text = new TextDecoder().decode(corp);
  await post('/api/texte/salveaza', { cale: a.cale, amprenta: a.amp, fel: r.fel }, corp);
  TEXTE.pune(a.amp, text, r.fel);
  dupaText.cheama();
}

// How a document's text was read, when it was ('parola': it needs its
// password).
export function felText(cale: string): string | undefined {
  const amp = AMPRENTE.get(cale);
  return amp === undefined ? undefined : TEXTE.fel(amp);
}

// The text of a PDF opened with its password in the page, saved like any
// other reading (the password itself goes nowhere).
export async function salveazaCititCuParola(cale: string, r: Motor.Citit): Promise<void> {
  const amp = AMPRENTE.get(cale);
  if (!amp || r.fel === 'parola' || r.fel === 'eroare') return;
  await salveaza({ cale, amp }, r);
}

// ---- what search cannot see

export interface Necitit {
  cale: string;
  motiv: string; // "cu parolă", "deteriorat", or the file type ("DOCX")
}

// The documents whose text search cannot see, and why.
export function necitite(): Necitit[] {
  const out: Necitit[] = [];
  for (const [cale, amp] of AMPRENTE) {
    if (st.inNor.has(cale)) continue;
    const ext = extensie(cale);
    if (!SE_CITESC.includes(ext)) out.push({ cale, motiv: ext ? ext.toUpperCase() : 'fără tip' });
    else if (TEXTE.fel(amp) === 'parola') out.push({ cale, motiv: 'cu parolă' });
    else if (TEXTE.fel(amp) === 'eroare') out.push({ cale, motiv: 'deteriorat' });
  }
  return out;
}

// "3 acte nu pot fi citite: 2 cu parolă, 1 HEIC"; "" when there are none.
export function rezumatNecitite(lista = necitite()): string {
  if (!lista.length) return '';
  const n = new Map<string, number>();
  for (const x of lista) n.set(x.motiv, (n.get(x.motiv) || 0) + 1);
  const parti = [...n].sort((a, b) => b[1] - a[1]).map(([m, k]) => `${k} ${m === 'deteriorat' && k > 1 ? 'deteriorate' : m}`);
  const cap = lista.length === 1 ? '1 act nu poate fi citit' : `${nrActe(lista.length)} nu pot fi citite`;
  return `${cap}: ${parti.join(', ')}`;
}

