// Reading the documents' text in the background while the page is open.
// The engine comes from the folder "ocr" beside the program; without it
// the page works as before and search covers the cards and the texts read
// earlier. Documents are read one at a time, desk documents first, and
// each text is saved into the cabinet as soon as it is read, so stopping
// (the pause button, closing the window, a crash) loses nothing but the
// document in hand. A quiet line says how far it got.

import { Refused, fetchBytes, post } from './api';
import { h } from './ui';
import { NUMAR } from './texte';
import { curata } from './textindex';
import { cere } from './cautator';
import { extensie } from './cautare';
import type { Listare, Necitit } from './cautare';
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
  necitite: [] as Necitit[], // what search cannot read, from the last listing
};

// Set by main.ts: what to redraw when texts arrive (the search results).
export const dupaText = { cheama: () => {} };

const linie = h('div', { class: 'citire', 'data-t': 'citire', role: 'status', 'aria-live': 'polite' });

export function linieCitire(): HTMLElement {
  return linie;
}

// "1 act", "2 acte", "20 de acte", "101 acte": Romanian puts "de" before
// the plural from 20 on, unless the last two digits are 01 to 19.
export function nrActe(n: number): string {
  if (n === 1) return '1 act';
  const r = n % 100;
  return `${NUMAR.format(n)} ${n >= 20 && (r === 0 || r >= 20) ? 'de ' : ''}acte`;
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
  // Redrawn at every document read: a focused button stays focused, or
  // each redraw would be one more Tab stop.
  const aveaFocus = linie.contains(document.activeElement);
  linie.replaceChildren(...parti);
  linie.hidden = !parti.length;
  if (aveaFocus) linie.querySelector<HTMLElement>('button')?.focus();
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

// Loads the stored texts once, then lists the cabinet.
export async function porneste(): Promise<void> {
  try {
    await cere('incarcaTexte', new URL('/api/texte', location.href).href);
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
      // The listing goes to the engine, which keeps the fingerprints and
      // says what is left to read.
      const r: Listare = await cere('listeaza', new URL('/api/texte/acte', location.href).href);
      const coada: DeCitit[] = [];
      for (let i = 0; i < r.coada.length; i += 2) coada.push({ cale: r.coada[i], amp: r.coada[i + 1] });
      st.necunoscute = r.necunoscute;
      st.nor = r.nor;
      st.necitite = r.necitite;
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
      if (!(await cere('areText', a.amp))) {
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
  const n = await cere('puneText', a.amp, text, r.fel);
  if (n) st.necitite = n;
  dupaText.cheama();
}

// How a document's text was read, when it was ('parola': it needs its
// password).
export async function felText(cale: string): Promise<string | undefined> {
  return (await cere('felText', cale)).fel;
}

// The text of a PDF opened with its password in the page, saved like any
// other reading (the password itself goes nowhere).
export async function salveazaCititCuParola(cale: string, r: Motor.Citit): Promise<void> {
  if (r.fel === 'parola' || r.fel === 'eroare') return;
  const { amp } = await cere('felText', cale);
  if (!amp) return;
  await salveaza({ cale, amp }, r);
}

// ---- what search cannot see

// The documents whose text search cannot see, and why: computed once per
// listing of the cabinet and per text that changes it.
export function necitite(): Necitit[] {
  return st.necitite;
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

